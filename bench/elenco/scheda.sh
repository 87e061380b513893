#!/usr/bin/env bash
# The list window's logic, SchedaElenco driven without the window
# (bench_schedaelenco: open, compute, wait for the end, save), against
# "sorvelo-cf elenco --output" on the same list of generated persons: prints
# the median elapsed and CPU seconds (user + system; on a shared machine the
# fairer figure) of each, the window logic's ratio to sorvelo-cf's, and the
# median peak memory (maximum resident set) of each.
#
# The two take turns, and the one that goes first changes every round, so
# that a machine whose speed drifts (a shared or virtual one) slows each alike
# and their ratios hold. Both write beside the list, in one folder.
#
# usage: bench/elenco/scheda.sh [build dir] [rows] [rounds]
# needs: python3, GNU time (Debian: time)
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${1:-$RADICE/build-test}
RIGHE=${2:-1000000}
GIRI=${3:-11}
CF=$BUILD/bin/sorvelo-cf
SCHEDA=$BUILD/bin/bench_schedaelenco
for p in "$CF" "$SCHEDA"; do
    [ -x "$p" ] || { echo "build first: $p" >&2; exit 2; }
done
command -v /usr/bin/time >/dev/null || { echo "missing: /usr/bin/time" >&2; exit 2; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# The user's update of the catalogue, if any, is not this benchmark's.
export XDG_DATA_HOME=$TMP/dati

"$BUILD/bin/costruisci_comuni" --elenco "$RADICE/data/ANPR_archivio_comuni.csv" "$TMP/comuni.csv" >/dev/null
python3 "$RADICE/bench/elenco/genera_persone.py" "$TMP/comuni.csv" "$RIGHE" >"$TMP/persone.csv"
echo "rows: $RIGHE persons, $(($(wc -c <"$TMP/persone.csv") / 1048576)) MB"

# Both results must be the same file, or the times compare different work.
"$CF" elenco --output "$TMP/cf.csv" "$TMP/persone.csv" 2>/dev/null || true
"$SCHEDA" "$TMP/persone.csv" "$TMP/scheda.csv" 2>/dev/null
cmp -s "$TMP/cf.csv" "$TMP/scheda.csv" || { echo "the two results differ" >&2; exit 1; }

declare -A TEMPI CPU MEMORIA
# prova <name> <command...>: one run, its figures kept: the times from the
# shell's own timer, to the millisecond (GNU time gives hundredths, too coarse
# for runs of a tenth of a second), the peak memory from GNU time around it.
prova() {
    local nome=$1
    shift
    local TIMEFORMAT='%3R %3U %3S'
    { time /usr/bin/time -f '%M' -o "$TMP/memoria" "$@" >/dev/null 2>&1; } 2>"$TMP/tempo" || true
    local reale utente sistema kib
    read -r reale utente sistema <"$TMP/tempo"
    # A failing command makes GNU time write a line before its figure.
    kib=$(tail -n 1 "$TMP/memoria")
    TEMPI[$nome]+=" $reale"
    CPU[$nome]+=" $(awk -v u="$utente" -v s="$sistema" 'BEGIN { print u + s }')"
    MEMORIA[$nome]+=" $kib"
}
mediana() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
cf() { prova cf "$CF" elenco --output "$TMP/cf.csv" "$TMP/persone.csv"; }
scheda() { prova scheda "$SCHEDA" "$TMP/persone.csv" "$TMP/scheda.csv"; }
for ((i = 0; i < GIRI; i++)); do
    if ((i % 2)); then scheda; cf; else cf; scheda; fi
done

# shellcheck disable=SC2086 # the runs' figures, one word each
{
    echo "cf $(mediana ${TEMPI[cf]}) $(mediana ${CPU[cf]}) $(mediana ${MEMORIA[cf]})"
    echo "scheda $(mediana ${TEMPI[scheda]}) $(mediana ${CPU[scheda]}) $(mediana ${MEMORIA[scheda]})"
} | awk '
    { t[$1] = $2; c[$1] = $3; m[$1] = $4 }
    END {
        printf "%-22s %9s %9s %9s\n", "", "seconds", "CPU s", "peak MB"
        printf "%-22s %9.3f %9.3f %9.1f\n", "sorvelo-cf --output", t["cf"], c["cf"], m["cf"] / 1024
        printf "%-22s %9.3f %9.3f %9.1f\n", "SchedaElenco", t["scheda"], c["scheda"], m["scheda"] / 1024
        printf "%-22s %9.2f %9.2f %9.2f\n", "ratio", t["scheda"] / t["cf"],
            c["scheda"] / (c["cf"] > 0 ? c["cf"] : 0.01), m["scheda"] / m["cf"]
    }'
echo "$GIRI rounds; every run: $(tr -s ' ' <<<"${TEMPI[cf]}") s (sorvelo-cf), $(tr -s ' ' <<<"${TEMPI[scheda]}") s (SchedaElenco)"
