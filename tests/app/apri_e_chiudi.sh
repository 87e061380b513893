#!/usr/bin/env bash
# apri_e_chiudi.sh <program>
#
# Starts the program on a virtual X server of its own, as a user would (the
# xcb platform, not offscreen), waits for its window, presses Escape and
# expects the program to end by itself with status 0. In the sanitizer build
# a crash, a sanitizer report or a leak at exit makes the status non-zero.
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
unset QT_QPA_PLATFORM

"$programma" &
pid=$!

if ! finestra=$(aspetta_finestra -p "$pid" --pid "$pid"); then
    echo "No window shown"
    stato=0
    wait "$pid" || stato=$?
    pid=
    echo "The program ended with status $stato"
    exit 1
fi

if ! esc_e_attendi "$finestra" "$pid"; then
    echo "Still running 30 seconds after Escape"
    exit 1
fi
stato=0
wait "$pid" || stato=$?
pid=
echo "The program ended with status $stato"
exit "$stato"
