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

# finestra_chiusa <window id>: whether the window is no longer shown, now:
# destroyed, or unmapped.
finestra_chiusa() {
    ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"
}

# processo_finito <pid>: whether the process has ended, now.
processo_finito() {
    ! kill -0 "$1" 2>/dev/null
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

# leggi_selezione <selection>: the text an X selection (primary, clipboard)
# holds now; fails when no client serves it.
leggi_selezione() {
    xclip -o -selection "$1" 2>/dev/null
}

# selezione_contiene <selection> <text>: whether the selection holds exactly
# that text now.
selezione_contiene() {
    [ "$(leggi_selezione "$1")" = "$2" ]
}

# svuota_selezione <selection>: an xclip of our own takes the selection,
# holding nothing, until another client takes it; a text found there later
# is a new one.
svuota_selezione() {
    printf "" | xclip -selection "$1" >/dev/null 2>&1
}

# copia_di_nuovo: one try of a read through the clipboard: prints the
# clipboard's text and succeeds when it holds one; otherwise asks the
# program for a copy of the focused box again (select all and copy) on every
# third try, COPIE counting the tries. A box that is still empty copies
# nothing, so a box the program fills a moment later is read once it holds a
# text.
COPIE=0
copia_di_nuovo() {
    local testo
    testo=$(leggi_selezione clipboard) && [ -n "$testo" ] && { echo "$testo"; return 0; }
    ((COPIE++ % 3)) || xdotool key --clearmodifiers ctrl+a ctrl+c
    return 1
}

# leggi_casella <window id> <x twips> <y twips>: the text of a box, through
# the clipboard: emptied first, then a click in the box, select all and copy,
# again while the box holds nothing. Fails when nothing reaches the clipboard
# within ten seconds.
leggi_casella() {
    xdotool windowfocus --sync "$1"
    svuota_selezione clipboard
    # The keys after the click reach the box: the program takes the X
    # server's events in the order they came, and the click gives the box the
    # focus while it is handled.
    clic_casella "$1" "$2" "$3"
    COPIE=0
    aspetta -t 10 copia_di_nuovo
}

# leggi_codice <window id>: the fiscal code the window shows.
leggi_codice() {
    leggi_casella "$1" "${CASELLA_CODICE[@]}"
}

# risposta_visibile: whether the window has answered Alt+E, now: a message
# box is up, or the code box, clicked by aspetta_risposta, holds a code.
risposta_visibile() {
    finestra_visibile --name "$FINESTRA_MESSAGGIO" >/dev/null || copia_di_nuovo >/dev/null
}

# aspetta_risposta <window id>: after Alt+E in a window whose code box was
# empty, waits until the window has answered: a message box is up, or the
# code box holds a code. The access key clicks "&Elabora" only a moment after
# the key (Qt shows the button pressed first), so the click in the code box
# here mostly comes before any message box; one that comes after a message
# box is up is lost on the blocked window, and the box keeps the focus.
# Fails when neither comes within 30 seconds.
aspetta_risposta() {
    finestra_visibile --name "$FINESTRA_MESSAGGIO" >/dev/null && return 0
    svuota_selezione clipboard
    clic_casella "$1" "${CASELLA_CODICE[@]}"
    COPIE=0
    aspetta -t 30 risposta_visibile
}

# scrivi_persona <window id> <surname> <name> <date> <sex> <place>: types a
# person in as a user would: a click in the surname box, then box after box
# with Tab (the sex list takes the letter of its entry, or keeps its own when
# the sex is empty; the place box completes the typed name), then Alt+E.
# Nothing here waits for the program between the keys: it takes the X
# server's events in the order they came, and handles each key (the
# completion of the place included) before the next, so every key reaches the
# box the keys before it left the focus in. The answer to Alt+E comes a
# moment later: leggi_casella and aspetta_risposta wait for it.
scrivi_persona() {
    local id=$1
    xdotool windowfocus --sync "$id"
    clic_casella "$id" "${CASELLA_COGNOME[@]}"
    xdotool type --delay 60 "$2"
    xdotool key Tab
    xdotool type --delay 60 "$3"
    xdotool key Tab
    xdotool type --delay 60 "$4"
    xdotool key Tab
    [ -z "$5" ] || xdotool type --delay 60 "$5"
    xdotool key Tab
    xdotool type --delay 120 "$6"
    xdotool key alt+e
}
