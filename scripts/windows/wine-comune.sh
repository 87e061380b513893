# shellcheck shell=bash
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

# The virtual X server: avvia_xvfb <scratch folder>, ferma_xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

# prepara_prefisso <folder>: exports WINEPREFIX and creates the prefix the first
# time (about ten seconds or more).
prepara_prefisso() {
    export WINEPREFIX=$1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        if ! wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1; then
            echo "wineboot could not create the prefix; its last words:" >&2
            tail -n 20 "$WINEPREFIX/wineboot.log" >&2
            return 1
        fi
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
