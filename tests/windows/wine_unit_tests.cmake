# Each test program of the Windows build is one CTest test run under Wine
# (discovering the tests one by one would start Wine once for every test).
# Left out are the tests that need what only Linux, or Linux's root, gives:
set(QORVAN_WINE_LEFT_OUT
    # Root writes read-only files under Wine, which maps the read-only
    # attribute to the file's POSIX permissions (Windows refuses it to all).
    FileExists.AReadOnlyFileCountsAsMissing
    ExportRecord.UnwritableTargetsSayIoErrorAndChangeNothing
    RegisterFaults.AReadOnlyRegisterIsNeitherAddedToNorDeletedFrom
    ImportRegister.ARegisterThatMayOnlyBeReadIsRefusedWithItsCause
    # Wine makes no symbolic links.
    ExportRecord.TheRegisterIsNeverTheExportFile
    # Wine refuses to rename over a file that another opening holds; Windows
    # 10 allows it with the POSIX rename the back end tries first.
    Both/FileSeam.RenameReplacesTheTargetAndRemoveDeletes/System)
list(JOIN QORVAN_WINE_LEFT_OUT ":" QORVAN_WINE_FILTER)

# Test files about POSIX alone, not built for Windows: FIFOs, links to
# devices and the file-size limit (its signal and setrlimit).
set(QORVAN_WINE_LEFT_OUT_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu/hostile_files_test.cpp)

function(qorvan_wine_test target)
  add_test(NAME ${target} COMMAND ${target} --gtest_filter=-${QORVAN_WINE_FILTER})
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()
