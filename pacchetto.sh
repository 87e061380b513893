#!/usr/bin/env bash
# Builds the Debian package of Sorvelo (installing what is missing) into
# build-deb/; install it with: sudo apt install ./build-deb/sorvelo_<version>_amd64.deb
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"

installa_mancanti "${PACCHETTI_BUILD[@]}" "${PACCHETTI_DEB[@]}"
configura_e_compila build-deb -DCMAKE_BUILD_TYPE=Release -DSORVELO_BUILD_TESTS=OFF -DSORVELO_BUILD_BENCH=OFF
cd "$RADICE/build-deb"
cpack -G DEB
