#!/usr/bin/env bash
# The console program on a list of persons and a list of codes, against awk
# reading and writing the same files (computing nothing), in one run: prints
# the median elapsed time of each, its ratio to awk's, the median CPU time
# (user + system; on a shared machine the fairer figure) and the peak memory
# (maximum resident set).
#
# Each reads its standard input and writes its standard output to a file, as
# awk does. "elenco --output" also shows what saving the list safely adds:
# the output written to a temporary file, synced to disk and renamed over the
# earlier one (which the file system then frees).
#
# usage: bench/elenco/elenco.sh [build dir] [rows] [runs]
# needs: python3, GNU time and bc (Debian: time bc)
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${1:-$RADICE/build-test}
RIGHE=${2:-1000000}
GIRI=${3:-3}
CF=$BUILD/bin/sorvelo-cf
[ -x "$CF" ] || { echo "build first: $CF" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "missing: /usr/bin/time" >&2; exit 2; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The places of the catalogue, as the build makes them of the archive.
"$BUILD/bin/costruisci_comuni" --elenco "$RADICE/data/ANPR_archivio_comuni.csv" "$TMP/comuni.csv" >/dev/null
python3 "$RADICE/bench/elenco/genera_persone.py" "$TMP/comuni.csv" "$RIGHE" >"$TMP/persone.csv"
# The codes are the computation's own: the column elenco writes.
"$CF" elenco --output "$TMP/calcolate.csv" "$TMP/persone.csv" 2>/dev/null || true
awk -F';' 'NR > 1 && $7 != "" { print $7 }' "$TMP/calcolate.csv" >"$TMP/codici.txt"
echo "rows: $(($(wc -l <"$TMP/persone.csv") - 1)) persons, $(wc -l <"$TMP/codici.txt") codes"

# The commands take turns, a run of each in every round, so that a machine
# whose speed drifts over the seconds of the benchmark (a shared or virtual
# one) slows each alike and their ratios hold. Times come from the shell's own
# timer, to the millisecond (GNU time gives hundredths, too coarse beside
# awk's few hundredths); the peak memory from one more run of each, under GNU
# time.
declare -A TEMPI CPU
# prova <name> <input> <command...>: one run, its elapsed and CPU seconds kept.
prova() {
    local nome=$1 ingresso=$2
    shift 2
    local reale utente sistema
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" <"$ingresso" >"$TMP/uscita" 2>/dev/null; } 2>"$TMP/tempo" || true
    read -r reale utente sistema <"$TMP/tempo"
    TEMPI[$nome]+=" $reale"
    CPU[$nome]+=" $(echo "$utente + $sistema" | bc)"
}
# memoria <name> <input> <command...>: prints the median elapsed seconds, the
# peak memory and the median CPU seconds of the name.
memoria() {
    local nome=$1 ingresso=$2
    shift 2
    /usr/bin/time -f '%M' -o "$TMP/memoria" "$@" <"$ingresso" >"$TMP/uscita" 2>/dev/null || true
    # A failing command makes GNU time write a line before its figure.
    local kib
    kib=$(tail -n 1 "$TMP/memoria")
    # shellcheck disable=SC2086 # the runs' figures, one word each
    echo "$nome $(mediana ${TEMPI[$nome]}) $kib $(mediana ${CPU[$nome]})"
}
mediana() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
PERSONE=$TMP/persone.csv
CODICI=$TMP/codici.txt
# shellcheck disable=SC2016 # awk's own program: awk expands $0, not the shell
AWK=(awk -F';' -v OFS=';' '{print $0, "", ""}')
giro() {
    "$1" awk_persone "$PERSONE" "${AWK[@]}"
    "$1" elenco "$PERSONE" "$CF" elenco -
    "$1" elenco_output "$PERSONE" "$CF" elenco --output "$TMP/uscita.csv" -
    "$1" awk_codici "$CODICI" "${AWK[@]}"
    "$1" verifica "$CODICI" "$CF" verifica
}
for ((i = 0; i < GIRI; i++)); do
    giro prova
done
giro memoria >"$TMP/risultati"
awk '
    { t[$1] = $2; m[$1] = $3; c[$1] = $4 }
    function riga(etichetta, nome, base) {
        if (base == "")
            printf "%-12s %9.3f %7s %9.3f %7s %9.1f\n", etichetta, t[nome], "", c[nome], "", m[nome] / 1024
        else
            printf "%-12s %9.3f %7.2f %9.3f %7.2f %9.1f\n", etichetta, t[nome], t[nome] / t[base],
                c[nome], c[nome] / (c[base] > 0 ? c[base] : 0.01), m[nome] / 1024
    }
    END {
        printf "%-12s %9s %7s %9s %7s %9s\n", "", "seconds", "x awk", "CPU s", "x awk", "peak MB"
        riga("awk persons", "awk_persone", "")
        riga("elenco", "elenco", "awk_persone")
        riga(" --output", "elenco_output", "awk_persone")
        riga("awk codes", "awk_codici", "")
        riga("verifica", "verifica", "awk_codici")
    }' "$TMP/risultati"
