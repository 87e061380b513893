#!/usr/bin/env bash
# Checks of the Debian package as a user gets it:
#
#     prova_pacchetto.sh <check> <sorvelo_..._amd64.deb>
#
#   metadati        the menu entry, the AppStream metadata and the installed layout
#   lintian         lintian: no error, and no warning beyond those listed below
#   installato      the installed program, started from usr/bin as a user who
#                   cannot write the catalogue, completes a place and computes
#                   a code; the installed sorvelo-cf updates the user's
#                   catalogue from the archive; the shipped catalogue is left
#                   byte for byte as it was
#   senza_catalogo  with the catalogue missing from the installed folder, the
#                   open failure is shown once and the window stays usable
#
# The package is unpacked with dpkg-deb -x into a temporary root. The window is
# driven with real key events under a private Xvfb, as the user "nobody".
set -euo pipefail
# The private X server and the window helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/finestra.sh"

prova=$1
deb=$2
[ -f "$deb" ] || { echo "no package: $deb" >&2; exit 1; }

radice=$(mktemp -d /tmp/sorvelo-pacchetto.XXXXXX)
pid_programma=
# shellcheck disable=SC2317 # called by the trap
pulisci() {
    if [ -n "$pid_programma" ]; then kill "$pid_programma" 2>/dev/null || true; fi
    ferma_xvfb
    rm -rf "$radice"
}
trap pulisci EXIT

fallisci() {
    echo "FAIL: $*" >&2
    exit 1
}

# The installed tree: root-owned, readable by all, writable by root only.
installa() {
    dpkg-deb -x "$deb" "$radice/root"
    chmod 755 "$radice" "$radice/root"
    installato=$radice/root
}

metadati() {
    installa
    local desktop=$installato/usr/share/applications/example.sorvelo.Sorvelo.desktop
    local metainfo=$installato/usr/share/metainfo/example.sorvelo.Sorvelo.metainfo.xml
    local uscita

    # desktop-file-validate prints every error, warning and hint; none is allowed.
    uscita=$(desktop-file-validate "$desktop" 2>&1) || fallisci "desktop-file-validate: $uscita"
    [ -z "$uscita" ] || fallisci "desktop-file-validate: $uscita"

    # The metadata alone, then with the desktop entry and the icons it names.
    uscita=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
        fallisci "appstreamcli validate: $uscita"
    echo "$uscita"
    ! grep -E '^[[:space:]]*[EW]:' <<<"$uscita" || fallisci "appstreamcli validate reports errors or warnings"
    uscita=$(appstreamcli validate-tree --no-net --no-color "$installato" 2>&1) ||
        fallisci "appstreamcli validate-tree: $uscita"
    echo "$uscita"
    ! grep -E '^[[:space:]]*[EW]:' <<<"$uscita" || fallisci "appstreamcli validate-tree reports errors or warnings"

    # /usr/bin/sorvelo is a relative link to the program, which has its
    # catalogue beside it.
    local collegamento
    collegamento=$(readlink "$installato/usr/bin/sorvelo") || fallisci "usr/bin/sorvelo is not a symbolic link"
    [ "$collegamento" = ../lib/sorvelo/sorvelo ] || fallisci "usr/bin/sorvelo points to $collegamento"
    [ -x "$installato/usr/lib/sorvelo/sorvelo" ] || fallisci "usr/lib/sorvelo/sorvelo is not an executable"
    [ -f "$installato/usr/lib/sorvelo/Comuni.mdb" ] || fallisci "usr/lib/sorvelo/Comuni.mdb is missing"
    # The console program beside it, with its manual page; from usr/bin it
    # finds the same catalogue.
    collegamento=$(readlink "$installato/usr/bin/sorvelo-cf") || fallisci "usr/bin/sorvelo-cf is not a symbolic link"
    [ "$collegamento" = ../lib/sorvelo/sorvelo-cf ] || fallisci "usr/bin/sorvelo-cf points to $collegamento"
    [ -f "$installato/usr/share/man/man1/sorvelo-cf.1.gz" ] || fallisci "no manual page sorvelo-cf(1)"
    uscita=$("$installato/usr/bin/sorvelo-cf" verifica RSSMRA85C12H501J 2>&1) ||
        fallisci "sorvelo-cf verifica: $uscita"
    [ "$uscita" = "$(printf 'RSSMRA85C12H501J\tvalido\tRSSMRA85C12H501J\tM\t1985-03-12\tH501\tRoma\tRM')" ] ||
        fallisci "sorvelo-cf verifica printed: $uscita"
    local n
    for n in 16 22 24 32 48 64 128 256; do
        file "$installato/usr/share/icons/hicolor/${n}x${n}/apps/example.sorvelo.Sorvelo.png" |
            grep -q "PNG image data, $n x $n," || fallisci "no $n x $n icon"
    done
    echo "metadata and layout: OK"
}

