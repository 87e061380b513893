#!/usr/bin/env bash
# A list of persons in a workbook: sorvelo-cf elenco reading, computing and
# writing an .xlsx and an .ods (as LibreOffice Calc saved them), beside the
# time LibreOffice Calc, headless, takes just to convert the same workbook to
# CSV. Runs take turns, one of each a round, so that a machine whose speed
# drifts slows each alike; prints the median elapsed seconds of each, the
# ratio sorvelo-cf / LibreOffice, and sorvelo-cf's peak memory beside the
# size of the sheet's XML unpacked.
#
# usage: bench/elenco/cartelle.sh [build dir] [rows] [runs]
# needs: python3, LibreOffice Calc (Debian: libreoffice-calc-nogui), unzip,
# GNU time and bc (Debian: time bc)
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${1:-$RADICE/build-test}
RIGHE=${2:-100000}
GIRI=${3:-3}
CF=$BUILD/bin/sorvelo-cf
[ -x "$CF" ] || { echo "build first: $CF" >&2; exit 2; }
for comando in soffice unzip bc /usr/bin/time; do
    command -v "$comando" >/dev/null || { echo "missing: $comando" >&2; exit 2; }
done
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# Calc with a profile of its own, made by a first run outside the timings.
LO=(soffice "-env:UserInstallation=file://$TMP/profilo" --headless)
# The user's update of the catalogue, if any, is not this benchmark's.
export XDG_DATA_HOME=$TMP/dati

"$BUILD/bin/costruisci_comuni" --elenco "$RADICE/data/ANPR_archivio_comuni.csv" "$TMP/comuni.csv" >/dev/null
python3 "$RADICE/bench/elenco/genera_persone.py" "$TMP/comuni.csv" "$RIGHE" >"$TMP/persone.csv"
# Dates read as dates, as an Italian Calc opens the list.
IN='Text - txt - csv (StarCalc):59,34,76,1,,1040'
for tipo in xlsx ods; do
    "${LO[@]}" --infilter="$IN" --convert-to "$tipo" --outdir "$TMP" "$TMP/persone.csv" >/dev/null 2>&1
    [ -s "$TMP/persone.$tipo" ] || { echo "Calc made no $tipo" >&2; exit 2; }
done
echo "rows: $RIGHE persons"

mediana() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
declare -A TEMPI
prova() {
    local nome=$1
    shift
    local TIMEFORMAT='%3R'
    { time "$@" >/dev/null 2>&1; } 2>"$TMP/tempo" || true
    TEMPI[$nome]+=" $(cat "$TMP/tempo")"
}
for ((i = 0; i < GIRI; i++)); do
    for tipo in xlsx ods; do
        prova "lo_$tipo" "${LO[@]}" --convert-to csv --outdir "$TMP/lo" "$TMP/persone.$tipo"
        prova "cf_$tipo" "$CF" elenco --output "$TMP/codici.$tipo" "$TMP/persone.$tipo"
    done
done

printf '%-6s %12s %12s %8s %10s %10s\n' "" "Calc to CSV" "sorvelo-cf" "ratio" "peak MB" "sheet MB"
for tipo in xlsx ods; do
    /usr/bin/time -f '%M' -o "$TMP/memoria" "$CF" elenco --output "$TMP/codici.$tipo" \
        "$TMP/persone.$tipo" >/dev/null 2>&1 || true
    foglio=$([ "$tipo" = xlsx ] && echo 'xl/worksheets/sheet1.xml' || echo 'content.xml')
    byte=$(unzip -p "$TMP/persone.$tipo" "$foglio" | wc -c)
    # shellcheck disable=SC2086 # the runs' figures, one word each
    lo=$(mediana ${TEMPI[lo_$tipo]})
    # shellcheck disable=SC2086
    cf=$(mediana ${TEMPI[cf_$tipo]})
    printf '%-6s %12.3f %12.3f %8.2f %10.1f %10.1f\n' "$tipo" "$lo" "$cf" "$(echo "$cf / $lo" | bc -l)" \
        "$(echo "$(tail -n 1 "$TMP/memoria") / 1024" | bc -l)" "$(echo "$byte / 1048576" | bc -l)"
done
