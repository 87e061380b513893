#!/usr/bin/env bash
# Builds Sorvelo with its tests and benchmarks (installing what is missing) and
# runs every test twice: in a plain build, then in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors in both.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"

# Tests also need a virtual X server, a print scheduler with a PDF printer and
# a PDF rasteriser; the benchmarks need Google Benchmark, the importer's test
# Python 3.
installa_mancanti "${PACCHETTI_BUILD[@]}" libbenchmark-dev python3 xvfb xauth xdotool \
    cups printer-driver-cups-pdf poppler-utils time

esito=0
echo "== Plain build =="
configura_e_compila build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVELO_WERROR=ON
ctest --test-dir "$RADICE/build-test" --output-on-failure || esito=1

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
configura_e_compila build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVELO_WERROR=ON \
    -DSORVELO_SANITIZE=ON -DSORVELO_BUILD_BENCH=OFF
ctest --test-dir "$RADICE/build-asan" --output-on-failure || esito=1

exit $esito
