#!/usr/bin/env bash
# Qt for Windows and PCRE2 for Windows, built with Debian's mingw-w64 from
# Debian's own sources, once per machine, into a cache outside the clone:
#
#   ${XDG_CACHE_HOME:-$HOME/.cache}/scrivelle/windows-deps/qt-QTVERSION-x86_64-w64-mingw32-gcc-GCCVERSION/
#
# Debian has no Qt for mingw-w64, but its source package of Qt's base module
# builds with the cross compiler against the machine's own Qt host tools
# (moc, rcc, uic), which must be of the same version. Only what the program
# needs is built: Core, Gui, Widgets, the Windows platform plugin and the
# Windows style; PCRE2 with its 8-bit library alone, static and with the JIT.
# A second run finds the stamp of a finished build and does nothing; a build
# that stopped part way has no stamp and is built again from scratch.
#
# Run it (it prints the folder) or source it and call scrivelle_windows_deps,
# which sets SCRIVELLE_WINDOWS_DEPS to the folder:
#
#   scripts/windows_deps.sh            # builds when needed, prints the folder
#   . scripts/windows_deps.sh && scrivelle_windows_deps && echo "$SCRIVELLE_WINDOWS_DEPS"
#
# Programs build against it with the mingw toolchain that Qt installed there:
#
#   cmake -S . -B out -DCMAKE_TOOLCHAIN_FILE="$SCRIVELLE_WINDOWS_DEPS/lib/cmake/Qt6/qt.toolchain.cmake"
#
# and run with the DLLs and plugins listed in its deploy.txt beside them.
#
# The sources come through apt-get with a sources list and package lists of
# this build's own, in a work folder beside the result: the machine's own
# package lists are neither read nor changed. A `deb-src` list alone given to
# the machine's `apt-get update` would drop its binary package lists.

if ! declare -F scrivelle_install >/dev/null; then
  # shellcheck source=setup.sh
  . "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
fi

# Bump when the build below changes in a way the versions do not show: every
# cache built by an older recipe is then built again.
SCRIVELLE_WINDOWS_DEPS_RECIPE=1

# The options of Qt's build: the modules, features and bundled libraries the
# program uses, everything else left out.
SCRIVELLE_WINDOWS_QT_OPTIONS=(
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  # Modules the program does not link.
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  # Debian's source leaves out the Wacom tablet header (wintab).
  -DFEATURE_tabletevent=OFF
  # 6.4's Windows platform plugin does not compile without OpenGL.
  -DINPUT_opengl=desktop
  -DFEATURE_vulkan=OFF
  # No Direct2D platform plugin; 6.4's Windows plugin then links the
  # DirectWrite font database that only Direct2D's build compiles, unless
  # it is off too (GDI's stays the default, as it is anyway).
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  # Windows draws the fonts (GDI, DirectWrite); HarfBuzz shapes, built in.
  -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
  # Image formats: only PNG, built in, for Qt's own icons; the program
  # decodes none itself and loads no image plugin.
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # Qt's bundled third-party code, built into its DLLs, so that nothing of
  # the build machine's is looked for and no further DLL is needed.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  -DFEATURE_system_textmarkdownreader=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  # The host tools are the machine's Qt's (QT_HOST_PATH); none is built
  # for Windows.
  -DFEATURE_androiddeployqt=OFF -DFEATURE_qmake=OFF
)

# The DLLs and plugins a program built against the cache loads, relative to
# the cache: bin/ beside the program, plugins/ in a folder of the same name
# beside it (Qt looks for platforms/ and styles/ beside the program).
SCRIVELLE_WINDOWS_DEPLOY=(
  bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
  bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll
  plugins/platforms/qwindows.dll
  plugins/styles/qwindowsvistastyle.dll
)

scrivelle_windows_deps_root() {
  printf '%s\n' "${XDG_CACHE_HOME:-$HOME/.cache}/scrivelle/windows-deps"
}

