#!/usr/bin/env bash
# foglio_da_csv.sh <list.csv> <workbook.xlsx|.ods>
#
# The list as LibreOffice Calc, headless and with Italian settings, saves it
# as a workbook: the CSV read as Windows-1252 with semicolons, its dates as
# date cells (day first).
set -euo pipefail
csv=$1
foglio=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
LC_ALL=it_IT.UTF-8 soffice "-env:UserInstallation=file://$tmp/profilo" --headless \
    --infilter='Text - txt - csv (StarCalc):59,34,1,1,,1040' \
    --convert-to "${foglio##*.}" --outdir "$tmp" "$csv" >/dev/null 2>&1 || true
fatto=$tmp/$(basename "${csv%.*}").${foglio##*.}
# soffice ends with status 0 even when it could not read the list.
[ -s "$fatto" ] || { echo "LibreOffice Calc made no workbook of $csv" >&2; exit 1; }
mkdir -p "$(dirname "$foglio")"
mv "$fatto" "$foglio"
