#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows with MinGW-w64, from Debian's own qt6-base
# source package (the same version as the host Qt, whose tools serve as host
# tools), with only what Sorvelo needs: Core, Gui, Widgets, Sql with the SQLite
# driver, PrintSupport, Test and the Windows platform plugin.
#
# Everything lives under $SORVELO_CACHE (default /work/cache), outside the
# repository:
#   src/             Debian source packages (qt6-base, sqlite3)
#   sqlite-mingw/    SQLite built for MinGW (static; linked into the Qt driver)
#   qt6-mingw-build/ Qt's build tree
#   qt6-mingw/       the installed cross Qt; its file .sorvelo-pronto marks a
#                    finished installation and holds how long the build took
#
# Idempotent: a finished installation is reused as it is; an interrupted build
# picks up where it stopped. Heavy steps run at the lowest priority with at
# most $SORVELO_JOBS (default 2) parallel jobs: the machine is shared.
#
# Sourced by windows.sh, or run on its own.
set -euo pipefail

QT_VERSIONE=6.4.2
SORVELO_CACHE=${SORVELO_CACHE:-/work/cache}
SORVELO_JOBS=${SORVELO_JOBS:-2}
QT_MINGW=$SORVELO_CACHE/qt6-mingw
RADICE=${RADICE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}

# Lowest CPU and disk priority for the heavy steps.
basso() {
    if command -v ionice >/dev/null 2>&1; then
        nice -n 19 ionice -c3 "$@"
    else
        nice -n 19 "$@"
    fi
}

# Source entries (deb-src) for the Debian archives this machine already uses,
# so that "apt-get source" finds the packages. Written once, beside the
# machine's own list.
abilita_sorgenti_debian() {
    local elenco=/etc/apt/sources.list.d/debian.sources
    local sorgenti=/etc/apt/sources.list.d/sorvelo-deb-src.sources
    if apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        return 0
    fi
    [ -f "$elenco" ] || { echo "No $elenco to copy source entries from" >&2; return 1; }
    echo "Enabling Debian source entries in $sorgenti"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    sed 's/^Types:.*/Types: deb-src/' "$elenco" | "${sudo[@]}" tee "$sorgenti" >/dev/null
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# Unpacks a Debian source package (with Debian's patches applied) into
# $SORVELO_CACHE/src/<directory>.
sorgente_debian() {
    local pacchetto=$1 cartella=$2
    [ -d "$SORVELO_CACHE/src/$cartella" ] && return 0
    abilita_sorgenti_debian
    mkdir -p "$SORVELO_CACHE/src"
    (cd "$SORVELO_CACHE/src" && apt-get source --download-only "$pacchetto" &&
        dsc=("$pacchetto"_*.dsc) &&
        dpkg-source -x "${dsc[0]}" "$cartella.tmp" >/dev/null &&
        mv "$cartella.tmp" "$cartella")
}

# SQLite for MinGW. Debian repacks Qt without its bundled SQLite, so the driver
# is built against a static SQLite made from Debian's sqlite3 source: its own
# build generates the single-file sqlite3.c (this needs tclsh), which is then
# compiled with the cross compiler.
sqlite_mingw() {
    local dest=$SORVELO_CACHE/sqlite-mingw
    [ -f "$dest/lib/libsqlite3.a" ] && return 0
    sorgente_debian sqlite3 sqlite3
    local build=$SORVELO_CACHE/sqlite-build
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && basso "$SORVELO_CACHE/src/sqlite3/configure" >/dev/null &&
        basso make -j"$SORVELO_JOBS" sqlite3.c >/dev/null)
    mkdir -p "$dest/include" "$dest/lib"
    basso x86_64-w64-mingw32-gcc-posix -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" \
        -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_FOREIGN_KEYS=0
    x86_64-w64-mingw32-ar rcs "$dest/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$dest/include/"
    rm -rf "$build"
}

