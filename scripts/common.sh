# shellcheck shell=bash disable=SC2034 # the package lists are read by the scripts that source this file
# Shared by run.sh, test.sh, pacchetto.sh and windows.sh (sourced): installs
# the Debian packages that are missing and configures and builds the project
# incrementally.

# Packages needed to build and start the program (rsvg-convert renders the
# menu icons; the workbooks' zip container is libzip's, found by pkg-config).
PACCHETTI_BUILD=(cmake make g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
                 libqt6printsupport6 libgl-dev fonts-dejavu-core librsvg2-bin
                 pkg-config libzip-dev)

# Packages needed to build the Debian package: CPack asks dpkg-shlibdeps
# (dpkg-dev) for the dependencies and finds the binaries with file.
PACCHETTI_DEB=(dpkg-dev file)

# Installs whatever of the given packages is missing; nothing when all are present.
installa_mancanti() {
    local mancanti=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            mancanti+=("$p")
        fi
    done
    [ ${#mancanti[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${mancanti[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${mancanti[@]}"
}

# configura_e_compila <preset>: configures and builds one of the builds of
# CMakePresets.json (plain, sanitize, fuzz, release, deb) in its own folder,
# with as many jobs as there are cores.
configura_e_compila() {
    (cd "$RADICE" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1" --parallel "$(nproc)")
}
