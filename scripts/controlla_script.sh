#!/usr/bin/env bash
# Fails when shellcheck finds anything in a shell script of the project (every
# *.sh and .ci/run), notes included; prints what it found. The committed
# .shellcheckrc lets it follow the files a script sources.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RADICE"
mapfile -t script < <(find . \( -path './build*' -o -path ./.git \) -prune -o \
    -type f \( -name '*.sh' -o -path ./.ci/run \) -print | sort)
shellcheck "${script[@]}"
echo "Shell scripts: ${#script[@]} files, shellcheck finds nothing"
