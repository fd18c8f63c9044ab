# Shared by ./run, ./test and .ci/run, which source it from the top of the checkout.

BUILD_PACKAGES=(g++ cmake ninja-build ccache mold)
TEST_PACKAGES=(libgtest-dev libgmock-dev python3-pyvisa python3-pyvisa-py rpcbind lxi-tools strace)

# install_packages NAME...: installs the Debian packages that are missing.
install_packages() {
    local package missing=() sudo=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [cmake --build option]...: configures on first use, with warnings as errors in CI, and builds.
build() {
    local preset=$1
    shift
    if [[ ! -f build/$preset/build.ninja ]]; then
        cmake --preset "$preset" --log-level=WARNING -DHARROWMERE_WERROR="${CI:-OFF}" >/dev/null
    fi
    cmake --build "build/$preset" "$@"
}

# run_tests PRESET [ctest option]...
run_tests() {
    ctest --test-dir "build/$1" --parallel "$(nproc)" --output-on-failure --no-tests=error "${@:2}"
}
