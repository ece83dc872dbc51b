# The whole program for Windows, built against the Qt and PCRE2 for Windows
# of the cache (windows_deps.sh, which builds them once per machine): the
# CMake build in build/windows-app/, the folder a user copies, with its zip,
# in build/windows/ (cmake/WindowsApp.cmake). Sourced by ./build-windows and
# ./test, after setup.sh.
#
#   scrivelle_windows_app     installs what is missing, builds the cache when
#                             needed, then configures and builds the program

# shellcheck source=windows_deps.sh
. "$(dirname "${BASH_SOURCE[0]}")/windows_deps.sh"

# Beside what the cache's build needs: the build machine's own compiler, for
# the tools that the build runs (cmake/host_tools).
SCRIVELLE_WINDOWS_APP_PACKAGES=(
  build-essential
)

scrivelle_windows_app() {
  scrivelle_install "${SCRIVELLE_WINDOWS_APP_PACKAGES[@]}" || return
  scrivelle_windows_deps || return
  cmake -S . -B build/windows-app -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$SCRIVELLE_WINDOWS_DEPS/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DSCRIVELLE_WINDOWS_FOLDER="$PWD/build/windows" || return
  cmake --build build/windows-app -j "$(nproc)"
}
