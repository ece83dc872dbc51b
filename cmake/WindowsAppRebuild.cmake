# Brings the Windows program in BINARY_DIR (./build-windows configures it)
# up to date with the sources, at every build of the Linux tree, so that its
# tests under Wine run the program as the sources are. Where ./build-windows
# has not run yet it does nothing, and the tests report themselves skipped.
#
#   cmake -DBINARY_DIR=... -P cmake/WindowsAppRebuild.cmake
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  message(STATUS "The Windows program is not configured in ${BINARY_DIR}: ./build-windows builds it")
  return()
endif()
# The build runs inside the Linux build's make; it counts its own jobs.
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j ${jobs} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Building the Windows program in ${BINARY_DIR} failed")
endif()
