# The whole program for Windows: scrivelle.exe (a window program) and
# scrivelle-check.exe (a console program), cross-built with mingw-w64 against
# the Qt and the PCRE2 built for Windows into a cache
# (scripts/windows_deps.sh), then laid out with the DLLs and plugins they load
# in a folder that runs wherever it is copied, and zipped. Configure with the
# cache's toolchain:
#
#   cmake -S . -B build/windows-app -DCMAKE_TOOLCHAIN_FILE=CACHE/lib/cmake/Qt6/qt.toolchain.cmake
#
# ./build-windows does that and builds. Included from the top-level
# CMakeLists.txt, which calls scrivelle_windows_package() once the programs
# are defined.

# The launcher's split of the command line (C) is the program's too.
enable_language(C)

set(SCRIVELLE_WINDOWS_FOLDER ${CMAKE_SOURCE_DIR}/build/windows CACHE PATH
    "The folder the Windows programs are laid out in, with everything they need, and their zip")

# The tools the build runs (turning the pictures into pixels, the program's
# icon file) are built for the build machine, with its own compiler and Qt.
include(ExternalProject)
set(SCRIVELLE_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(SCRIVELLE_HOST_EMBED_PICTURES ${SCRIVELLE_HOST_TOOLS_DIR}/scrivelle-embed-pictures)
set(SCRIVELLE_HOST_ICON_FILE ${SCRIVELLE_HOST_TOOLS_DIR}/scrivelle-icon-file)
ExternalProject_Add(scrivelle-host-tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/host_tools
  BINARY_DIR ${SCRIVELLE_HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSCRIVELLE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  INSTALL_COMMAND ""
  # Its own build decides what is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${SCRIVELLE_HOST_EMBED_PICTURES} ${SCRIVELLE_HOST_ICON_FILE})

# The Qt and PCRE2 of the cache: the toolchain file is in lib/cmake/Qt6/.
get_filename_component(SCRIVELLE_WINDOWS_DEPS ${CMAKE_TOOLCHAIN_FILE} DIRECTORY)
get_filename_component(SCRIVELLE_WINDOWS_DEPS ${SCRIVELLE_WINDOWS_DEPS}/../../.. ABSOLUTE)
if(NOT EXISTS ${SCRIVELLE_WINDOWS_DEPS}/deploy.txt)
  message(FATAL_ERROR "No deploy.txt in ${SCRIVELLE_WINDOWS_DEPS}: configure with the toolchain of the cache "
                      "that scripts/windows_deps.sh builds (CACHE/lib/cmake/Qt6/qt.toolchain.cmake)")
endif()

# scrivelle_windows_app_sources(LIST): the program's sources of app/ in LIST,
# with the Windows files in place of the POSIX ones.
function(scrivelle_windows_app_sources list)
  set(sources ${${list}})
  set(app ${CMAKE_SOURCE_DIR}/app)
  # The script path from the wide command line, split by the launcher's
  # rule, which is the program's.
  list(REMOVE_ITEM sources ${app}/command_line.cpp)
  list(APPEND sources ${app}/platform/command_line_windows.cpp ${CMAKE_SOURCE_DIR}/launcher/arguments.c
       ${CMAKE_SOURCE_DIR}/launcher/arguments.h)
  # No session bus to keep away.
  list(REMOVE_ITEM sources ${app}/no_session_bus.cpp)
  list(APPEND sources ${app}/platform/no_session_bus_windows.cpp)
  set(${list} ${sources} PARENT_SCOPE)
endfunction()

# scrivelle_windows_package(): the Windows parts of the libraries, then the
# folder and the zip, from the programs scrivelle and scrivelle-check. Both
# hold the same files: the two programs, the DLLs of deploy.txt beside them,
# its plugins in their folders (platforms/, styles/) and readme.txt.
function(scrivelle_windows_package)
  # The system's common dialogs for the file commands.
  target_sources(scrivelle_commands_qt PRIVATE ${CMAKE_SOURCE_DIR}/commands/qt/platform/common_dialogs_windows.cpp)
  target_link_libraries(scrivelle_commands_qt PRIVATE comdlg32)
  set_target_properties(scrivelle PROPERTIES WIN32_EXECUTABLE ON)
  # The program's icon, for Explorer, the taskbar and the host's choice of
  # its editor.
  set(icon ${CMAKE_BINARY_DIR}/scrivelle.ico)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${SCRIVELLE_HOST_ICON_FILE} ${icon} ${CMAKE_SOURCE_DIR}/resources/program.png
    DEPENDS scrivelle-host-tools ${SCRIVELLE_HOST_ICON_FILE} ${CMAKE_SOURCE_DIR}/resources/program.png
    VERBATIM)
  add_custom_target(scrivelle-icon DEPENDS ${icon})
  add_dependencies(scrivelle scrivelle-icon)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/scrivelle.rc CONTENT "1 ICON \"${icon}\"\n")
  set_source_files_properties(${CMAKE_BINARY_DIR}/scrivelle.rc TARGET_DIRECTORY scrivelle PROPERTIES OBJECT_DEPENDS ${icon})
  target_sources(scrivelle PRIVATE ${CMAKE_BINARY_DIR}/scrivelle.rc)
  # Released without their symbols.
  target_link_options(scrivelle PRIVATE $<$<CONFIG:Release>:-s>)
  target_link_options(scrivelle-check PRIVATE $<$<CONFIG:Release>:-s>)
  set(name scrivelle-${PROJECT_VERSION}-windows-x86_64)
  set(zip ${SCRIVELLE_WINDOWS_FOLDER}/${name}.zip)
  # The zip holds one folder, of the zip's name.
  set(stage ${CMAKE_BINARY_DIR}/package/${name})
  file(STRINGS ${SCRIVELLE_WINDOWS_DEPS}/deploy.txt deploy)
  set(copies)
  set(sources)
  foreach(file ${deploy})
    if(file MATCHES "^bin/([^/]+)$")
      set(to ${stage}/${CMAKE_MATCH_1})
    elseif(file MATCHES "^plugins/([^/]+/[^/]+)$")
      set(to ${stage}/${CMAKE_MATCH_1})
    else()
      message(FATAL_ERROR "Unknown kind of file in deploy.txt: ${file}")
    endif()
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${SCRIVELLE_WINDOWS_DEPS}/${file} ${to})
    list(APPEND sources ${SCRIVELLE_WINDOWS_DEPS}/${file})
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows_readme.txt ${CMAKE_BINARY_DIR}/readme.txt NEWLINE_STYLE CRLF)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/platforms ${stage}/styles
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:scrivelle> $<TARGET_FILE:scrivelle-check>
            ${CMAKE_BINARY_DIR}/readme.txt ${stage}/
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SCRIVELLE_WINDOWS_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${name}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${stage} ${SCRIVELLE_WINDOWS_FOLDER}
    DEPENDS scrivelle scrivelle-check ${CMAKE_BINARY_DIR}/readme.txt ${SCRIVELLE_WINDOWS_DEPS}/deploy.txt ${sources}
    COMMENT "Laying out ${SCRIVELLE_WINDOWS_FOLDER} with the zip ${name}.zip"
    VERBATIM)
  add_custom_target(scrivelle-windows-folder ALL DEPENDS ${zip})
endfunction()
