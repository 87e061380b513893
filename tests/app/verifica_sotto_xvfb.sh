#!/usr/bin/env bash
# verifica_sotto_xvfb.sh <program>
#
# "sorvelo --verifica" on a virtual X server of its own, driven with real key
# events: the verification window opens alone; an omocode pasted in lower case
# and in groups is valid, and the copy button (Alt+P) puts its normal form on
# the clipboard; a code with a wrong check letter is refused with the reason,
# and leaves nothing to copy; Escape ends the program with status 0. The
# verdicts are read back as a person copies them: selected with the mouse.
set -euo pipefail
programma=$1

# The private X server and the window helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/finestra.sh"
tmp=$(mktemp -d)
pid=
pid_appunti=
# shellcheck disable=SC2317 # called by the trap
pulisci() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    if [ -n "$pid_appunti" ]; then kill "$pid_appunti" 2>/dev/null || true; fi
    ferma_xvfb
    rm -rf "$tmp"
}
trap pulisci EXIT

fallisci() {
    echo "FAIL: $*" >&2
    exit 1
}

# The verification window's code box and verdict, top left corners in twips.
CASELLA_VERIFICA=(1870 1320)
ESITO_VERIFICA=(1870 1800)

# Puts a text on the clipboard, served by an xclip of our own until another
# client takes the clipboard or the script ends.
appunti() {
    # The xclip before ends by itself when the program takes the clipboard.
    [ -n "$pid_appunti" ] && { kill "$pid_appunti" 2>/dev/null || true; }
    printf '%s' "$1" >"$tmp/appunti"
    xclip -quiet -selection clipboard -i "$tmp/appunti" >/dev/null 2>&1 &
    pid_appunti=$!
    attendi_appunti "$1"
}

# Waits until the clipboard holds the text.
attendi_appunti() {
    aspetta -t 5 -i 0.05 selezione_contiene clipboard "$1" ||
        fallisci "the clipboard holds '$(leggi_selezione clipboard)', not '$1'"
}

# Whether the clipboard holds another text than the given one, now.
# shellcheck disable=SC2317 # called through aspetta
appunti_cambiati() {
    ! selezione_contiene clipboard "$1"
}

# tasti_gestiti <text of the code box>: shows that the program has handled
# the keys sent before: a click in the code box and Ctrl+A, which it takes
# after them, select the box's text, and X puts the selection in the primary
# selection, emptied before. Fails when it is not there within ten seconds.
tasti_gestiti() {
    svuota_selezione primary
    clic_casella "$finestra" "${CASELLA_VERIFICA[@]}"
    xdotool windowfocus --sync "$finestra" key ctrl+a
    aspetta -t 10 -i 0.05 selezione_contiene primary "$1"
}

# Pastes the clipboard over the box's text: a click in the box first, since a
# click on the verdict takes the focus. The program fetches the clipboard's
# text while it handles Ctrl+V, before any event that comes after the key.
incolla() {
    clic_casella "$finestra" "${CASELLA_VERIFICA[@]}"
    xdotool windowfocus --sync "$finestra" key ctrl+a ctrl+v
}

# verdetto <expected>: the verdict, read as a person copies it: a triple
# click on it selects it whole, and X puts the selection in the primary
# selection, emptied before. The double click on the way selects one word,
# so the primary selection is read until it holds the expected verdict, for
# ten seconds at most; prints what it holds then.
verdetto() {
    local x=$((ESITO_VERIFICA[0] / 15 + 4)) y=$((ESITO_VERIFICA[1] / 15 + 4))
    svuota_selezione primary
    xdotool mousemove --window "$finestra" "$x" "$y" click --repeat 3 --delay 80 1
    aspetta -t 10 -i 0.05 selezione_contiene primary "$1" || true
    leggi_selezione primary || true
}

avvia_xvfb "$tmp" 1024x768x24
unset QT_QPA_PLATFORM

"$programma" --verifica &
pid=$!

finestra=$(aspetta_finestra -p "$pid" --pid "$pid" --name '^Verifica codice fiscale$') ||
    fallisci "no window titled 'Verifica codice fiscale'"
# The verification window alone: no main window, no message.
finestre=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
[ "$finestre" -eq 1 ] || fallisci "$finestre windows shown, expected the verification window alone"
[ "$(conta_finestre "$FINESTRA_PRINCIPALE")" -eq 0 ] || fallisci "the main window is shown"

appunti "rssmra 85t10 a56n h"
incolla
testo=$(verdetto "Codice valido")
[ "$testo" = "Codice valido" ] || fallisci "verdict '$testo', expected 'Codice valido'"
xdotool windowfocus --sync "$finestra" key alt+p
attendi_appunti RSSMRA85T10A562S
echo "omocode pasted: $testo, normal form copied"

# A wrong check letter: the verdict says so, and the copy button does nothing.
appunti "rssmra85t10a562k"
incolla
atteso="Codice non valido: carattere di controllo errato (atteso S)"
testo=$(verdetto "$atteso")
[ "$testo" = "$atteso" ] || fallisci "verdict '$testo', expected '$atteso'"
appunti "nulla"
xdotool windowfocus --sync "$finestra" key alt+p
# The access key clicks a button a moment after the key (a tenth of a second
# in Qt), and a click would replace the clipboard then: once the program has
# handled the key, the clipboard must keep its text for ten times that delay.
tasti_gestiti rssmra85t10a562k ||
    fallisci "a click in the code box and Ctrl+A after Alt+P did not select its text"
if aspetta -t 1 -i 0.05 appunti_cambiati nulla; then
    fallisci "Alt+P put '$(leggi_selezione clipboard)' on the clipboard"
fi
attendi_appunti nulla
echo "wrong check letter: $testo, nothing copied"

esc_e_attendi "$finestra" "$pid" || fallisci "still running 30 seconds after Escape"
stato=0
wait "$pid" || stato=$?
pid=
echo "The program ended with status $stato"
exit "$stato"
