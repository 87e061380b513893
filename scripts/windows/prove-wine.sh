#!/usr/bin/env bash
# The Windows program as a person meets it, under Wine on a virtual X server,
# driven with real key and mouse events (xdotool):
#   1. the console program from the zip checks a code, computes a list and
#      updates the user's catalogue into the Wine user's profile; the program
#      from the zip starts, a person is typed in, the code read back from the
#      window is the right one;
#   2. its two link labels hand their texts unchanged to ShellExecuteW (seen
#      in Wine's "exec" debug channel) and on to the desktop (stand-ins for
#      xdg-open and xdg-email record what arrives); when opening fails, in the
#      browser or in ShellExecuteW itself, nothing shows and the window goes
#      on working;
#   3. the installer runs silently, the installed program starts from
#      Program Files, the Start-menu entry and the entry in the list of
#      installed programs exist, and the uninstaller removes all of it.
#
# usage: prove-wine.sh <zip> <installer> <work folder>
#
# Checks read "<condition> && ok ... || ko ...": ok only prints, so ko runs
# exactly when the condition fails.
# shellcheck disable=SC2015
set -euo pipefail
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$RADICE/scripts/windows/wine-comune.sh"
# The window helpers: waiting for a window, typing a person in, reading a box.
source "$RADICE/scripts/finestra.sh"
ZIP=$(readlink -f "$1")
INSTALLER=$(readlink -f "$2")
LAVORO=$3
VERSIONE=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$RADICE/CMakeLists.txt" | head -n1)

# The person typed in and the code the program must show for her: Anna
# Bianchi, born on 2 March 1990 in Milano (F205). The date is typed the Italian
# way, day first, so a month-first reading would give another code.
COGNOME=bianchi NOME=anna DATA=02/03/1990 SESSO=f LUOGO=milano
CODICE_ATTESO=BNCNNA90C42F205F
SITO=www.sorvelo.example
POSTA="mailto:bertaldo@sorvelo.example?SUBJECT=Sorvelo - vers.$VERSIONE"

rm -rf "$LAVORO"
mkdir -p "$LAVORO"
LAVORO=$(readlink -f "$LAVORO")
TMP=$LAVORO/tmp
mkdir -p "$TMP"
PROGRAMMA_PID=
fine() {
    [ -n "$PROGRAMMA_PID" ] && kill "$PROGRAMMA_PID" 2>/dev/null || true
    ferma_wine
    ferma_xvfb
}
trap fine EXIT
avvia_xvfb "$TMP"
# Windows programs under Wine take their regional settings (here: the order of
# day and month in a date) from LC_ALL; LANG alone is not enough when the
# Linux locale is not installed.
wine() { LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8 command wine "$@"; }

falliti=0
ok() { echo "PASS: $*"; }
ko() { echo "FAIL: $*"; falliti=$((falliti + 1)); }

# Stand-ins for the desktop's browser and mail program, which Wine's
# winebrowser calls: they record their arguments, and fail as a browser that
# cannot open the page does while the file "$LAVORO/fallisci" exists (the
# program's environment is fixed when it starts, a file is not).
STANDIN=$LAVORO/standin
mkdir -p "$STANDIN"
for s in xdg-open xdg-email; do
    cat > "$STANDIN/$s" <<EOF
#!/bin/sh
printf '%s %s\n' "$s" "\$*" >> "$LAVORO/aperti.txt"
[ -e "$LAVORO/fallisci" ] && exit 3
exit 0
EOF
    chmod +x "$STANDIN/$s"
done
: > "$LAVORO/aperti.txt"
export PATH=$STANDIN:$PATH

# avvia <exe path (Windows or Unix)> <log> [arguments...]: starts the program
# under Wine, with the "exec" channel of Wine's debug output (ShellExecute) in
# the log.
avvia() {
    local exe=$1 log=$2
    shift 2
    WINEDEBUG=-all,trace+exec wine "$exe" "$@" >"$log" 2>&1 &
    PROGRAMMA_PID=$!
}

# Ends the program with Escape (it clicks Chiudi) and waits for Wine to return.
chiudi() {
    if ! esc_e_attendi "$1" "$PROGRAMMA_PID"; then
        ko "the program did not end on Escape"
        kill "$PROGRAMMA_PID" 2>/dev/null || true
    fi
    wait "$PROGRAMMA_PID" 2>/dev/null || true
    PROGRAMMA_PID=
}

