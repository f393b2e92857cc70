# The Windows build's ZIP, qorvan-<version>-windows.zip in the build folder:
# qorvan.exe, the README for Windows users and the licence, in a folder of
# that name. Built with the rest (target windows_zip).
set(QORVAN_ZIP_NAME qorvan-${PROJECT_VERSION}-windows)
set(QORVAN_ZIP ${CMAKE_BINARY_DIR}/${QORVAN_ZIP_NAME}.zip)
set(zip_root ${CMAKE_BINARY_DIR}/zip)
set(zip_dir ${zip_root}/${QORVAN_ZIP_NAME})
add_custom_command(
  OUTPUT ${QORVAN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:qorvan> ${zip_dir}/qorvan.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/README-windows.txt ${zip_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${zip_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QORVAN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E tar cf ${QORVAN_ZIP} --format=zip
          ${QORVAN_ZIP_NAME}
  DEPENDS qorvan ${PROJECT_SOURCE_DIR}/doc/README-windows.txt ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Packing ${QORVAN_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${QORVAN_ZIP})
