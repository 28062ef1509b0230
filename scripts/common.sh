# Shared by scripts/test and scripts/run.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BIENOR_BUILD:-$here/build}

needs_setup() {
    local p
    while read -r p; do
        case "$p" in ''|'#'*) continue ;; esac
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || return 0
    done < "$here/scripts/packages.txt"
    return 1
}

# Builds the targets named (every target when none is named).
configure_and_build() {
    if needs_setup; then
        bash "$here/scripts/setup"
    fi
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    # Paths inside the tree are hashed relative to it, so that clones and work trees elsewhere on
    # the machine share one compiler cache.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    local objetivos=()
    local t
    for t in "$@"; do objetivos+=(--target "$t"); done
    cmake --build "$build" -j "${BIENOR_JOBS:-$(nproc)}" "${objetivos[@]}"
}