# calcola_persona <window id> <which program>: types the person in and checks
# the code the window shows.
calcola_persona() {
    local codice
    scrivi_persona "$1" "$COGNOME" "$NOME" "$DATA" "$SESSO" "$LUOGO"
    codice=$(leggi_codice "$1") || true
    [ "$codice" = "$CODICE_ATTESO" ] && ok "$2: typed person gives $codice" ||
        ko "$2: code '$codice', expected $CODICE_ATTESO"
}

nessun_avviso() {
    [ "$(conta_finestre "$FINESTRA_MESSAGGIO")" -eq 0 ]
}

echo "-- The program from the zip"
prepara_prefisso "$LAVORO/prefisso-zip"
# Wine's winebrowser takes the programs it hands web and mail addresses to
# from these two lists, tried in order; named by their full path, the
# stand-ins are all it tries, whatever else this machine has installed.
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$STANDIN/xdg-open" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Mailers /d "$STANDIN/xdg-email" /f >/dev/null 2>&1
unzip -q "$ZIP" -d "$LAVORO/zip"
EXE=$(find "$LAVORO/zip" -name sorvelo.exe | head -n1)
[ -f "$(dirname "$EXE")/Comuni.mdb" ] && ok "Comuni.mdb beside sorvelo.exe in the zip" ||
    ko "no Comuni.mdb beside sorvelo.exe in the zip"

# risorse <exe>: the icon group (type 14) and the version resource (type 16)
# are in the file, and the version read back is the project's.
risorse() {
    local nome elenco versione
    nome=$(basename "$1")
    elenco=$(wrestool -l "$1" 2>&1) || true
    grep -q -- '--type=14 ' <<<"$elenco" && ok "$nome has an icon" || ko "$nome: no icon group"
    grep -q -- '--type=16 ' <<<"$elenco" && ok "$nome has a version resource" ||
        ko "$nome: no version resource"
    # The resource as it is in the file: its strings are UTF-16, each ended by
    # a zero, the key "FileVersion" then, after a zero of padding or none, its
    # value (the lengths before each key read as stray characters).
    versione=$(wrestool -x --raw --type=16 "$1" 2>/dev/null | iconv -c -f UTF-16LE -t UTF-8 |
        tr '\0' '\n' | grep -a -A2 'FileVersion$' | sed -n '2,3p' | grep -a -m1 .) || true
    [ "$versione" = "$VERSIONE" ] && ok "$nome: version $versione, the project's" ||
        ko "$nome: version '$versione', expected $VERSIONE"
}
risorse "$EXE"
CF=$(dirname "$EXE")/sorvelo-cf.exe
risorse "$CF"

echo "-- The console program from the zip"
# A code checked, and a small list computed and written to a file.
verifica=$(wine "$CF" verifica "$CODICE_ATTESO" 2>/dev/null | tr -d '\r') || true
case $verifica in
    "$CODICE_ATTESO"$'\t'valido$'\t'*) ok "sorvelo-cf.exe verifica: $CODICE_ATTESO is valid" ;;
    *) ko "sorvelo-cf.exe verifica: '$verifica'" ;;
esac
# On a console (a terminal, as script(1) gives it), the text the console
# shows: "Cantù" as written, whatever the console's code page.
console=$(LC_ALL=C.UTF-8 script -qc "wine '$CF' verifica RSSMRA85C52B639H" /dev/null 2>/dev/null |
    sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r') || true
case $console in
    *"B639 "*"Cantù"*) ok "sorvelo-cf.exe on a console shows 'Cantù'" ;;
    *) ko "sorvelo-cf.exe on a console shows: '$console'" ;;
esac
printf 'cognome;nome;data_nascita;sesso;luogo\r\n%s\r\n%s\r\n' 'Bianchi;Anna;02/03/1990;F;Milano' \
    'Verdi;Anna;02/03/1990;F;Milano' > "$LAVORO/persone.csv"
if wine "$CF" elenco --output "$(percorso_windows "$LAVORO")\\codici.csv" \
    "$(percorso_windows "$LAVORO/persone.csv")" >"$LAVORO/elenco.log" 2>&1; then
    ok "sorvelo-cf.exe elenco exits with 0"
else
    ko "sorvelo-cf.exe elenco failed: $(tr -d '\r' < "$LAVORO/elenco.log")"
fi
codici=$(cut -d';' -f6 "$LAVORO/codici.csv" 2>/dev/null | tr -d '\r' | tr '\n' ' ') || true
[ "$codici" = "codice_fiscale $CODICE_ATTESO VRDNNA90C42F205V " ] &&
    ok "sorvelo-cf.exe elenco wrote both codes" || ko "sorvelo-cf.exe elenco wrote: '$codici'"

