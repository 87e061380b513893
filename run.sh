#!/usr/bin/env bash
# Builds Sorvelo (installing what is missing) and starts it.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"

installa_mancanti "${PACCHETTI_BUILD[@]}"
configura_e_compila release
exec "$RADICE/build/bin/sorvelo" "$@"
