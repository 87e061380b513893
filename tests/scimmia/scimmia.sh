#!/usr/bin/env bash
# Monkey test of the real main window: on a virtual X server, a fixed seed
# drives a few thousand random keys and clicks into the program (letters,
# accented letters, Tab, arrows, PageUp/PageDown, Backspace, Alt+letters,
# clicks inside the window) and closes every message box as a person would,
# with Enter, Escape or a click on its button. Escape and Alt+C, which end
# the program, are never sent to the main window, nor is its "&Chiudi"
# button clicked; should the program end all the same, it is started again.
#
# Fails on a crash or a sanitizer report, a window that stops answering, a
# message box that keeps coming back, or a catalogue that changed.
#
# The program runs from a private copy of its folder, with its catalogue
# beside it, no print scheduler (so printing fails with its message) and a
# stand-in for the desktop's URL opener.
#
# The run stops after the given number of keys and clicks, or after the given
# number of seconds on a slow machine, whichever comes first.
#
# usage: scimmia.sh <program> <catalogue> [seed] [actions] [seconds]
set -uo pipefail
# The private X server and the window helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/finestra.sh"
PROGRAMMA=$1
CATALOGO=$2
SEME=${3:-20261215}
AZIONI=${4:-3000}
DURATA=${5:-150}

for p in Xvfb xdotool sha256sum; do
    command -v "$p" >/dev/null || { echo "missing: $p" >&2; exit 2; }
done

TMP=$(mktemp -d)
PID=
fine() {
    if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; fi
    ferma_xvfb
    rm -rf "$TMP"
}
trap fine EXIT

fallisci() {
    echo "FAIL: $*" >&2
    [ -s "$TMP/stderr.log" ] && { echo "--- program output ---" >&2; tail -n 60 "$TMP/stderr.log" >&2; }
    stato_finale >&2
    exit 1
}

# What a failure leaves to look at: the last actions, the windows on the
# display and which one has the focus, and where each thread of the program
# stands.
stato_finale() {
    echo "--- last actions ---"
    printf '%s\n' "${AZIONI_RECENTI[@]}"
    [ -n "${DISPLAY:-}" ] || return 0
    echo "--- visible windows ---"
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        printf '%s "%s" ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
        xdotool getwindowgeometry "$id" 2>/dev/null | tr '\n' ' '
        echo
    done
    echo "focus: $(xdotool getwindowfocus 2>/dev/null) \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\""
    if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null && command -v gdb >/dev/null; then
        echo "--- program threads ---"
        timeout 60 gdb -p "$PID" -batch -ex 'thread apply all bt 30' 2>/dev/null |
            grep -E '^(Thread|#)' | head -n 150
    fi
}