echo "-- The user's update of the catalogue"
# Written by sorvelo-cf.exe from the archive into the Wine user's profile,
# then the catalogue in use; taken away again before the window starts.
if wine "$CF" catalogo aggiorna "$(percorso_windows "$RADICE/data/ANPR_archivio_comuni.csv")" \
    >"$LAVORO/aggiorna.log" 2>&1; then
    ok "sorvelo-cf.exe catalogo aggiorna exits with 0"
else
    ko "sorvelo-cf.exe catalogo aggiorna failed: $(tr -d '\r' < "$LAVORO/aggiorna.log")"
fi
aggiornamento=$(find "$WINEPREFIX/drive_c/users" -ipath '*/AppData/Roaming/Sorvelo/Comuni.mdb' |
    head -n1)
[ -n "$aggiornamento" ] && ok "the update is in the user's profile: ${aggiornamento#"$WINEPREFIX"/}" ||
    ko "no update under $WINEPREFIX/drive_c/users/*/AppData/Roaming/Sorvelo"
origine=$(wine "$CF" catalogo 2>/dev/null | tr -d '\r' | grep '^Origine:') || true
[ "$origine" = "Origine: aggiornamento dell'utente" ] && ok "sorvelo-cf.exe uses the update" ||
    ko "sorvelo-cf.exe catalogo says '$origine'"
wine "$CF" catalogo ripristina >/dev/null 2>&1 && [ ! -e "${aggiornamento:-/nessuno}" ] &&
    ok "sorvelo-cf.exe catalogo ripristina takes it away" || ko "the update is still there"

avvia "$EXE" "$LAVORO/zip.log"
if ID=$(aspetta_finestra -t 120 --name "$FINESTRA_PRINCIPALE"); then
    ok "sorvelo.exe from the zip shows its window"
    calcola_persona "$ID" "the zip's program"

    echo "-- Link labels"
    clic_casella "$ID" 850 815   # lblIndirizzo, the mail
    sleep 3
    clic_casella "$ID" 1400 1100 # lblSito
    sleep 4
    grep -qF "file=L\"$POSTA\"" "$LAVORO/zip.log" && ok "mail label hands '$POSTA' to ShellExecuteW" ||
        ko "mail label: no ShellExecuteW of '$POSTA'"
    grep -qF "file=L\"$SITO\"" "$LAVORO/zip.log" && ok "site label hands '$SITO' to ShellExecuteW" ||
        ko "site label: no ShellExecuteW of '$SITO'"
    grep -q "^xdg-email mailto:bertaldo@sorvelo.example" "$LAVORO/aperti.txt" &&
        ok "the mail program is asked for the mail text" || ko "the mail program was not asked"
    grep -q "^xdg-open http://$SITO" "$LAVORO/aperti.txt" &&
        ok "the browser is asked for the site" || ko "the browser was not asked"
    echo "   recorded by the stand-ins:"; sed 's/^/     /' "$LAVORO/aperti.txt"

    echo "-- Opening fails"
    # clic_entrambi <what fails>: clicks both labels; each must call
    # ShellExecuteW once more, and the program must go on as if nothing
    # happened: running, no message box.
    clic_entrambi() {
        local sito_prima posta_prima
        sito_prima=$(grep -cF "file=L\"$SITO\"" "$LAVORO/zip.log" || true)
        posta_prima=$(grep -cF "file=L\"$POSTA\"" "$LAVORO/zip.log" || true)
        clic_casella "$ID" 1400 1100
        sleep 3
        clic_casella "$ID" 850 815
        sleep 3
        [ "$(grep -cF "file=L\"$SITO\"" "$LAVORO/zip.log")" -gt "$sito_prima" ] &&
        [ "$(grep -cF "file=L\"$POSTA\"" "$LAVORO/zip.log")" -gt "$posta_prima" ] &&
            ok "$1: both labels call ShellExecuteW again" ||
            ko "$1: a label did not call ShellExecuteW again"
        kill -0 "$PROGRAMMA_PID" 2>/dev/null && ok "$1: the program is still running" ||
            ko "$1: the program ended"
        nessun_avviso && ok "$1: no message box" || ko "$1: a message box appeared"
    }
    # The browser and the mail program fail.
    : > "$LAVORO/fallisci"
    righe_prima=$(wc -l < "$LAVORO/aperti.txt")
    clic_entrambi "browser and mail program fail"
    [ "$(wc -l < "$LAVORO/aperti.txt")" -eq $((righe_prima + 2)) ] &&
        ok "browser and mail program fail: both were asked" || ko "browser and mail program fail: not both asked"
    rm -f "$LAVORO/fallisci"
    # ShellExecuteW itself fails: the web and mail handlers point to a program
    # that does not exist.
    for protocollo in http mailto; do
        wine reg add "HKCR\\$protocollo\\shell\\open\\command" /ve /d 'C:\assente\assente.exe "%1"' /f >/dev/null 2>&1
    done
    righe_prima=$(wc -l < "$LAVORO/aperti.txt")
    clic_entrambi "no handler"
    [ "$(wc -l < "$LAVORO/aperti.txt")" -eq "$righe_prima" ] &&
        ok "no handler: nothing reached the desktop" || ko "no handler: something reached the desktop"
    # The window still works: another surname, another code.
    clic_casella "$ID" "${CASELLA_COGNOME[@]}"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 60 verdi
    xdotool key alt+e
    sleep 1
    codice=$(leggi_codice "$ID") || true
    [ "$codice" = VRDNNA90C42F205V ] && ok "the window computes again after the failures" ||
        ko "after the failures: code '$codice', expected VRDNNA90C42F205V"
    chiudi "$ID"
