#!/bin/sh
# Renders the program's icon into the hicolor theme at the usual sizes, from
# one SVG picture, so that no size is ever drawn by hand:
#
#     tools/rendi_icone.sh packaging/linux/example.sorvelo.Sorvelo.svg <folder>
#
# writes <folder>/<N>x<N>/apps/<name>.png for each size N, <name> being the
# picture's file name without ".svg". Needs rsvg-convert (librsvg2-bin).
set -eu
[ $# -eq 2 ] || { echo "usage: $0 <picture.svg> <folder>" >&2; exit 2; }
sorgente=$1
cartella=$2
nome=$(basename "$sorgente" .svg)
for n in 16 22 24 32 48 64 128 256; do
    mkdir -p "$cartella/${n}x${n}/apps"
    rsvg-convert --width "$n" --height "$n" --output "$cartella/${n}x${n}/apps/$nome.png" "$sorgente"
done
