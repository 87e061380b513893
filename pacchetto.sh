#!/usr/bin/env bash
# Builds the Debian package of Sorvelo (installing what is missing): the
# preset "deb" configures and builds the program alone into build-deb/, and
# CPack makes the package there; install it with:
#     sudo apt install ./build-deb/sorvelo_<version>_amd64.deb
# ./test.sh builds the package with this script and checks it.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"

installa_mancanti "${PACCHETTI_BUILD[@]}" "${PACCHETTI_DEB[@]}"
configura_e_compila deb
(cd "$RADICE" && cpack --preset deb)
