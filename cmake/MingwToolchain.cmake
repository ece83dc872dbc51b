# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX thread
# model, so that std::thread and std::mutex are there), linked statically:
# the programs need no DLL beside them.
#
#   cmake -S . -B build/windows-core -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake -DSCRIVELLE_CORE_ONLY=ON
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SCRIVELLE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SCRIVELLE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SCRIVELLE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SCRIVELLE_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SCRIVELLE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