# The upstream part of a Debian version: 6.4.2+dfsg-10 -> 6.4.2.
scrivelle_upstream_version() {
  local v=${1#*:}
  printf '%s\n' "${v%%[-+~]*}"
}

# Everything the build depends on, one item a line: the stamp holds it, and
# a cache whose stamp says otherwise is built again.
scrivelle_windows_deps_recipe() {
  printf 'recipe %s\n' "$SCRIVELLE_WINDOWS_DEPS_RECIPE"
  printf 'qt6-base %s\n' "$qt_source_version"
  printf 'pcre2 %s\n' "$pcre2_source_version"
  printf 'compiler %s\n' "$compiler_version"
  printf 'qt-host-tools %s\n' "$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
  printf 'qt-option %s\n' "${SCRIVELLE_WINDOWS_QT_OPTIONS[@]}"
}

# scrivelle_windows_deps_locate: sets SCRIVELLE_WINDOWS_DEPS to the cache's
# folder for the machine's Qt, PCRE2 and compiler (and the recipe the build
# would have); true when a finished build of that recipe is there. Needs
# the packages installed.
scrivelle_windows_deps_locate() {
  qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) &&
    pcre2_source_version=$(dpkg-query -W -f='${source:Version}' libpcre2-dev 2>/dev/null) &&
    compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null) || {
    echo "Qt 6 (qt6-base-dev), PCRE2 (libpcre2-dev) or mingw-w64 (g++-mingw-w64-x86-64-posix) is not installed" >&2
    return 2
  }
  local qt_version
  qt_version=$(scrivelle_upstream_version "$qt_source_version")
  windows_deps_root=$(scrivelle_windows_deps_root)
  windows_deps_key="qt-$qt_version-x86_64-w64-mingw32-gcc-$(scrivelle_upstream_version "$compiler_version")"
  SCRIVELLE_WINDOWS_DEPS="$windows_deps_root/$windows_deps_key"
  windows_deps_recipe=$(scrivelle_windows_deps_recipe)
  scrivelle_windows_deps_complete
}

# True when the cache holds a finished build of the recipe: the stamp is
# written last, and only after every step succeeded.
scrivelle_windows_deps_complete() {
  [ -f "$SCRIVELLE_WINDOWS_DEPS/scrivelle-deps.stamp" ] &&
    [ "$(cat "$SCRIVELLE_WINDOWS_DEPS/scrivelle-deps.stamp")" = "$windows_deps_recipe" ]
}

# scrivelle_windows_deps: installs what the build needs and builds the cache
# when it is missing, incomplete or of another recipe; sets
# SCRIVELLE_WINDOWS_DEPS to its folder.
scrivelle_windows_deps() {
  scrivelle_install "${SCRIVELLE_WINDOWS_DEPS_PACKAGES[@]}" || return
  local qt_source_version pcre2_source_version compiler_version
  local windows_deps_root windows_deps_key windows_deps_recipe
  scrivelle_windows_deps_locate && return 0
  [ $? -eq 1 ] || return 2
  mkdir -p "$windows_deps_root" || return
  # One build at a time on a machine: a second caller waits for the first
  # and then finds its stamp.
  (
    set -euo pipefail
    exec 9>"$windows_deps_root/$windows_deps_key.lock"
    flock 9
    scrivelle_windows_deps_complete && exit 0
    scrivelle_windows_deps_build "$windows_deps_root" "$windows_deps_key" "$windows_deps_recipe"
  )
}

