# Wine's prefix and server, made once before the other tests: without a
# running server each test would start its own, and Wine's background
# processes would hold CTest's output pipe open.
add_test(NAME wine.prefix COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_prefix.sh ${QORVAN_WINEPREFIX})
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)

# qorvan.exe's icon, version and manifest, and the ZIP's files.
add_test(NAME windows.exe_resources
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/exe_resources.sh $<TARGET_FILE:qorvan> ${PROJECT_VERSION}
                 ${PROJECT_SOURCE_DIR}/LICENSE)
add_test(NAME windows.zip_contents
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/windows/zip_contents.py ${PROJECT_BINARY_DIR}/qorvan-${PROJECT_VERSION}-windows.zip
                 ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/doc/qorvan.1)

# The Linux build of the same sources, for the sessions that compare the
# two builds byte for byte; without it the Windows build is checked alone.
set(QORVAN_LINUX_PROGRAM "" CACHE FILEPATH "The Linux build's qorvan, compared with qorvan.exe under Wine")
if(QORVAN_LINUX_PROGRAM)
  set(linux_program ${QORVAN_LINUX_PROGRAM})
endif()

add_test(NAME wine.session
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_session.sh $<TARGET_FILE:qorvan> ${linux_program})
add_test(NAME wine.companion_commands
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_commands.sh $<TARGET_FILE:qorvan> ${linux_program})
# A program that holds a file open as a spreadsheet does, in C (every C++
# file of a test folder is a test program's).
enable_language(C)
add_executable(hold_file ${CMAKE_CURRENT_SOURCE_DIR}/windows/hold_file.c)
target_link_options(hold_file PRIVATE -municode)
add_test(NAME wine.held_file
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_held_file.sh $<TARGET_FILE:qorvan> $<TARGET_FILE:hold_file>)
add_test(NAME wine.code_page
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_code_page.sh $<TARGET_FILE:qorvan> ${linux_program})
# The terminal tests that hold on Windows too. Left out: main_menu (Wine's
# console shows the program's screen buffer on the terminal's normal screen,
# not on its alternate one), leaving, signals_mid_command and
# hostile_register (POSIX signals; Ctrl+C is tested in wine.session),
# resize_and_suspend (Wine passes no resize on, and Windows has no
# suspend), flow_control_and_mouse (Wine's console types a terminal's mouse
# reports as characters; a Windows console gives mouse records, which the
# back end drops), no_terminal (starts the program as a Linux command).
foreach(name commands control_bytes two_copies)
  add_test(NAME wine.terminal.${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/terminal/${name}.sh $<TARGET_FILE:qorvan>)
endforeach()
# The README's screens are the Windows build's screens too.
add_test(NAME wine.doc.readme_screens
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/doc/readme_screens.sh $<TARGET_FILE:qorvan> ${PROJECT_SOURCE_DIR}/README.md)
foreach(test wine.session wine.companion_commands wine.code_page wine.held_file wine.terminal.commands wine.terminal.control_bytes
             wine.terminal.two_copies wine.doc.readme_screens)
  set_tests_properties(${test} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "WINEPREFIX=${QORVAN_WINEPREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=winedbg.exe=d")
endforeach()

qorvan_tests_need_wine()
