# shellcheck shell=bash
# Shared by the scripts that drive the real window (sourced): the monkey test,
# the start-and-close test, the package test, the Wine test and the start-up
# benchmark. A private X server (xvfb.sh) and what a person does with the
# window: wait for it, type a person in, read a box back, press Escape.
# Needs xdotool, and xclip to read a box.

# The private X server: avvia_xvfb, ferma_xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# The titles of the main window and of the program's message boxes, for the
# scripts that source this file.
# shellcheck disable=SC2034
FINESTRA_PRINCIPALE='^ Sorvelo$'
# shellcheck disable=SC2034
FINESTRA_MESSAGGIO='^Sorvelo$'

# The boxes of the main window, as the window lays them out: the top left
# corner in twips (15 to a pixel at 96 dots per inch) of a client area of
# 496 x 315 pixels.
CASELLA_CODICE=(1870 1740)
CASELLA_COGNOME=(1870 2280)

# finestra_visibile <xdotool search criteria...>: the id of the first visible
# window that matches, now; fails when there is none.
finestra_visibile() {
    local id
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1) || true
    [ -n "$id" ] || return 1
    echo "$id"
}

# conta_finestre <title regex>: how many visible windows have that title now.
conta_finestre() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

# aspetta [-t seconds] [-p pid] [-i interval] <command...>: runs the command
# until it succeeds, every interval (default 0.1 s); fails when it has not
# after the given whole seconds (default 30), or at once when the process pid
# has ended. What the command prints goes through: a command that prints
# only when it succeeds prints its answer once.
aspetta() {
    local secondi=30 pid="" intervallo=0.1
    while [ $# -ge 2 ]; do
        case $1 in
            -t) secondi=$2 ;;
            -p) pid=$2 ;;
            -i) intervallo=$2 ;;
            *) break ;;
        esac
        shift 2
    done
    # Microseconds since the epoch, whatever the locale's decimal point.
    local fine=$((${EPOCHREALTIME//[!0-9]/} + secondi * 1000000))
    while :; do
        "$@" && return 0
        [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && return 1
        ((${EPOCHREALTIME//[!0-9]/} < fine)) || return 1
        sleep "$intervallo"
    done
}

# aspetta_finestra [-t seconds] [-p pid] [-i interval] <xdotool search
# criteria...>: waits for a visible window that matches and prints its id.
# Looks every interval (default 0.1 s); fails after the given whole seconds
# (default 30), or at once when the process pid has ended.
aspetta_finestra() {
    local opzioni=()
    while [ $# -ge 2 ] && [[ $1 == -[tpi] ]]; do
        opzioni+=("$1" "$2")
        shift 2
    done
    aspetta "${opzioni[@]}" finestra_visibile "$@"
}

# esc_e_attendi [-t seconds] [-r interval] <window id> <pid>: presses Escape
# in the window, which ends the program, and waits for the process to end;
# fails if it still runs after the given seconds (default 30). With -r the
# key goes again every interval until then, for a window that is mapped but
# does not take keys yet.
esc_e_attendi() {
    local secondi=30 ripeti=""
    while [ $# -ge 2 ]; do
        case $1 in
            -t) secondi=$2 ;;
            -r) ripeti=$2 ;;
            *) break ;;
        esac
        shift 2
    done
    local id=$1 pid=$2
    if [ -z "$ripeti" ]; then
        xdotool windowfocus --sync "$id" key Escape >/dev/null 2>&1 || true
        timeout "$secondi" tail --pid="$pid" -s 0.05 -f /dev/null || true
        ! kill -0 "$pid" 2>/dev/null
        return
    fi
    local fine=$((${EPOCHREALTIME/./} + secondi * 1000000))
    while ((${EPOCHREALTIME/./} < fine)); do
        xdotool windowfocus "$id" key Escape >/dev/null 2>&1 || true
        timeout "$ripeti" tail --pid="$pid" -s 0.002 -f /dev/null || true
        kill -0 "$pid" 2>/dev/null || return 0
    done
    return 1
}

# clic_casella <window id> <x twips> <y twips>: a click just inside the box
# whose top left corner is there. Whatever the X window has around the client
# area (the frame and caption that Wine draws when no window manager runs)
# is measured and skipped.
clic_casella() {
    local WIDTH HEIGHT bordo titolo
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    bordo=$(((WIDTH - 496) / 2))
    titolo=$((HEIGHT - 315 - bordo))
    xdotool mousemove --window "$1" $((bordo + $2 / 15 + 8)) $((titolo + $3 / 15 + 8)) click 1
}

# leggi_casella <window id> <x twips> <y twips>: the text of a box, through
# the clipboard: emptied first, then a click in the box, select all and copy.
# Fails when nothing reaches the clipboard within ten seconds.
leggi_casella() {
    local id=$1 testo
    xdotool windowfocus --sync "$id"
    printf "" | xclip -selection clipboard >/dev/null 2>&1
    clic_casella "$id" "$2" "$3"
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a ctrl+c
    for _ in $(seq 100); do
        testo=$(xclip -o -selection clipboard 2>/dev/null) && [ -n "$testo" ] &&
            { echo "$testo"; return 0; }
        sleep 0.1
    done
    return 1
}

# leggi_codice <window id>: the fiscal code the window shows.
leggi_codice() {
    leggi_casella "$1" "${CASELLA_CODICE[@]}"
}

# scrivi_persona <window id> <surname> <name> <date> <sex> <place>: types a
# person in as a user would: a click in the surname box, then box after box
# with Tab (the sex list takes the letter of its entry, or keeps its own when
# the sex is empty; the place box completes the typed name), then Alt+E.
scrivi_persona() {
    local id=$1
    xdotool windowfocus --sync "$id"
    clic_casella "$id" "${CASELLA_COGNOME[@]}"
    sleep 0.3
    xdotool type --delay 60 "$2"
    xdotool key Tab
    xdotool type --delay 60 "$3"
    xdotool key Tab
    xdotool type --delay 60 "$4"
    xdotool key Tab
    sleep 0.3
    [ -z "$5" ] || xdotool type --delay 60 "$5"
    xdotool key Tab
    sleep 0.3
    xdotool type --delay 120 "$6"
    sleep 0.5
    xdotool key alt+e
    sleep 1
}
