#!/usr/bin/env bash
# elenco_sotto_xvfb.sh <program> <sorvelo-cf> <list>
#
# "sorvelo --elenco LIST" on a virtual X server of its own, driven with real
# key events: the list window opens alone with the list (a CSV or a workbook,
# copied into a folder of the script's own); Alt+E computes it; once the
# summary of the run is shown, Alt+S opens the dialog to save the result, and
# Enter takes the name it proposes, beside the list; Escape ends the program
# with status 0. The saved file must be what "sorvelo-cf elenco --output"
# writes of the same list (a workbook compared as LibreOffice Calc reads it,
# converted to CSV), with Rossi Mario's known code, and the list must be as
# it was.
set -euo pipefail
programma=$1
cf=$2
elenco=$3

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

fallisci() {
    echo "FAIL: $*" >&2
    exit 1
}

# The list window's summary, top left corner in twips.
RIEPILOGO=(240 5340)

# riepilogo_mostrato: whether the window shows the summary of a run, now: a
# triple click on its first line selects it (the label takes no focus), and X
# puts the selection in the primary selection, emptied before. The window
# fills the summary in the same step that enables "Salva", once the run has
# ended; before, the label is empty and nothing is selected.
# shellcheck disable=SC2317 # called through aspetta
riepilogo_mostrato() {
    local x=$((RIEPILOGO[0] / 15 + 4)) y=$((RIEPILOGO[1] / 15 + 4))
    svuota_selezione primary
    xdotool mousemove --window "$finestra" "$x" "$y" click --repeat 3 --delay 80 1
    [[ $(leggi_selezione primary) == "Righe lette: "* ]]
}

# in_csv <file> <folder>: the file as CSV in the folder, as LibreOffice Calc
# reads it (a workbook) or as it is (a CSV); prints its path.
in_csv() {
    if [ "$(head -c 2 "$1")" != PK ]; then
        echo "$1"
        return
    fi
    mkdir -p "$2"
    LC_ALL=it_IT.UTF-8 soffice "-env:UserInstallation=file://$tmp/profilo-$(basename "$2")" --headless \
        --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true' \
        --outdir "$2" "$1" >/dev/null 2>&1 || true
    local csv
    csv=$2/$(basename "${1%.*}").csv
    # soffice ends with status 0 even when it could not read the file.
    [ -s "$csv" ] || fallisci "LibreOffice Calc could not read $(basename "$1")"
    echo "$csv"
}

estensione=${elenco##*.}
mkdir "$tmp/lista" "$tmp/cf"
cp "$elenco" "$tmp/lista/elenco.$estensione"
cp "$elenco" "$tmp/originale.$estensione"
cp "$elenco" "$tmp/cf/elenco.$estensione"
salvato=$tmp/lista/elenco-codici.$estensione
# What the console program makes of the same list, the same day.
"$cf" elenco --output "$tmp/cf/atteso.$estensione" "$tmp/cf/elenco.$estensione" 2>/dev/null ||
    [ -s "$tmp/cf/atteso.$estensione" ] || fallisci "sorvelo-cf elenco wrote nothing"

avvia_xvfb "$tmp" 1280x1024x24
unset QT_QPA_PLATFORM

"$programma" --elenco "$tmp/lista/elenco.$estensione" &
pid=$!

# --all: xdotool search matches a window meeting any one criterion unless told
# otherwise, and any window of the program would do.
finestra=$(aspetta_finestra -p "$pid" --all --pid "$pid" --name '^Elenco di persone$') ||
    fallisci "no window titled 'Elenco di persone'"
finestre=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
[ "$finestre" -eq 1 ] || fallisci "$finestre windows shown, expected the list window alone"

xdotool windowfocus --sync "$finestra" key alt+e
aspetta -t 60 -p "$pid" -i 0.2 riepilogo_mostrato ||
    fallisci "no summary shown after Alt+E (primary selection: '$(leggi_selezione primary || true)')"
echo "computed: $(leggi_selezione primary)"

# "Salva" is enabled now: one Alt+S opens its dialog, whose own Save button
# has the same access key, so the key is not sent again.
xdotool windowfocus --sync "$finestra" key alt+s
dialogo=$(aspetta_finestra -t 30 -p "$pid" --all --pid "$pid" --name '^Salva il risultato$') ||
    fallisci "no dialog 'Salva il risultato' after Alt+S"
xdotool windowfocus --sync "$dialogo" key Return

aspetta -t 30 -p "$pid" test -s "$salvato" ||
    fallisci "nothing saved as $(basename "$salvato"): $(ls -A "$tmp/lista")"
aspetta -t 30 -p "$pid" finestra_chiusa "$dialogo" || fallisci "the dialog is still shown after saving"

cmp -s "$tmp/lista/elenco.$estensione" "$tmp/originale.$estensione" || fallisci "the list itself was changed"
scritto=$(in_csv "$salvato" "$tmp/salvato")
atteso=$(in_csv "$tmp/cf/atteso.$estensione" "$tmp/atteso")
cmp -s "$scritto" "$atteso" ||
    fallisci "saved unlike sorvelo-cf elenco: $(diff <(od -c "$atteso") <(od -c "$scritto") | head -20)"
# The engine's own result known right, not only alike: the columns added,
# and Rossi Mario's code.
head -n 1 "$scritto" | grep -aq ';codice_fiscale;esito'$'\r''\?$' ||
    fallisci "header: $(head -n 1 "$scritto" | od -c | head -5)"
grep -aq '^Rossi;Mario;12/03/1985;M;Roma;RSSMRA85C12H501J;'$'\r''\?$' "$scritto" ||
    fallisci "Rossi Mario's row: $(grep -a '^Rossi' "$scritto" | od -c | head -5)"
echo "list computed and saved beside it, as sorvelo-cf elenco writes it"

esc_e_attendi "$finestra" "$pid" || fallisci "still running 30 seconds after Escape"
stato=0
wait "$pid" || stato=$?
pid=
echo "The program ended with status $stato"
exit "$stato"
