#!/usr/bin/env bash
# Writes the installer's two file lists from a deployed folder:
#   <installa.nsh>    SetOutPath/File lines that install every file
#   <disinstalla.nsh> Delete lines for those files, then RMDir for their
#                     folders, deepest first (RMDir without /r: a folder
#                     goes only when empty)
#
# usage: elenchi-nsis.sh <deployed folder> <installa.nsh> <disinstalla.nsh>
set -euo pipefail
CARTELLA=$(cd "$1" && pwd)
INSTALLA=$2
DISINSTALLA=$3

# Windows path below $INSTDIR for a path relative to the folder.
finestre() { printf '%s' "${1//\//\\}"; }

{
    echo "; Written by elenchi-nsis.sh from $CARTELLA"
    while IFS= read -r dir; do
        rel=${dir#"$CARTELLA"}
        rel=${rel#/}
        if [ -n "$rel" ]; then
            echo "SetOutPath \"\$INSTDIR\\$(finestre "$rel")\""
        else
            echo "SetOutPath \"\$INSTDIR\""
        fi
        find "$dir" -maxdepth 1 -type f | LC_ALL=C sort | while IFS= read -r f; do
            echo "File \"$f\""
        done
    done < <(find "$CARTELLA" -type d | LC_ALL=C sort)
} > "$INSTALLA"

{
    echo "; Written by elenchi-nsis.sh from $CARTELLA"
    (cd "$CARTELLA" && find . -type f | LC_ALL=C sort) | while IFS= read -r f; do
        echo "Delete \"\$INSTDIR\\$(finestre "${f#./}")\""
    done
    (cd "$CARTELLA" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r d; do
        echo "RMDir \"\$INSTDIR\\$(finestre "${d#./}")\""
    done
} > "$DISINSTALLA"
