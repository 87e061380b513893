#!/usr/bin/env bash
# Start-up as a user sees it, measured from outside: on a virtual X server,
# launch the program, wait until its window is mapped, press Escape, wait for
# the process to end. The same for an empty Qt window of the same size, in the
# same run, alternating the two. Prints the medians, their ratio and the peak
# memory (maximum resident set) of both.
#
# usage: bench/avvio/avvio.sh [build dir] [runs]
# needs: Xvfb, xdotool, GNU time and bc (Debian: xvfb xdotool time bc)
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${1:-$RADICE/build-test}
GIRI=${2:-20}
BIN=$BUILD/bin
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

# misura <program> <window name regex>: one run; prints
# "<elapsed seconds> <peak KiB> <user seconds> <system seconds>"
misura() {
    local inizio fine id pid
    inizio=$(date +%s.%N)
    /usr/bin/time -f "%M %U %S" -o "$TMP/mem" "$1" >/dev/null 2>&1 &
    pid=$!
    # Polled every 5 ms: "xdotool search --sync" retries only every half
    # second, which would swamp the difference being measured.
    id=$(aspetta_finestra -i 0.005 --name "$2") ||
        { echo "window '$2' never appeared" >&2; kill "$pid"; exit 1; }
    # Escape goes to the focused window; should the window not take it yet
    # (mapped but not yet handling keys), it goes again every 20 ms until
    # the process ends.
    esc_e_attendi -r 0.02 "$id" "$pid" || true
    wait "$pid" || true
    fine=$(date +%s.%N)
    echo "$(echo "$fine - $inizio" | bc -l) $(cat "$TMP/mem")"
}

# One warm-up run each, so that both start with the same caches.
misura "$BIN/sorvelo" '^ Sorvelo$' >/dev/null
misura "$BIN/finestravuota" '^Finestra vuota$' >/dev/null
: >"$TMP/sorvelo.txt"
: >"$TMP/vuota.txt"
for _ in $(seq "$GIRI"); do
    misura "$BIN/sorvelo" '^ Sorvelo$' >>"$TMP/sorvelo.txt"
    misura "$BIN/finestravuota" '^Finestra vuota$' >>"$TMP/vuota.txt"
done

mediana() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
# riassumi <file>: median elapsed, median CPU (user + system), peak RSS
riassumi() {
    echo "$(cut -d' ' -f1 "$1" | mediana) $(awk '{print $3 + $4}' "$1" | mediana) $(cut -d' ' -f2 "$1" | sort -n | tail -n1)"
}
read -r ts cs ms <<<"$(riassumi "$TMP/sorvelo.txt")"
read -r tv cv mv <<<"$(riassumi "$TMP/vuota.txt")"
printf 'runs: %d each\n' "$GIRI"
printf 'sorvelo        median %.3f s (CPU %.3f s)   peak RSS %d KiB\n' "$ts" "$cs" "$ms"
printf 'empty window   median %.3f s (CPU %.3f s)   peak RSS %d KiB\n' "$tv" "$cv" "$mv"
printf 'ratio          time %.2fx (CPU %.2fx)   memory %.2fx\n' "$(echo "$ts / $tv" | bc -l)" \
    "$(echo "$cs / $cv" | bc -l)" "$(echo "$ms / $mv" | bc -l)"
