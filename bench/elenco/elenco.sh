#!/usr/bin/env bash
# The console program on a list of persons and a list of codes, against awk
# reading and writing the same files (computing nothing), in one run: prints
# the median elapsed time of each, its ratio to awk's, and the peak memory
# (maximum resident set).
#
# usage: bench/elenco/elenco.sh [build dir] [rows] [runs]
# needs: python3, GNU time (Debian: time)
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

python3 "$RADICE/bench/elenco/genera_persone.py" "$RADICE/data/comuni.csv" "$RIGHE" >"$TMP/persone.csv"
# The codes are the computation's own: the column elenco writes.
"$CF" elenco --output "$TMP/calcolate.csv" "$TMP/persone.csv" 2>/dev/null || true
awk -F';' 'NR > 1 && $7 != "" { print $7 }' "$TMP/calcolate.csv" >"$TMP/codici.txt"
echo "rows: $(($(wc -l <"$TMP/persone.csv") - 1)) persons, $(wc -l <"$TMP/codici.txt") codes"

# misura <name> <input> <command...>: GIRI runs; prints the median seconds and
# the largest peak memory.
misura() {
    local nome=$1 ingresso=$2
    shift 2
    local tempi=() picco=0 i
    for ((i = 0; i < GIRI; i++)); do
        /usr/bin/time -f '%e %M' -o "$TMP/tempo" "$@" <"$ingresso" >"$TMP/uscita" 2>/dev/null || true
        read -r secondi kib <"$TMP/tempo"
        tempi+=("$secondi")
        ((kib > picco)) && picco=$kib
    done
    local mediana
    mediana=$(printf '%s\n' "${tempi[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "$nome $mediana $picco"
}

{
    misura awk_persone "$TMP/persone.csv" awk -F';' -v OFS=';' '{print $0, "", ""}'
    misura elenco "$TMP/persone.csv" "$CF" elenco --output "$TMP/uscita.csv" -
    misura awk_codici "$TMP/codici.txt" awk -F';' -v OFS=';' '{print $0, "", ""}'
    misura verifica "$TMP/codici.txt" "$CF" verifica
} >"$TMP/risultati"

awk '
    { t[$1] = $2; m[$1] = $3 }
    END {
        printf "%-12s %9s %7s %9s\n", "", "seconds", "x awk", "peak MB"
        printf "%-12s %9.2f %7s %9.1f\n", "awk persons", t["awk_persone"], "", m["awk_persone"] / 1024
        printf "%-12s %9.2f %7.2f %9.1f\n", "elenco", t["elenco"], t["elenco"] / t["awk_persone"], m["elenco"] / 1024
        printf "%-12s %9.2f %7s %9.1f\n", "awk codes", t["awk_codici"], "", m["awk_codici"] / 1024
        printf "%-12s %9.2f %7.2f %9.1f\n", "verifica", t["verifica"], t["verifica"] / t["awk_codici"], m["verifica"] / 1024
    }' "$TMP/risultati"