qt_mingw_pronto() { [ -f "$QT_MINGW/.sorvelo-pronto" ]; }

costruisci_qt_mingw() {
    # One build at a time in the cache: a second caller waits for the first.
    mkdir -p "$SORVELO_CACHE"
    exec {blocco_qt}>"$SORVELO_CACHE/qt6-mingw.lock"
    if ! flock -n "$blocco_qt"; then
        echo "Another Qt build for Windows is running in $SORVELO_CACHE: waiting for it"
        flock "$blocco_qt"
    fi
    if qt_mingw_pronto; then
        echo "Cross Qt for Windows: reusing $QT_MINGW ($(cat "$QT_MINGW/.sorvelo-pronto"))"
        exec {blocco_qt}>&-
        return 0
    fi
    local host_qt
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
    case $host_qt in
        $QT_VERSIONE*) ;;
        *) echo "The host Qt must be $QT_VERSIONE (qt6-base-dev), found '${host_qt:-none}'" >&2; return 1 ;;
    esac

    local inizio=$SECONDS
    local build=$SORVELO_CACHE/qt6-mingw-build
    mkdir -p "$build"
    sorgente_debian qt6-base qt6-base
    sqlite_mingw

    if [ ! -f "$build/build.ninja" ]; then
        # FreeType (bundled) only because Qt builds the offscreen platform
        # plugin, on which the tests' windows run, with it alone; the program
        # draws its text through Windows (GDI). DirectWrite goes with
        # Direct2D: Qt 6.4 builds its DirectWrite font engine only with
        # Direct2D, yet links the Windows print engine against it whenever
        # DirectWrite alone is on. No tablet events: Debian's source leaves
        # out the WinTab headers that the Windows plugin needs for them.
        # Dynamic OpenGL goes with OpenGL: left on, the Windows plugin refers
        # to OpenGL classes that are not built.
        echo "Configuring Qt $QT_VERSIONE for Windows in $build"
        basso cmake -G Ninja -S "$SORVELO_CACHE/src/qt6-base" -B "$build" \
            -DCMAKE_TOOLCHAIN_FILE="$RADICE/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$QT_MINGW" \
            -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DBUILD_SHARED_LIBS=ON \
            -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
            -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF \
            -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
            -DFEATURE_zstd=OFF -DFEATURE_fontconfig=OFF \
            -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF \
            -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
            -DFEATURE_ico=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF \
            -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF \
            -DFEATURE_sql_db2=OFF -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
            -DSQLite3_INCLUDE_DIR="$SORVELO_CACHE/sqlite-mingw/include" \
            -DSQLite3_LIBRARY="$SORVELO_CACHE/sqlite-mingw/lib/libsqlite3.a" \
            -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
            -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
            -DFEATURE_system_doubleconversion=OFF \
            -DFEATURE_androiddeployqt=OFF
    fi
    echo "Building Qt for Windows (nice 19, $SORVELO_JOBS jobs); the first build takes long"
    local esito=0
    basso cmake --build "$build" --parallel "$SORVELO_JOBS" || esito=$?
    [ $esito -eq 0 ] && { basso cmake --install "$build" >/dev/null || esito=$?; }

    # An interrupted build resumes in a later run: the time of every run counts.
    local durata=$(( $(cat "$build/.sorvelo-secondi" 2>/dev/null || echo 0) + SECONDS - inizio ))
    echo "$durata" > "$build/.sorvelo-secondi"
    [ $esito -eq 0 ] || return $esito
    local testo
    testo=$(printf 'first build took %dh %02dm %02ds' \
        $((durata / 3600)) $((durata % 3600 / 60)) $((durata % 60)))
    echo "$testo" > "$QT_MINGW/.sorvelo-pronto"
    echo "Cross Qt for Windows installed in $QT_MINGW: $testo"
    exec {blocco_qt}>&-
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    costruisci_qt_mingw
fi