else
    ko "sorvelo.exe from the zip shows no window"; sed 's/^/    /' "$LAVORO/zip.log" | grep -v trace: | tail -20
fi

echo "-- The list window on a workbook, computed and saved twice"
# sorvelo.exe --elenco on tests/app/elenco.xlsx (the list as LibreOffice Calc
# saves it, with rows whose date or place is wrong): Alt+E computes, Alt+S
# opens the dialog to save, Enter takes the name it proposes, beside the list;
# twice in the same window, then Escape must end the program. Each saved
# workbook must hold the sheet that sorvelo-cf.exe elenco --output writes of
# the same list.
LISTA=$LAVORO/lista
SALVATO=$LISTA/elenco-codici.xlsx
mkdir -p "$LISTA"
cp "$RADICE/tests/app/elenco.xlsx" "$LISTA/elenco.xlsx"
cp "$RADICE/tests/app/elenco.xlsx" "$LAVORO/elenco-cf.xlsx"
wine "$CF" elenco --output "$(percorso_windows "$LAVORO")\\atteso.xlsx" \
    "$(percorso_windows "$LAVORO/elenco-cf.xlsx")" >"$LAVORO/elenco-cf.log" 2>&1 || true
# foglio <workbook>: its sheet's XML.
foglio() { unzip -p "$1" xl/worksheets/sheet1.xml 2>/dev/null; }
# riga_foglio <workbook> <row>: the texts and values of a row of its sheet,
# joined by semicolons.
riga_foglio() {
    foglio "$1" | sed 's/<row /\n<row /g' | grep "^<row r=\"$2\"" |
        sed 's/<\/c>/;/g; s/<[^>]*>//g; s/;$//'
}
ATTESO=$(foglio "$LAVORO/atteso.xlsx")
[ -n "$ATTESO" ] && ok "sorvelo-cf.exe elenco writes the workbook" ||
    ko "sorvelo-cf.exe elenco wrote no workbook: $(tr -d '\r' < "$LAVORO/elenco-cf.log")"
