#!/bin/sh
# Renders the program's icon into the hicolor theme at the given sizes, from
# one SVG picture, so that no size is ever drawn by hand:
#
#     tools/rendi_icone.sh packaging/linux/example.sorvelo.Sorvelo.svg <folder> 16 32 ...
#
# writes <folder>/<N>x<N>/apps/<name>.png for each size N, <name> being the
# picture's file name without ".svg". Needs rsvg-convert (librsvg2-bin).
set -eu
[ $# -ge 3 ] || { echo "usage: $0 <picture.svg> <folder> <size>..." >&2; exit 2; }
sorgente=$1
cartella=$2
shift 2
nome=$(basename "$sorgente" .svg)
for n in "$@"; do
    mkdir -p "$cartella/${n}x${n}/apps"
    rsvg-convert --width "$n" --height "$n" --output "$cartella/${n}x${n}/apps/$nome.png" "$sorgente"
done