# scrivelle_windows_deps_build ROOT KEY RECIPE: builds ROOT/KEY from scratch;
# returns 1 at the first step that fails. (Each step says so itself: the
# caller's errexit does not hold in a function run under "||".)
scrivelle_windows_deps_build() {
  local root=$1 key=$2 recipe=$3
  local prefix="$root/$key" work="$root/$key.work"
  local jobs
  jobs=$(nproc)
  [ "$jobs" -le 8 ] || jobs=8
  echo "== Building Qt $qt_source_version and PCRE2 $pcre2_source_version for Windows into $prefix (-j$jobs)" >&2
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$work/lists/partial" "$work/cache/archives/partial" "$work/src" || return 1

  # The sources, through apt-get with package lists of the build's own.
  scrivelle_windows_deps_sources_list >"$work/sources.list" || return 1
  local apt_own=(
    -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
  )
  echo "== Fetching the sources of qt6-base $qt_source_version and pcre2 $pcre2_source_version" >&2
  apt-get "${apt_own[@]}" -q update >"$work/apt-update.log" 2>&1 || {
    tail -20 "$work/apt-update.log" >&2
    return 1
  }
  (cd "$work/src" && apt-get "${apt_own[@]}" -q source \
    "qt6-base=$qt_source_version" "pcre2=$pcre2_source_version") >"$work/apt-source.log" 2>&1 || {
    tail -20 "$work/apt-source.log" >&2
    return 1
  }
  local qt_src pcre2_src
  qt_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
  pcre2_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'pcre2-*')

  scrivelle_windows_toolchain "$prefix" >"$prefix/mingw-toolchain.cmake" || return 1

  local start=$SECONDS
  echo "== PCRE2 for Windows" >&2
  mkdir -p "$work/pcre2-build"
  # Only the libraries, their headers and pkg-config files: no pcre2grep,
  # no pcre2test. Static, so that the .pc file gives -DPCRE2_STATIC.
  (
    cd "$work/pcre2-build" &&
      "$pcre2_src/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" \
        CC=x86_64-w64-mingw32-gcc-posix CFLAGS=-O2 \
        --disable-shared --enable-static --enable-pcre2-8 --disable-pcre2-16 --disable-pcre2-32 \
        --enable-jit --disable-pcre2grep-libz --disable-pcre2grep-libbz2 &&
      nice make -j"$jobs" libpcre2-8.la libpcre2-posix.la &&
      make install-libLTLIBRARIES install-includeHEADERS install-nodist_includeHEADERS install-pkgconfigDATA
  ) >"$work/pcre2.log" 2>&1 || {
    tail -30 "$work/pcre2.log" >&2
    return 1
  }
  echo "== PCRE2 took $((SECONDS - start)) s" >&2

  start=$SECONDS
  echo "== Qt for Windows (a few minutes on many cores, longer on few)" >&2
  cmake -S "$qt_src" -B "$work/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    "${SCRIVELLE_WINDOWS_QT_OPTIONS[@]}" >"$work/qt-configure.log" 2>&1 || {
    tail -40 "$work/qt-configure.log" >&2
    return 1
  }
  echo "== Qt configured in $((SECONDS - start)) s" >&2
  nice cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 || {
    tail -40 "$work/qt-build.log" >&2
    echo "The whole log: $work/qt-build.log" >&2
    return 1
  }
  cmake --install "$work/qt-build" --strip >"$work/qt-install.log" 2>&1 || {
    tail -20 "$work/qt-install.log" >&2
    return 1
  }
  echo "== Qt took $((SECONDS - start)) s" >&2

  # The mingw runtime beside Qt's DLLs, so that bin/ holds every DLL.
  local dll path
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    [ -f "$path" ] || { echo "The mingw runtime $dll was not found" >&2; return 1; }
    x86_64-w64-mingw32-strip --strip-unneeded -o "$prefix/bin/$dll" "$path" || return 1
  done
  local file
  for file in "${SCRIVELLE_WINDOWS_DEPLOY[@]}"; do
    [ -f "$prefix/$file" ] || { echo "The build made no $file" >&2; return 1; }
  done
  printf '%s\n' "${SCRIVELLE_WINDOWS_DEPLOY[@]}" >"$prefix/deploy.txt" || return 1

  # The logs stay, for a look at what was built and how long each step took.
  mkdir -p "$prefix/build-logs" || return 1
  cp "$work"/*.log "$prefix/build-logs/" || return 1
  cp "$work/qt-build/.ninja_log" "$prefix/build-logs/qt-ninja.log" || return 1
  rm -rf "$work"
  printf '%s\n' "$recipe" >"$prefix/scrivelle-deps.stamp.new" || return 1
  mv "$prefix/scrivelle-deps.stamp.new" "$prefix/scrivelle-deps.stamp" || return 1
  echo "== Windows dependencies ready in $prefix" >&2
}

# Debian's source archive beside the machine's binary one (bookworm).
scrivelle_windows_deps_sources_list() {
  local key=/usr/share/keyrings/debian-archive-keyring.gpg
  printf 'deb-src [signed-by=%s] http://deb.debian.org/debian bookworm main\n' "$key"
  printf 'deb-src [signed-by=%s] http://deb.debian.org/debian bookworm-updates main\n' "$key"
  printf 'deb-src [signed-by=%s] http://deb.debian.org/debian-security bookworm-security main\n' "$key"
}

# The cross toolchain Qt is built with, kept in the cache: Qt's own
# qt.toolchain.cmake loads it for every program built against the cache.
# The mingw runtime is linked as DLLs, as Qt's are.
scrivelle_windows_toolchain() {
  local prefix=$1
  cat <<EOF
# The mingw-w64 cross toolchain (POSIX threads) this Qt was built with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH "$prefix" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config finds the PCRE2 built here, and nothing of the build machine.
set(ENV{PKG_CONFIG_LIBDIR} "$prefix/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
EOF
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  scrivelle_windows_deps
  printf '%s\n' "$SCRIVELLE_WINDOWS_DEPS"
fi
