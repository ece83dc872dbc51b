# Shared set-up for ./run, ./test and ./bench: installs what is missing,
# then configures and builds. Sourced, not run.

# Every Debian package the project needs, in one place.
SCRIVELLE_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  xvfb openbox xdotool x11-utils imagemagick
  clang-14 libclang-rt-14-dev
  gcc-mingw-w64-x86-64
)
# Packages only ./test needs: Wine, to run the Windows launcher and the
# stand-in host of its end-to-end test.
SCRIVELLE_TEST_PACKAGES=(
  wine wine64 procps
)
# Packages only ./test needs for the Windows build of the core and its
# tests, which run under the Wine above: the C++ cross compiler and
# GoogleTest's sources.
SCRIVELLE_WINDOWS_TEST_PACKAGES=(
  g++-mingw-w64-x86-64-posix googletest
)
# Packages only ./bench needs (peers it measures against, never linked
# into the program).
SCRIVELLE_BENCH_PACKAGES=(
  libqscintilla2-qt6-dev
)

scrivelle_missing() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
      printf '%s\n' "$p"
    fi
  done
}

scrivelle_install() {
  local missing
  mapfile -t missing < <(scrivelle_missing "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local apt=(apt-get install -y --no-install-recommends "${missing[@]}")
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "Missing packages. Install them with:" >&2
      echo "  sudo ${apt[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" "${apt[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" "${apt[@]}"
  fi
}

# scrivelle_build DIR [cmake options...]: configure once, then build.
scrivelle_build() {
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@"
  fi
  cmake --build "$dir" -j "$(nproc)"
}
