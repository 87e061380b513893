#!/usr/bin/env bash
# Runs one Windows executable of the cross build under Wine and returns its
# exit status: CMake's CROSSCOMPILING_EMULATOR for the Windows build, so that
# ctest runs the test executables through it.
#
# The DLLs come from the cross Qt and the compiler's runtime through WINEPATH;
# Qt finds its plugins beside its own DLLs. The caller provides DISPLAY and
# WINEPREFIX (windows.sh does); SORVELO_WINEPATH lists the DLL folders.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-comune.sh"
: "${WINEPREFIX:?WINEPREFIX is not set}"
: "${DISPLAY:?DISPLAY is not set}"
: "${SORVELO_WINEPATH:?SORVELO_WINEPATH is not set}"
export WINEPATH=$SORVELO_WINEPATH
exec wine "$@"
