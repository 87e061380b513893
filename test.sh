#!/usr/bin/env bash
# Builds Sorvelo with its tests and benchmarks (installing what is missing) and
# runs every test twice: in a plain build, then in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors in both,
# and every C++ file must be as clang-format writes it.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"

# Tests also need a virtual X server, a print scheduler with a PDF printer and
# a PDF rasteriser; the benchmarks need Google Benchmark. The checks of the
# Debian package need its tools, the validators of the menu entry and of the
# AppStream metadata, lintian, and the clipboard to read the installed window.
installa_mancanti "${PACCHETTI_BUILD[@]}" "${PACCHETTI_DEB[@]}" libbenchmark-dev xvfb xauth xdotool \
    cups printer-driver-cups-pdf poppler-utils time \
    desktop-file-utils appstream lintian xclip clang-format

esito=0
echo "== Format =="
"$RADICE/scripts/controlla_formato.sh" || esito=1

echo "== Plain build =="
configura_e_compila plain
ctest --test-dir "$RADICE/build-test" --output-on-failure || esito=1

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
configura_e_compila sanitize
ctest --test-dir "$RADICE/build-asan" --output-on-failure || esito=1

exit $esito
