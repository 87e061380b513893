#!/usr/bin/env bash
# Builds libzip for 64-bit Windows with MinGW-w64, static, from Debian's own
# libzip source package, against the MinGW zlib Debian packages
# (libz-mingw-w64-dev, static libz.a): the workbook library links it, and no
# DLL is shipped for it. Only deflate is built in (the method workbooks use);
# no encryption, no tools.
#
# Lives under $SORVELO_CACHE (default /work/cache), beside the cross Qt:
#   src/libzip/      the Debian source package
#   libzip-mingw/    the installed library; .sorvelo-pronto marks it finished
#
# Needs the helpers of qt-mingw.sh (sorgente_debian, basso): sourced by
# windows.sh after it, or run on its own.
set -euo pipefail

SORVELO_CACHE=${SORVELO_CACHE:-/work/cache}
LIBZIP_MINGW=$SORVELO_CACHE/libzip-mingw
RADICE=${RADICE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}

costruisci_libzip_mingw() {
    if [ -f "$LIBZIP_MINGW/.sorvelo-pronto" ]; then
        echo "libzip for Windows: reusing $LIBZIP_MINGW"
        return 0
    fi
    sorgente_debian libzip libzip
    local build=$SORVELO_CACHE/libzip-mingw-build
    rm -rf "$build"
    echo "Building libzip for Windows (static) in $build"
    basso cmake -G Ninja -S "$SORVELO_CACHE/src/libzip" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$RADICE/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$LIBZIP_MINGW" \
        -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
        -DENABLE_WINDOWS_CRYPTO=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
    basso cmake --build "$build" --parallel "${SORVELO_JOBS:-2}" >/dev/null
    basso cmake --install "$build" >/dev/null
    rm -rf "$build"
    date -u +'built %Y-%m-%d %H:%M UTC' > "$LIBZIP_MINGW/.sorvelo-pronto"
    echo "libzip for Windows installed in $LIBZIP_MINGW"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    source "$RADICE/scripts/windows/qt-mingw.sh"
    costruisci_libzip_mingw
fi