# The last thirty actions, for the report of a failure.
AZIONI_RECENTI=()
ricorda() {
    AZIONI_RECENTI+=("${n:-0}: $*")
    ((${#AZIONI_RECENTI[@]} <= 30)) || AZIONI_RECENTI=("${AZIONI_RECENTI[@]:1}")
}

# The program's folder: the program and its catalogue, nothing else.
mkdir -p "$TMP/app" "$TMP/home" "$TMP/bin"
cp "$PROGRAMMA" "$TMP/app/sorvelo"
cp "$CATALOGO" "$TMP/app/Comuni.mdb"
istantanea() { (cd "$TMP/app" && ls -A && sha256sum Comuni.mdb); }
istantanea >"$TMP/prima"

# Links open nothing real: the opener only notes what it was asked to open.
cat >"$TMP/bin/xdg-open" <<EOS
#!/bin/sh
echo "\$*" >>"$TMP/aperture.log"
EOS
chmod +x "$TMP/bin/xdg-open"

# A display of its own.
avvia_xvfb "$TMP" || fallisci "Xvfb did not start"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
export HOME=$TMP/home XDG_RUNTIME_DIR=$TMP/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PATH=$TMP/bin:$PATH
export DEFAULT_BROWSER=$TMP/bin/xdg-open BROWSER=$TMP/bin/xdg-open
# No scheduler answers here: no printer, so every print fails with its message.
export CUPS_SERVER=$TMP/nessuno-cups.sock
# The sanitizers' settings come from the caller: CTest, or by hand the file
# the sanitizer build writes (see the README).

FINESTRA=$FINESTRA_PRINCIPALE
MESSAGGIO=$FINESTRA_MESSAGGIO
AVVII=0

avvia() {
    AVVII=$((AVVII + 1))
    "$TMP/app/sorvelo" >>"$TMP/stderr.log" 2>&1 &
    PID=$!
    # Start-up under the sanitizers may take a while.
    aspetta -t 60 -p "$PID" finestra_su || fallisci "the main window did not appear"
}

# Whether the main window is up, now. A catalogue that does not open shows its
# message before the window: a message box up instead is closed.
finestra_su() {
    local id
    finestra_visibile --name "$FINESTRA" >/dev/null && return 0
    id=$(messaggio_aperto) && chiudi_messaggio "$id" $((RANDOM % 3))
    return 1
}

# Checks that the program still runs; one that ended with a fault fails the
# test, one that ended normally (something reached "&Chiudi") starts again.
controlla_processo() {
    kill -0 "$PID" 2>/dev/null && return 0
    wait "$PID"
    local stato=$?
    PID=
    grep -q -E 'Sanitizer|runtime error' "$TMP/stderr.log" && fallisci "sanitizer report"
    [ "$stato" -eq 0 ] || fallisci "the program ended with status $stato"
    echo "the program ended by itself; started again" >&2
    [ "$AVVII" -lt 10 ] || fallisci "the program keeps ending by itself"
    avvia
}

messaggio_aperto() {
    finestra_visibile --name "$MESSAGGIO"
}

# Closes the message box with Enter (modo 0), Escape (1) or a click on its OK
# button (2), and waits for it to go. The box gets the focus first, as it has
# when a person closes it: a box that opens just after the check for one
# finds the focus given to the main window by the next action. Qt passes such
# focus on to the box with the time of the last event it saw, and the X
# server drops the request as older than the test's own. A click would then
# close the box with the focus left on the main window and no focus-in to
# come, and with no window manager Qt would count no window active from then
# on: Alt+E would reach the window and match no shortcut.
chiudi_messaggio() {
    local id=$1 modo=$2
    xdotool windowfocus --sync "$id" >/dev/null 2>&1
    case $modo in
    0) xdotool key Return ;;
    1) xdotool key Escape ;;
    2)
        eval "$(xdotool getwindowgeometry --shell "$id")"
        # The single OK button sits in the box's bottom right corner.
        xdotool mousemove --window "$id" $((WIDTH - 50)) $((HEIGHT - 22)) click 1
        ;;
    esac >/dev/null 2>&1
    aspetta -t 15 -i 0.05 finestra_chiusa "$id" && return 0
    # A click can miss on an odd layout: Enter then, as a person would.
    xdotool windowfocus --sync "$id" >/dev/null 2>&1 && xdotool key Return >/dev/null 2>&1
    aspetta -t 15 -i 0.05 finestra_chiusa "$id" && return 0
    fallisci "a message box does not close"
}

# Closes every box now open, each in the way the first one was closed, as a
# person who keeps pressing the same key. More boxes in a row, with no action
# between them, than a print with all of its steps failing shows, is a
# message that keeps coming back.
RIPETUTI=0
chiudi_messaggi() {
    local id
    while id=$(messaggio_aperto) && [ -n "$id" ]; do
        ((RIPETUTI == 0)) && MODO=$((RANDOM % 3))
        RIPETUTI=$((RIPETUTI + 1))
        [ "$RIPETUTI" -le 30 ] || fallisci "a message box keeps coming back"
        ricorda "close message $id \"$(xdotool getwindowname "$id" 2>/dev/null)\" (way $MODO)"
        chiudi_messaggio "$id" "$MODO"
        # A moment for the next box of a row (a print whose steps all fail
        # shows one after another) to come up and count as one more in the
        # row. No check depends on its length: a box that comes up later is
        # closed at the next round, and the one action sent before that is
        # lost on the blocked window.
        sleep 0.05
        controlla_processo
    done
}

# Sends keys to the main window, found anew each time: a program that ended
# by itself is started again, with a window of its own. The keys go to
# whichever window holds the focus, as a keyboard's do: a key command aimed at
# a window sends real key events only while that window has the focus and
# synthetic ones to it after that, so when a message box the keys opened took
# the focus mid-burst, a Shift pressed the one way and released the other
# stayed down in the X server for every key after it.
tasti() {
    ricorda "keys $*"
    xdotool search --onlyvisible --name "$FINESTRA" windowfocus --sync >/dev/null 2>&1 &&
        xdotool key --delay 5 "$@" >/dev/null 2>&1
}

