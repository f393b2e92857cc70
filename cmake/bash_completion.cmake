# The bash completion of the companion commands, which the program writes
# from its own command line definitions: a new command or option needs no
# edit here. Both packages install it where bash-completion looks for it.
set(QORVAN_COMPLETION ${CMAKE_BINARY_DIR}/completion/qorvan)
add_custom_command(
  OUTPUT ${QORVAN_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completion
  COMMAND sh -c "\"$0\" --bash-completion >\"$1\"" $<TARGET_FILE:qorvan> ${QORVAN_COMPLETION}
  DEPENDS qorvan
  VERBATIM)
add_custom_target(qorvan_completion ALL DEPENDS ${QORVAN_COMPLETION})
install(FILES ${QORVAN_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
