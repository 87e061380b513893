#!/usr/bin/env bash
# Start-up as a user sees it, measured from outside: on a virtual X server,
# launch the program, wait until its window is mapped, press Escape, wait for
# the process to end. The same for an empty Qt window of the same size, and
# for that window with one caption and one text box ("finestravuota --testo":
# what any window that shows text and takes a key pays), in the same run,
# alternating the three. Prints the medians, the ratios and the peak memory
# (maximum resident set) of each. The verification window ("sorvelo
# --verifica") is measured the same way against windows of its size.
#
# usage: bench/avvio/avvio.sh [build dir] [runs]
# needs: Xvfb, xdotool, GNU time and bc (Debian: xvfb xdotool time bc)
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${1:-$RADICE/build-test}
GIRI=${2:-20}
BIN=$BUILD/bin
# The verification window: the regex of its title and its client size in
# pixels, which the empty window is given.
VERIFICA_TITOLO='^Verifica codice fiscale$'
VERIFICA_DIMENSIONE='496 315'
for p in Xvfb xdotool /usr/bin/time bc; do
    command -v "$p" >/dev/null || { echo "missing: $p" >&2; exit 2; }
done
if [ ! -x "$BIN/sorvelo" ] || [ ! -x "$BIN/finestravuota" ]; then
    echo "build first: $BIN" >&2
    exit 2
fi

# The private X server and the window helpers.
source "$RADICE/scripts/finestra.sh"
TMP=$(mktemp -d)
trap 'ferma_xvfb; rm -rf "$TMP"' EXIT
avvia_xvfb "$TMP"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

# misura <window name regex> <program> [arguments]: one run; prints
# "<elapsed seconds> <peak KiB> <user seconds> <system seconds>"
misura() {
    local inizio fine id pid titolo=$1
    shift
    inizio=$(date +%s.%N)
    /usr/bin/time -f "%M %U %S" -o "$TMP/mem" "$@" >/dev/null 2>&1 &
    pid=$!
    # Polled every 5 ms: "xdotool search --sync" retries only every half
    # second, which would swamp the difference being measured.
    id=$(aspetta_finestra -i 0.005 --name "$titolo") ||
        { echo "window '$titolo' never appeared" >&2; kill "$pid"; exit 1; }
    # Escape goes to the focused window; should the window not take it yet
    # (mapped but not yet handling keys), it goes again every 20 ms until
    # the process ends.
    esc_e_attendi -r 0.02 "$id" "$pid" || true
    wait "$pid" || true
    fine=$(date +%s.%N)
    echo "$(echo "$fine - $inizio" | bc -l) $(cat "$TMP/mem")"
}

mediana() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
# riassumi <file>: median elapsed, median CPU (user + system), peak RSS
riassumi() {
    echo "$(cut -d' ' -f1 "$1" | mediana) $(awk '{print $3 + $4}' "$1" | mediana) $(cut -d' ' -f2 "$1" | sort -n | tail -n1)"
}

# confronta <name> <window name regex> <width> <height> <program> [arguments]:
# the program against an empty window of width x height and against the same
# window with text, alternating, and the summary of the three.
confronta() {
    local nome=$1 titolo=$2 larghezza=$3 altezza=$4
    shift 4
    local vuota=("$BIN/finestravuota" "$larghezza" "$altezza")
    local testo=("$BIN/finestravuota" --testo "$larghezza" "$altezza")
    # One warm-up run each, so that all start with the same caches.
    misura "$titolo" "$@" >/dev/null
    misura '^Finestra vuota$' "${vuota[@]}" >/dev/null
    misura '^Finestra vuota$' "${testo[@]}" >/dev/null
    : >"$TMP/programma.txt"
    : >"$TMP/vuota.txt"
    : >"$TMP/testo.txt"
    for _ in $(seq "$GIRI"); do
        misura "$titolo" "$@" >>"$TMP/programma.txt"
        misura '^Finestra vuota$' "${vuota[@]}" >>"$TMP/vuota.txt"
        misura '^Finestra vuota$' "${testo[@]}" >>"$TMP/testo.txt"
    done
    local ts cs ms tv cv mv tt ct mt
    read -r ts cs ms <<<"$(riassumi "$TMP/programma.txt")"
    read -r tv cv mv <<<"$(riassumi "$TMP/vuota.txt")"
    read -r tt ct mt <<<"$(riassumi "$TMP/testo.txt")"
    printf '%s, runs: %d each\n' "$nome" "$GIRI"
    printf '%-14s median %.3f s (CPU %.3f s)   peak RSS %d KiB\n' "$nome" "$ts" "$cs" "$ms"
    printf 'empty window   median %.3f s (CPU %.3f s)   peak RSS %d KiB\n' "$tv" "$cv" "$mv"
    printf 'text window    median %.3f s (CPU %.3f s)   peak RSS %d KiB\n' "$tt" "$ct" "$mt"
    printf 'ratio          time %.2fx (CPU %.2fx)   memory %.2fx\n' "$(echo "$ts / $tv" | bc -l)" \
        "$(echo "$cs / $cv" | bc -l)" "$(echo "$ms / $mv" | bc -l)"
    printf 'text / empty   time %.2fx (CPU %.2fx)   memory %.2fx\n' "$(echo "$tt / $tv" | bc -l)" \
        "$(echo "$ct / $cv" | bc -l)" "$(echo "$mt / $mv" | bc -l)"
    printf '%-14s time %.2fx (CPU %.2fx)   memory %.2fx\n' "$nome / text" "$(echo "$ts / $tt" | bc -l)" \
        "$(echo "$cs / $ct" | bc -l)" "$(echo "$ms / $mt" | bc -l)"
}

confronta sorvelo '^ Sorvelo$' 496 315 "$BIN/sorvelo"
echo
# shellcheck disable=SC2086 # the size is two words
confronta verifica "$VERIFICA_TITOLO" $VERIFICA_DIMENSIONE "$BIN/sorvelo" --verifica
