# shellcheck shell=bash
# Shared by the scripts that drive a window on a virtual X server (sourced by
# finestra.sh and by windows/wine-comune.sh): a private X server on a free
# display.
#
# avvia_xvfb <scratch folder> [screen]: starts Xvfb (it picks a free display
# and writes its number to a file), waits until it takes connections and
# exports DISPLAY; XVFB_PID holds its process id, ferma_xvfb ends it.
# -noreset: by default the server resets itself whenever its last client
# leaves, and a program connecting in that moment is turned away ("could not
# connect to display"), as the program was after the check below or after
# an xdotool call had just disconnected.
avvia_xvfb() {
    local tmp=$1 schermo=${2:-1280x1024x24}
    for _ in 1 2 3 4 5; do
        : >"$tmp/display"
        Xvfb -displayfd 3 -noreset -screen 0 "$schermo" -nolisten tcp \
            3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 200); do
            [ -s "$tmp/display" ] && break
            sleep 0.05
        done
        if [ -s "$tmp/display" ]; then
            DISPLAY=:$(head -n1 "$tmp/display")
            export DISPLAY
            # A display number that another server was claiming at the same
            # moment takes no connections: start again on another.
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        ferma_xvfb
        sleep 1
    done
    echo "Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2
    return 1
}

ferma_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    XVFB_PID=
}