# Warnings lintian may still give, each with its reason; any other warning,
# and every error, fails the check.
# None today.
AVVISI_ACCETTATI=(
)

lintian_() {
    local uscita
    uscita=$(lintian --no-cfg --display-level '>=warning' --tag-display-limit 0 "$deb" 2>&1) || true
    echo "$uscita"
    ! grep -E '^E:' <<<"$uscita" || fallisci "lintian reports errors"
    local riga etichetta
    while IFS= read -r riga; do
        [[ $riga == W:* ]] || continue
        etichetta=$(awk '{print $3}' <<<"$riga")
        [[ " ${AVVISI_ACCETTATI[*]} " == *" $etichetta "* ]] || fallisci "lintian warning not accepted: $riga"
    done <<<"$uscita"
    echo "lintian: OK"
}

# Starting the program as another user needs root: otherwise the check is
# skipped (status 77, which CTest shows as skipped).
richiedi_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: the installed program is started as nobody, which needs root"
        exit 77
    fi
}

# A private X server.
avvia_display() {
    avvia_xvfb "$radice" || fallisci "Xvfb did not start"
}

# Starts the installed program from usr/bin as "nobody", with a home and a
# runtime folder of its own.
avvia_programma() {
    local casa=$radice/casa
    mkdir -m 700 "$casa"
    chown nobody:nogroup "$casa"
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i DISPLAY="$DISPLAY" HOME="$casa" XDG_RUNTIME_DIR="$casa" PATH=/usr/bin:/bin \
        LANG=C.UTF-8 "$installato/usr/bin/sorvelo" >"$radice/programma.log" 2>&1 &
    pid_programma=$!
}

# Runs a command as "nobody", with the home avvia_programma made.
come_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME="$radice/casa" XDG_RUNTIME_DIR="$radice/casa" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

# The id of a visible window whose title matches, once there is one.
finestra() {
    local titolo=$1
    aspetta_finestra --name "$titolo" ||
        fallisci "no window titled '$titolo' ($(conta_finestre "$FINESTRA_MESSAGGIO") message box up); program output: $(cat "$radice/programma.log")"
}

# A box of the main window read back through the clipboard.
casella() {
    leggi_casella "$@" || fallisci "nothing reached the clipboard"
}

# Escape ends the program, with status 0.
chiudi() {
    local esito=0
    esc_e_attendi "$1" "$pid_programma" || fallisci "the program did not end at Escape"
    wait "$pid_programma" || esito=$?
    pid_programma=
    [ "$esito" -eq 0 ] || fallisci "the program ended with status $esito"
}