# risultato_scritto: whether the run has written its result, now: the window
# writes it into a temporary file beside the list (".elenco-codici-*"), whole
# at the run's end, and enables "Salva" a moment later.
risultato_scritto() {
    find "$LISTA" -maxdepth 1 -name '.elenco-codici-*' -size +0 | grep -q .
}
# dialogo_salva: prints the id of the dialog "Salva il risultato" when it is
# shown; otherwise presses Alt+S in the list window, which opens the dialog
# once "Salva" is enabled (before, the key does nothing), and fails, for
# aspetta to look again.
dialogo_salva() {
    finestra_visibile --name '^Salva il risultato$' && return 0
    xdotool windowfocus --sync "$ELENCO" key alt+s >/dev/null 2>&1
    return 1
}
avvia "$EXE" "$LAVORO/elenco.log" --elenco "$(percorso_windows "$LISTA/elenco.xlsx")"
if ELENCO=$(aspetta_finestra -t 120 -p "$PROGRAMMA_PID" --name '^Elenco di persone$'); then
    ok "sorvelo.exe --elenco shows the list window"
    for giro in 1 2; do
        xdotool windowfocus --sync "$ELENCO" key alt+e
        if ! aspetta -t 60 -p "$PROGRAMMA_PID" -i 0.2 risultato_scritto; then
            ko "run $giro: no result written beside the list"
            break
        fi
        if ! DIALOGO=$(aspetta -t 30 -p "$PROGRAMMA_PID" -i 1 dialogo_salva); then
            ko "run $giro: no dialog 'Salva il risultato' after Alt+S"
            break
        fi
        # The dialog proposes the name beside the list: Enter takes it.
        xdotool windowfocus --sync "$DIALOGO" key Return
        if aspetta -t 30 -p "$PROGRAMMA_PID" test -s "$SALVATO" &&
            aspetta -t 30 finestra_chiusa "$DIALOGO"; then
            ok "run $giro: saved as $(basename "$SALVATO")"
        else
            ko "run $giro: not saved ($(find "$LISTA" -mindepth 1 -printf '%f ')))"
            break
        fi
        [ "$(foglio "$SALVATO")" = "$ATTESO" ] &&
            ok "run $giro: the sheet sorvelo-cf.exe elenco writes" ||
            ko "run $giro: the sheet is not the one sorvelo-cf.exe elenco writes"
        riga=$(riga_foglio "$SALVATO" 2)
        [[ $riga == "Rossi;Mario;"*";M;Roma;RSSMRA85C12H501J" ]] &&
            ok "run $giro: Rossi Mario's code" || ko "run $giro: Rossi Mario's row: '$riga'"
        # Put aside, so that the next Save writes a new file and asks nothing.
        mv "$SALVATO" "$LISTA/giro$giro.xlsx"
    done
    chiudi "$ELENCO"
else
    ko "sorvelo.exe --elenco shows no list window"; tail -20 "$LAVORO/elenco.log"
fi
ferma_wine

echo "-- The installer"
prepara_prefisso "$LAVORO/prefisso-installer"
C=$WINEPREFIX/drive_c
INSTALLATO="$C/Program Files/Sorvelo"
MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Sorvelo/Sorvelo.lnk"
CHIAVE='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvelo'
wine "$INSTALLER" /S >"$LAVORO/installer.log" 2>&1 && ok "silent install exits with 0" ||
    ko "silent install failed"
wineserver -w
[ -f "$INSTALLATO/sorvelo.exe" ] && [ -f "$INSTALLATO/Comuni.mdb" ] &&
    ok "installed under Program Files" || ko "nothing under Program Files"
n_zip=$(unzip -Z1 "$ZIP" | grep -vc '/$')
n_installati=$(find "$INSTALLATO" -type f ! -name uninstall.exe | wc -l)
[ "$n_zip" -eq "$n_installati" ] && ok "the installer put the zip's $n_zip files" ||
    ko "installed $n_installati files, the zip holds $n_zip"
[ -f "$MENU" ] && ok "Start-menu entry" || ko "no Start-menu entry"
if wine reg query "$CHIAVE" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe'; then
    ok "entry in the list of installed programs"
else
    ko "no entry in the list of installed programs"
fi

avvia 'C:\Program Files\Sorvelo\sorvelo.exe' "$LAVORO/installato.log"
if ID=$(aspetta_finestra -t 120 --name "$FINESTRA_PRINCIPALE"); then
    ok "the installed program starts"
    calcola_persona "$ID" "the installed program"
    chiudi "$ID"
else
    ko "the installed program shows no window"
fi

wine 'C:\Program Files\Sorvelo\uninstall.exe' /S >"$LAVORO/uninstaller.log" 2>&1 ||
    ko "silent uninstall failed"
# The uninstaller copies itself elsewhere and works from there: wait for it.
wineserver -w
for _ in $(seq 300); do
    [ -e "$INSTALLATO" ] || break
    sleep 0.1
done
if [ -e "$INSTALLATO" ]; then
    ko "left behind in Program Files: $(cd "$INSTALLATO" && find . | tr '\n' ' ')"
else
    ok "the uninstaller removed the program folder"
fi
[ -e "$MENU" ] || [ -e "$(dirname "$MENU")" ] && ko "the Start-menu entry is still there" ||
    ok "the Start-menu entry is gone"
wine reg query "$CHIAVE" >/dev/null 2>&1 && ko "the uninstall entry is still there" ||
    ok "the uninstall entry is gone"

echo "-- $falliti failed"
[ "$falliti" -eq 0 ]
