#!/usr/bin/env bash
# digitare_come_le_persone.sh <program>
#
# Persons typed into the real window as people type them, on a virtual X
# server of its own with an English language setting: names of places with a
# capital first letter (xdotool presses Shift around the letter, as a
# keyboard does), without their accents, and dates written day first. Each
# person is typed into a freshly started program, whose code is read back
# through the clipboard and compared with the expected one.
set -euo pipefail
programma=$1

# The private X server and the window helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/finestra.sh"
tmp=$(mktemp -d)
pid=
# shellcheck disable=SC2317 # called by the trap
pulisci() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    ferma_xvfb
    rm -rf "$tmp"
}
trap pulisci EXIT

avvia_xvfb "$tmp" 1024x768x24
unset QT_QPA_PLATFORM LANGUAGE
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8

# surname, name, date, sex, place as typed, expected code
persone=(
    "Rossi|Mario|12/03/1985|M|Roma|RSSMRA85C12H501J"
    "Bianchi|Anna|25/03/1985|F|Cantu|BNCNNA85C65B639J"
    "Verdi|Luca|01/07/1970|M|Citta di Castello|VRDLCU70L01C745X"
)

errori=0
for persona in "${persone[@]}"; do
    IFS='|' read -r cognome nome data sesso luogo atteso <<<"$persona"
    "$programma" &
    pid=$!
    if ! finestra=$(aspetta_finestra -p "$pid" --pid "$pid" --name "$FINESTRA_PRINCIPALE"); then
        echo "No window shown"
        exit 1
    fi
    scrivi_persona "$finestra" "$cognome" "$nome" "$data" "$sesso" "$luogo"
    if ! aspetta_risposta "$finestra"; then
        echo "$cognome $nome, born in $luogo on $data: no code and no message 30 seconds after Alt+E"
        errori=$((errori + 1))
    fi
    if messaggio=$(finestra_visibile --name "$FINESTRA_MESSAGGIO"); then
        echo "$cognome $nome, born in $luogo on $data: a message came up"
        errori=$((errori + 1))
        xdotool key Return
        if ! aspetta -t 10 finestra_chiusa "$messaggio"; then
            echo "The message is still up 10 seconds after Enter"
            exit 1
        fi
    fi
    codice=$(leggi_codice "$finestra" || true)
    if [ "$codice" = "$atteso" ]; then
        echo "$cognome $nome, born in $luogo on $data: $codice"
    else
        echo "$cognome $nome, born in $luogo on $data: got '$codice', expected $atteso"
        errori=$((errori + 1))
    fi
    if ! esc_e_attendi -r 1 "$finestra" "$pid"; then
        echo "Still running 30 seconds after Escape"
        exit 1
    fi
    wait "$pid" || true
    pid=
done
exit $((errori > 0))
