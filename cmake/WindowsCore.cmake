# Builds the core, its unit tests and scrivelle-check for Windows into
# BINARY_DIR, with mingw-w64 and GoogleTest's sources
# (cmake/MingwToolchain.cmake). Run as a script at every build of the Linux
# tree:
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -P cmake/WindowsCore.cmake
#
# Without the compiler or GoogleTest's sources it builds nothing and removes
# older programs, so that their tests report themselves skipped.
set(gtest_source /usr/src/googletest)
find_program(mingw_cxx x86_64-w64-mingw32-g++-posix)
set(programs ${BINARY_DIR}/bin/core-tests.exe ${BINARY_DIR}/bin/scrivelle-check.exe)
if(NOT mingw_cxx OR NOT EXISTS ${gtest_source}/CMakeLists.txt)
  message(STATUS "The core is not built for Windows: it needs the Debian packages "
                 "g++-mingw-w64-x86-64-posix and googletest (./test installs them)")
  file(REMOVE ${programs})
  return()
endif()

# The build runs inside the Linux build's make; it counts its own jobs.
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
            -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/MingwToolchain.cmake
            -DCMAKE_BUILD_TYPE=Release -DSCRIVELLE_CORE_ONLY=ON
            -DSCRIVELLE_GTEST_SOURCE=${gtest_source}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE ${BINARY_DIR}/CMakeCache.txt)
    message(FATAL_ERROR "Configuring the Windows build in ${BINARY_DIR} failed")
  endif()
endif()
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
# One target at a time: make builds two named at once side by side, each
# making the libraries they share.
foreach(target core-tests scrivelle-check)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${target} -j ${jobs}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Building ${target} for Windows in ${BINARY_DIR} failed")
  endif()
endforeach()
