#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format
# (with the committed .clang-format) makes of it; prints the differences.
# "clang-format -i" on the files named fixes them.
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$RADICE"
mapfile -t sorgenti < <(find . -path './build*' -prune -o -path './.git' -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort)
clang-format --dry-run -Werror "${sorgenti[@]}"
echo "Format: ${#sorgenti[@]} files as clang-format writes them"
