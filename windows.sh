#!/usr/bin/env bash
# Builds Sorvelo for 64-bit Windows on this Debian machine and tests it under
# Wine:
#   1. the cross Qt (built once, then reused: scripts/windows/qt-mingw.sh)
#      and libzip, static (scripts/windows/libzip-mingw.sh);
#   2. the catalogue builder for this machine (it makes Comuni.mdb), in the
#      release build (build/);
#   3. Sorvelo and its tests with MinGW-w64 (the preset "windows",
#      build-windows/);
#   4. the tests under Wine on a virtual X server;
#   5. dist/: a zip with sorvelo.exe, sorvelo-cf.exe, the DLLs and plugins
#      they load (stripped) and Comuni.mdb, and an NSIS installer;
#   6. the zip's programs, their resources, the link labels and the
#      installer under Wine, the window driven with real key events
#      (scripts/windows/prove-wine.sh).
# Installs the Debian packages that are missing first. Not part of CI: Qt's
# first build takes far longer than CI allows.
set -euo pipefail
# A step that fails says which, before set -e ends the script.
trap 'echo "windows.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$RADICE/scripts/common.sh"
source "$RADICE/scripts/windows/qt-mingw.sh"
source "$RADICE/scripts/windows/libzip-mingw.sh"
source "$RADICE/scripts/windows/wine-comune.sh"

installa_mancanti "${PACCHETTI_BUILD[@]}" ninja-build dpkg-dev tcl \
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev pkg-config wine wine64 icoutils nsis zip unzip xvfb xauth xdotool xclip

costruisci_qt_mingw
costruisci_libzip_mingw

BUILD=$RADICE/build-windows
DIST=$RADICE/dist
VERSIONE=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$RADICE/CMakeLists.txt" | head -n1)
DLL_MINGW=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
CARTELLE_DLL=("$QT_MINGW/bin" "${DLL_MINGW[@]}")

cd "$RADICE"
echo "== Catalogue builder for this machine =="
cmake --preset release >/dev/null
basso cmake --build --preset release --parallel "$SORVELO_JOBS" --target costruisci_comuni

# Windows paths of the DLL folders, for WINEPATH.
winepath_dll=
for d in "${CARTELLE_DLL[@]}"; do
    winepath_dll+="${winepath_dll:+;}$(percorso_windows "$d")"
done
export SORVELO_WINEPATH=$winepath_dll

echo "== Sorvelo for Windows =="
# The preset finds the cross Qt through SORVELO_QT_MINGW.
export SORVELO_QT_MINGW=$QT_MINGW
# libzip through pkg-config, from the cross build's libraries only.
export SORVELO_LIBZIP_MINGW=$LIBZIP_MINGW
export PKG_CONFIG_LIBDIR=$LIBZIP_MINGW/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig
cmake --preset windows >/dev/null
# The programs and the tests that run on Windows: the core, catalogue and
# console tests, the workbook library's, the catalogue builder's and the list
# window's logic (driven without the window). The window tests stay with the Linux build: they
# replace the desktop's URL opener, which the Windows build does not use (its
# links go to the Windows shell), and print through a CUPS scheduler of their
# own; the window itself is tested below, under Wine, through the X server.
PROVE=(tst_codicefiscale tst_riconoscimentodata tst_richiestacalcolo tst_annoversione
       tst_verificacodice tst_catalogo tst_elencocomuni tst_completamentoluogo
       tst_completamentoqt tst_costruisci_comuni tst_immaginecomuni tst_immagineprova tst_csv
       tst_elenco tst_programmacf tst_aggiornamento tst_foglio tst_schedaelenco)
basso cmake --build --preset windows --parallel "$SORVELO_JOBS" --target sorvelo sorvelo-cf \
    "${PROVE[@]}"

TMP=$(mktemp -d)
trap 'ferma_wine; ferma_xvfb; rm -rf "$TMP"' EXIT
avvia_xvfb "$TMP"
prepara_prefisso "$BUILD/wine-prove"

esito=0
echo "== Tests under Wine =="
basso ctest --test-dir "$BUILD" --output-on-failure -R "^($(IFS='|'; echo "${PROVE[*]}"))\$" ||
    esito=1
ferma_wine

echo "== Packages in dist/ =="
mkdir -p "$DIST"
CARTELLA=$BUILD/pacchetto/Sorvelo
cmake "-DESEGUIBILI=$BUILD/bin/sorvelo.exe;$BUILD/bin/sorvelo-cf.exe" -DCATALOGO="$BUILD/bin/Comuni.mdb" \
    -DDESTINAZIONE="$CARTELLA" -DQT_PREFISSO="$QT_MINGW" \
    "-DCARTELLE_DLL=$(IFS=';'; echo "${CARTELLE_DLL[*]}")" \
    -DSISTEMA32="$WINEPREFIX/drive_c/windows/system32" \
    -P "$RADICE/packaging/windows/distribuisci.cmake"
ZIP=$DIST/sorvelo-$VERSIONE-windows-x64.zip
rm -f "$ZIP"
(cd "$(dirname "$CARTELLA")" && zip -qr9 "$ZIP" "$(basename "$CARTELLA")")
echo "$ZIP ($(du -k "$ZIP" | cut -f1) KiB)"

INSTALLER=$DIST/sorvelo-$VERSIONE-windows-x64-setup.exe
"$RADICE/scripts/windows/elenchi-nsis.sh" "$CARTELLA" "$BUILD/pacchetto/installa.nsh" \
    "$BUILD/pacchetto/disinstalla.nsh"
makensis -V2 -DVERSIONE="$VERSIONE" -DUSCITA="$INSTALLER" -DICONA="$BUILD/windows/sorvelo.ico" \
    -DELENCO_FILE="$BUILD/pacchetto/installa.nsh" \
    -DELENCO_RIMOZIONE="$BUILD/pacchetto/disinstalla.nsh" \
    "$RADICE/packaging/windows/sorvelo.nsi"
echo "$INSTALLER ($(du -k "$INSTALLER" | cut -f1) KiB)"

echo "== The program, its links and the installer under Wine =="
"$RADICE/scripts/windows/prove-wine.sh" "$ZIP" "$INSTALLER" "$BUILD/wine-programma" || esito=1

if [ $esito -ne 0 ]; then
    echo "windows.sh: some tests failed under Wine (marked above)" >&2
fi
exit $esito