installato_() {
    richiedi_root
    installa
    local catalogo=$installato/usr/lib/sorvelo/Comuni.mdb
    local prima dopo elenco_prima elenco_dopo
    prima=$(sha256sum <"$catalogo")
    elenco_prima=$(ls -la --time-style=full-iso "$installato/usr/lib/sorvelo")
    setpriv --reuid=nobody --regid=nogroup --clear-groups test -w "$catalogo" &&
        fallisci "nobody can write the catalogue; the check would prove nothing"

    avvia_display
    avvia_programma
    local id
    id=$(finestra "$FINESTRA_PRINCIPALE")
    [ "$(conta_finestre "$FINESTRA_MESSAGGIO")" -eq 0 ] ||
        fallisci "a message box came up at start: $(cat "$radice/programma.log")"
    # The sex list keeps its first entry.
    scrivi_persona "$id" rossi mario 1985-12-10 '' 'san giuliano t'
    local codice
    codice=$(casella "$id" "${CASELLA_CODICE[@]}")
    [ "$(conta_finestre "$FINESTRA_MESSAGGIO")" -eq 0 ] || fallisci "a message box came up during the session"
    [ "$codice" = RSSMRA85T10A562S ] || fallisci "the code reads '$codice', not RSSMRA85T10A562S"
    echo "code computed by the installed program: $codice"
    chiudi "$id"

    # The user's update of the catalogue: the installed sorvelo-cf needs
    # nothing beyond itself, and writes into the user's data folder only.
    local archivio=$radice/archivio.csv aggiornamento=$radice/casa/.local/share/Sorvelo/Comuni.mdb
    cp "$(dirname "${BASH_SOURCE[0]}")/../../data/ANPR_archivio_comuni.csv" "$archivio"
    chmod 644 "$archivio"
    come_nobody "$installato/usr/bin/sorvelo-cf" catalogo aggiorna "$archivio" >"$radice/cf.log" 2>&1 ||
        fallisci "catalogo aggiorna failed: $(cat "$radice/cf.log")"
    [ -f "$aggiornamento" ] || fallisci "no update at $aggiornamento"
    come_nobody "$installato/usr/bin/sorvelo-cf" catalogo | grep -qx "Origine: aggiornamento dell'utente" ||
        fallisci "the update is not the catalogue in use"
    codice=$(come_nobody "$installato/usr/bin/sorvelo-cf" calcola --cognome rossi --nome mario \
        --data 10/12/1985 --sesso M --luogo 'san giuliano terme')
    [ "$codice" = RSSMRA85T10A562S ] || fallisci "the update gives '$codice', not RSSMRA85T10A562S"
    echo "update of the catalogue by the installed sorvelo-cf: OK"

    dopo=$(sha256sum <"$catalogo")
    elenco_dopo=$(ls -la --time-style=full-iso "$installato/usr/lib/sorvelo")
    [ "$prima" = "$dopo" ] || fallisci "the catalogue changed"
    [ "$elenco_prima" = "$elenco_dopo" ] || fallisci "the program's folder changed:
$elenco_prima
---
$elenco_dopo"
    [ ! -s "$radice/programma.log" ] || fallisci "the program wrote: $(cat "$radice/programma.log")"
    echo "installed program: OK"
}

senza_catalogo_() {
    richiedi_root
    installa
    rm "$installato/usr/lib/sorvelo/Comuni.mdb"
    avvia_display
    avvia_programma
    local avviso
    avviso=$(finestra "$FINESTRA_MESSAGGIO")
    [ "$(conta_finestre "$FINESTRA_MESSAGGIO")" -eq 1 ] || fallisci "more than one message box at start"
    xdotool windowfocus --sync "$avviso" key Return
    local id
    id=$(finestra "$FINESTRA_PRINCIPALE")
    [ "$(conta_finestre "$FINESTRA_MESSAGGIO")" -eq 0 ] || fallisci "the message box came up again"
    xdotool windowfocus --sync "$id"
    xdotool type --delay 30 rossi
    local cognome
    cognome=$(casella "$id" "${CASELLA_COGNOME[@]}")
    [ "$cognome" = rossi ] || fallisci "the surname box reads '$cognome' after the message"
    [ "$(conta_finestre "$FINESTRA_MESSAGGIO")" -eq 0 ] || fallisci "a message box came up while typing"
    chiudi "$id"
    echo "missing catalogue: OK"
}

case $prova in
    metadati) metadati ;;
    lintian) lintian_ ;;
    installato) installato_ ;;
    senza_catalogo) senza_catalogo_ ;;
    *) echo "unknown check: $prova" >&2; exit 2 ;;
esac
