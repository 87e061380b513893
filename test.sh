#!/usr/bin/env bash
# Builds Sorvelo with its tests and benchmarks (installing what is missing) and
# runs every test twice: in a plain build, then in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz target
# for a bounded time. Warnings are errors in every build, every C++ file
# must be as clang-format writes it, and shellcheck must find nothing in the
# shell scripts. The plain build's tests build the Debian package with
# ./pacchetto.sh and check it.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"

# Tests also need a virtual X server, a print scheduler with a PDF printer and
# a PDF rasteriser; the benchmarks need Google Benchmark, the importer's test
# Python 3, the workbook tests LibreOffice Calc (label libreoffice); the fuzz targets need
# clang with its libFuzzer runtime. The checks of the Debian package need its
# tools, the validators of the menu entry and of the AppStream metadata,
# lintian, and the clipboard to read the installed window; the format stage
# needs clang-format and shellcheck; the lists' tests read and write files as
# LibreOffice Calc saves them.
installa_mancanti "${PACCHETTI_BUILD[@]}" "${PACCHETTI_DEB[@]}" libbenchmark-dev python3 xvfb xauth xdotool \
    cups printer-driver-cups-pdf poppler-utils time \
    desktop-file-utils appstream lintian xclip clang-format shellcheck clang-14 libclang-rt-14-dev \
    libreoffice-calc-nogui

esito=0
echo "== Format =="
"$RADICE/scripts/controlla_formato.sh" || esito=1
"$RADICE/scripts/controlla_script.sh" || esito=1

echo "== Plain build =="
configura_e_compila plain
ctest --test-dir "$RADICE/build-test" --output-on-failure || esito=1

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
configura_e_compila sanitize
ctest --test-dir "$RADICE/build-asan" --output-on-failure || esito=1

# Each fuzz target runs for a minute from its committed seeds plus what earlier
# runs found (build-fuzz/corpus/); a broken property, a crash, a leak or a
# sanitizer report fails the run and leaves the input in build-fuzz/.
echo "== Fuzzing (libFuzzer, clang, AddressSanitizer + UndefinedBehaviorSanitizer) =="
configura_e_compila fuzz
for bersaglio in "$RADICE"/build-fuzz/bin/fuzz_*; do
    nome=$(basename "$bersaglio")
    trovati="$RADICE/build-fuzz/corpus/${nome#fuzz_}"
    mkdir -p "$trovati"
    if "$bersaglio" -max_total_time=60 -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$RADICE/build-fuzz/$nome-" \
        "$trovati" "$RADICE/fuzz/corpus/${nome#fuzz_}" >"$RADICE/build-fuzz/$nome.log" 2>&1; then
        echo "$nome: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$RADICE/build-fuzz/$nome.log")"
    else
        echo "$nome: FAILED (build-fuzz/$nome.log)"
        tail -n 40 "$RADICE/build-fuzz/$nome.log"
        esito=1
    fi
done

exit $esito
