# Windows programs (plain C, no Qt) cross-compiled with mingw-w64, for Wine.
#
#   scrivelle_windows_program(NAME OUTPUT out.exe SOURCES a.c b.c [LIBS shell32])
#
# builds OUTPUT from SOURCES (relative to the calling folder) as a windowed
# program with a wide-character entry point, as part of the normal build.
# The programs are 32-bit: Game Maker is a 32-bit program, often kept in a
# 32-bit Wine prefix (WINEARCH=win32) where a 64-bit program cannot start,
# and a 32-bit one runs in 64-bit prefixes as well.
find_program(SCRIVELLE_MINGW32_CC i686-w64-mingw32-gcc)
if(NOT SCRIVELLE_MINGW32_CC)
  message(FATAL_ERROR "i686-w64-mingw32-gcc not found: install the Debian package gcc-mingw-w64-i686 "
                      "(./run and ./test do), or configure with -DSCRIVELLE_LAUNCHER=OFF")
endif()

function(scrivelle_windows_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT" "SOURCES;LIBS")
  set(sources)
  set(depends)
  foreach(src ${arg_SOURCES})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(libs)
  foreach(lib ${arg_LIBS})
    list(APPEND libs -l${lib})
  endforeach()
  get_filename_component(out_dir ${arg_OUTPUT} DIRECTORY)
  # The build is stamped apart from its output: a file named like another
  # target's program plus .exe would be taken for that target.
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${SCRIVELLE_MINGW32_CC} -std=c11 -municode -mwindows -O2 -Wall -Wextra -Werror -static-libgcc
            -o ${arg_OUTPUT} ${sources} ${libs}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${headers}
    COMMENT "Building Windows program ${arg_OUTPUT}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${stamp})
endfunction()
