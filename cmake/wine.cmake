# The Windows build's programs run under Wine: CTest and gtest start them
# through this emulator, in a Wine prefix of the build folder's own, with
# Wine's messages and its debugger off.
find_program(QORVAN_WINE wine REQUIRED)
set(QORVAN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${QORVAN_WINEPREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=winedbg.exe=d ${QORVAN_WINE})

# Every test of the calling folder waits for the prefix and Wine's server,
# which the test wine.prefix starts (see tests/windows/wine_prefix.sh).
function(qorvan_tests_need_wine)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests wine.prefix)
  if(tests)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
