# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tools/play and tools/test: installs the Debian packages of the named lists of
# tools/debian-packages.txt (runtime, build, test) when any is missing (as root), or prints the
# one command that does it.
velora_packages() {
    local list="$1/tools/debian-packages.txt" line section=""
    shift
    while read -r line; do
        [[ -z "$line" || "$line" == \#* ]] && continue
        if [[ "$line" =~ ^\[(.+)\]$ ]]; then
            section="${BASH_REMATCH[1]}"
        elif [[ " $* " == *" $section "* ]]; then
            echo "$line"
        fi
    done <"$list"
}

velora_ensure_packages() {
    local missing=() pkg
    for pkg in $(velora_packages "$@"); do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    ((${#missing[@]} == 0)) && return 0
    if ((EUID == 0)); then
        echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends "${missing[@]}"
    else
        echo "Velora needs some Debian packages. Run this, then try again:"
        echo "sudo apt-get install -y --no-install-recommends ${missing[*]}"
        return 1
    fi
}

# velora_build ROOT PRESET [TARGET]: configures and builds everything, or only TARGET.
velora_build() {
    cmake --preset "$2" -S "$1" >/dev/null &&
        cmake --build --preset "$2" ${3:+--target "$3"} -j "$(nproc)"
}