clic() {
    ricorda "click $1,$2"
    xdotool search --onlyvisible --name "$FINESTRA" windowfocus --sync \
        mousemove --window %1 "$1" "$2" click 1 >/dev/null 2>&1
}

# A proof of life: Alt+E with the date box never holding a date always shows
# a validation message, which only a running event loop can open. Asked once:
# a window that misses it has stopped answering a person.
risponde() {
    clic 30 125 # a label: takes nothing, closes an open drop-down list
    tasti alt+e
    aspetta -t 10 -i 0.05 messaggio_o_fine
}

# Whether a message box is up or the program has ended, now; an end is
# looked into by controlla_processo.
messaggio_o_fine() {
    messaggio_aperto >/dev/null || processo_finito "$PID"
}

LETTERE=(a b c d e f g h i l m n o p q r s t u v z j k w x y)
ACCENTATE=(agrave egrave eacute igrave ograve ugrave)
ALT=(a b d e f g h i l m n o p r s t u v z)
FRECCE=(Up Down Left Right)

# One random key (never Escape, Enter, Space or Alt+C).
tasto_a_caso() {
    local r=$((RANDOM % 100))
    if ((r < 45)); then
        TASTO=${LETTERE[RANDOM % ${#LETTERE[@]}]}
    elif ((r < 53)); then
        TASTO=${ACCENTATE[RANDOM % ${#ACCENTATE[@]}]}
    elif ((r < 60)); then
        ((RANDOM % 4)) && TASTO=Tab || TASTO=shift+Tab
    elif ((r < 72)); then
        TASTO=${FRECCE[RANDOM % 4]}
    elif ((r < 80)); then
        ((RANDOM % 2)) && TASTO=Prior || TASTO=Next
    elif ((r < 93)); then
        TASTO=BackSpace
    else
        TASTO=alt+${ALT[RANDOM % ${#ALT[@]}]}
    fi
}

RANDOM=$SEME
avvia
INIZIO=$SECONDS
n=0
prossima_prova=250
while ((n < AZIONI && SECONDS - INIZIO < DURATA)); do
    controlla_processo
    chiudi_messaggi
    if ((n >= prossima_prova)); then
        risponde || fallisci "the window stopped answering (after $n actions)"
        chiudi_messaggi
        prossima_prova=$((prossima_prova + 250))
    fi
    RIPETUTI=0
    if ((RANDOM % 100 < 12)); then
        # Anywhere in the window but on "&Chiudi" (392, 288, 73 x 21 pixels).
        x=$((RANDOM % 496)) y=$((RANDOM % 315))
        while ((x >= 380 && y >= 278)); do x=$((RANDOM % 496)) y=$((RANDOM % 315)); done
        clic "$x" "$y"
        n=$((n + 1))
    else
        # A burst of one to six keys, as a person types.
        raffica=()
        for ((k = RANDOM % 6; k >= 0; k--)); do
            tasto_a_caso
            raffica+=("$TASTO")
        done
        tasti "${raffica[@]}"
        n=$((n + ${#raffica[@]}))
    fi
done
controlla_processo
chiudi_messaggi

# The normal end: "&Chiudi" (Alt+C should a drop-down list or the About
# window take the click), then the leak check at exit must pass.
clic 428 298
for _ in $(seq 12); do
    aspetta -t 5 -i 0.05 processo_finito "$PID" && break
    chiudi_messaggi
    tasti alt+c
done
processo_finito "$PID" || fallisci "the program did not end on \"&Chiudi\""
wait "$PID"
stato=$?
PID=
grep -q -E 'Sanitizer|runtime error' "$TMP/stderr.log" && fallisci "sanitizer report"
[ "$stato" -eq 0 ] || fallisci "the program ended with status $stato"

istantanea >"$TMP/dopo"
diff "$TMP/prima" "$TMP/dopo" >&2 || fallisci "the catalogue's folder changed"
echo "$n actions in $((SECONDS - INIZIO)) s, seed $SEME, $AVVII start(s): passed"
