#!/usr/bin/env bash
# Reading and writing a workbook of persons (bench_foglio) beside the time
# LibreOffice headless takes just to convert the same workbook to CSV, in
# .xlsx and .ods. The persons come from bench/elenco/genera_persone.py; the
# workbooks are LibreOffice's own, made from that CSV.
#
# LibreOffice's conversions take turns, .xlsx and .ods in every round, each
# with a profile of its own made beforehand (a first start sets the profile
# up, which would count otherwise); the median of the rounds is printed.
# bench_foglio's figures are Google Benchmark's, repeated as many times.
#
# usage: bench/foglio/foglio.sh [build dir] [rows] [rounds]
# needs: python3, LibreOffice Calc (libreoffice-calc-nogui)
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${1:-$RADICE/build-test}
RIGHE=${2:-100000}
GIRI=${3:-5}
BENCH=$BUILD/bin/bench_foglio
[ -x "$BENCH" ] || { echo "build first: $BENCH" >&2; exit 2; }
command -v soffice >/dev/null || { echo "missing: soffice (libreoffice-calc-nogui)" >&2; exit 2; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

LO() {
    local profilo=$1
    shift
    LC_ALL=it_IT.UTF-8 soffice -env:UserInstallation="file://$TMP/$profilo" --headless "$@" \
        >/dev/null 2>&1
}

"$BUILD/bin/costruisci_comuni" --elenco "$RADICE/data/ANPR_archivio_comuni.csv" "$TMP/comuni.csv" >/dev/null
python3 "$RADICE/bench/elenco/genera_persone.py" "$TMP/comuni.csv" "$RIGHE" >"$TMP/persone.csv"
IN='Text - txt - csv (StarCalc):59,34,76,1,,1040'
for tipo in xlsx ods; do
    LO "crea-$tipo" --infilter="$IN" --convert-to "$tipo" --outdir "$TMP" "$TMP/persone.csv"
    [ -s "$TMP/persone.$tipo" ] || { echo "LibreOffice made no persone.$tipo" >&2; exit 1; }
    # The profile of the timed runs, set up by a first conversion.
    LO "profilo-$tipo" --convert-to csv --outdir "$TMP/primo-$tipo" "$TMP/persone.$tipo"
done
echo "rows: $RIGHE persons; persone.xlsx $(stat -c %s "$TMP/persone.xlsx") bytes," \
     "persone.ods $(stat -c %s "$TMP/persone.ods") bytes"

declare -A TEMPI
for ((giro = 0; giro < GIRI; giro++)); do
    for tipo in xlsx ods; do
        rm -rf "$TMP/csv-$tipo"
        inizio=$(date +%s.%N)
        LO "profilo-$tipo" --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true' \
            --outdir "$TMP/csv-$tipo" "$TMP/persone.$tipo"
        fine=$(date +%s.%N)
        [ -s "$TMP/csv-$tipo/persone.csv" ] || { echo "LibreOffice made no CSV of .$tipo" >&2; exit 1; }
        TEMPI[$tipo]+=" $(echo "$fine - $inizio" | bc)"
    done
done
mediana() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for tipo in xlsx ods; do
    echo "LibreOffice, .$tipo to CSV: median $(echo "${TEMPI[$tipo]}" | mediana) s of${TEMPI[$tipo]}"
done

SORVELO_BENCH_XLSX=$TMP/persone.xlsx SORVELO_BENCH_ODS=$TMP/persone.ods \
    "$BENCH" --benchmark_repetitions="$GIRI" --benchmark_report_aggregates_only=true
