# Shared by the Windows scripts (sourced): Wine on a virtual X server.
#
# Wine keeps its state in a prefix (a small Windows installation); each caller
# names its own, so that runs do not share installed programs or settings.
# Desktop integration is off: Wine writes no menu entries or file
# associations into the Linux desktop, and asks to install neither Mono nor
# Gecko.

export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEARCH=win64
: "${WINEDEBUG:=-all}"
export WINEDEBUG

# avvia_xvfb <scratch folder>: starts a virtual X server and exports DISPLAY;
# XVFB_PID holds its process id (ferma_xvfb ends it).
avvia_xvfb() {
    local tmp=$1
    exec {fd_display}<> "$tmp/display"
    Xvfb -displayfd "$fd_display" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 200); do
        [ -s "$tmp/display" ] && break
        sleep 0.05
    done
    [ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -n1 "$tmp/display")
}

ferma_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

# prepara_prefisso <folder>: exports WINEPREFIX and creates the prefix the first
# time (about ten seconds or more).
prepara_prefisso() {
    export WINEPREFIX=$1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
}

# ferma_wine: ends the Wine server of the current prefix (and with it whatever
# still runs in that prefix), and waits for it.
ferma_wine() {
    [ -n "${WINEPREFIX:-}" ] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
}

# percorso_windows <unix path>: the same path as Windows programs under Wine
# see it (drive Z: is the Linux root).
percorso_windows() {
    local p
    p=$(readlink -f "$1")
    printf 'Z:%s' "${p//\//\\}"
}
