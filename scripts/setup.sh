# Shared set-up for ./run, ./test, ./fuzz and ./bench: installs what is
# missing, then configures and builds. Sourced, not run.

# The Debian packages, in one place, by what needs them.
# Building and running the program (./run).
SCRIVELLE_PROGRAM_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev libxcb1-dev
  fonts-liberation
  libpcre2-dev
)
# The Windows launcher's compiler: ./run builds the launcher when it is
# there, ./test always.
SCRIVELLE_LAUNCHER_PACKAGES=(
  gcc-mingw-w64-i686
)
# The fuzz build, the core alone: clang with libFuzzer (./fuzz; ./test
# replays the corpora).
SCRIVELLE_FUZZ_PACKAGES=(
  build-essential cmake
  clang-14 libclang-rt-14-dev
)
# The tests: GoogleTest; Xvfb, a window manager and the X tools that drive
# and look at the real program; strace, which lists the files the real
# program touches; Wine, to run the Windows launcher and the
# stand-in host of its end-to-end test, in 64-bit and in 32-bit prefixes
# (wine32 is a package of the i386 architecture, which scrivelle_install
# adds); dbus-launch, with which the D-Bus library would start a session bus
# where none is set, so that the tests see that the program starts none; the
# desktop's file types and menu entries with GIO's look-up, to check an
# installation; the tools that set and read extended attributes and access
# lists, which a save must keep. ./test builds the benchmark program too, so
# that it keeps building.
SCRIVELLE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  xvfb openbox xdotool x11-utils imagemagick strace
  attr acl
  wine wine64 wine32:i386 procps
  dbus-x11
  shared-mime-info xdg-utils desktop-file-utils libglib2.0-bin
  libbenchmark-dev
)
# The Windows build of the core and its tests, which run under the Wine
# above (./test): the C++ cross compiler and GoogleTest's sources.
SCRIVELLE_WINDOWS_TEST_PACKAGES=(
  g++-mingw-w64-x86-64-posix googletest
)
# Qt and PCRE2 for Windows, built once from Debian's sources into a cache
# (scripts/windows_deps.sh): the C and C++ cross compilers, CMake with
# Ninja and make, apt-get source's unpacking (dpkg-dev, with xz and patch),
# the archive's keys, Perl for Qt's header tool, and the machine's own Qt
# host tools (moc, rcc, uic) and their CMake files, of the same version.
SCRIVELLE_WINDOWS_DEPS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  cmake ninja-build make
  dpkg-dev xz-utils patch debian-archive-keyring perl
  qt6-base-dev qt6-base-dev-tools libpcre2-dev
)
# The check that the cache works (tests/windows/deps_check.sh): a Qt
# Widgets program and a PCRE2 one run under Wine on an X server of its own,
# with a screenshot.
SCRIVELLE_WINDOWS_DEPS_CHECK_PACKAGES=(
  wine wine64 xvfb openbox imagemagick x11-utils pkg-config
)
# The benchmarks (./bench): Google Benchmark, the peers they measure
# against, never linked into the program, and the X server the start-up
# figures run on.
SCRIVELLE_BENCH_PACKAGES=(
  libbenchmark-dev
  libqscintilla2-qt6-dev
  xvfb
)
# The editors users have, which the start-up figures measure beside the
# program: installed by ./bench when they can be; one that cannot is named
# as missing by the benchmark program and its figures are left out.
SCRIVELLE_BENCH_PEER_PACKAGES=(
  vim-gtk3 geany
)

# The options of the fuzz build in build/fuzz (./fuzz and ./test).
SCRIVELLE_FUZZ_OPTIONS=(
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug
  -DSCRIVELLE_CORE_ONLY=ON -DSCRIVELLE_FUZZ=ON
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
      if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
      fi
      echo "  sudo ${apt[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # Packages of another architecture (wine32:i386) need it added to dpkg,
  # and the package lists fetched again for it.
  local p arch fresh=0
  for p in "${missing[@]}"; do
    [[ $p == *:* ]] || continue
    arch=${p##*:}
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      "${sudo[@]}" dpkg --add-architecture "$arch"
      fresh=1
    fi
  done
  [ "$fresh" = 0 ] || "${sudo[@]}" apt-get update
  if ! "${sudo[@]}" "${apt[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" "${apt[@]}"
  fi
}

# scrivelle_install_if_possible PACKAGE...: as scrivelle_install, one package
# at a time, going on past one that cannot be installed.
scrivelle_install_if_possible() {
  local p
  for p in "$@"; do
    (scrivelle_install "$p") || echo "Could not install $p; going on without it" >&2
  done
}

# Sets launcher to ON when the Windows launcher's compiler is installed,
# else to OFF with a note: ./run and ./bench build the launcher only then
# (give it as -DSCRIVELLE_LAUNCHER="$launcher").
scrivelle_launcher_if_there() {
  if command -v i686-w64-mingw32-gcc >/dev/null 2>&1; then
    launcher=ON
  else
    launcher=OFF
    echo "Not building the Windows launcher: its compiler i686-w64-mingw32-gcc is missing" \
      "(Debian: ${SCRIVELLE_LAUNCHER_PACKAGES[*]}; ./test installs it)" >&2
  fi
}

# scrivelle_configure DIR [cmake options...]: configures DIR, every time:
# when nothing changed that takes a moment, and it sees options given now
# and packages installed since the last time (an optional package that was
# missing then is looked for again).
scrivelle_configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@"
}

# scrivelle_build DIR [cmake options...]: configures, then builds everything.
scrivelle_build() {
  scrivelle_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}
