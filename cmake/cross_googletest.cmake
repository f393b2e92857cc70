# Debian ships GoogleTest for Linux only, with its sources in /usr/src. For
# the Windows build they are built once with the cross compiler into the
# build folder, when it is configured, and found there.
set(QORVAN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the Windows tests")
set(QORVAN_GTEST_PREFIX ${CMAKE_BINARY_DIR}/googletest)
if(NOT EXISTS ${QORVAN_GTEST_PREFIX}/lib/cmake/GTest/GTestConfig.cmake)
  message(STATUS "Building GoogleTest from ${QORVAN_GTEST_SOURCE} with ${CMAKE_CXX_COMPILER}")
  foreach(step
      "-S;${QORVAN_GTEST_SOURCE};-B;${QORVAN_GTEST_PREFIX}/build;-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE};-DCMAKE_BUILD_TYPE=Release;-DCMAKE_INSTALL_PREFIX=${QORVAN_GTEST_PREFIX};-DBUILD_GMOCK=OFF"
      "--build;${QORVAN_GTEST_PREFIX}/build;-j;8"
      "--install;${QORVAN_GTEST_PREFIX}/build")
    execute_process(COMMAND ${CMAKE_COMMAND} ${step} OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Building GoogleTest for Windows failed (${CMAKE_COMMAND} ${step})")
    endif()
  endforeach()
endif()
# The toolchain keeps find_package inside the cross root, so the folder is named.
set(GTest_DIR ${QORVAN_GTEST_PREFIX}/lib/cmake/GTest CACHE PATH "The cross-built GoogleTest" FORCE)
