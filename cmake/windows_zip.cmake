# The Windows build's ZIP, qorvan-<version>-windows.zip in the build folder:
# qorvan.exe, the README for Windows users, the licence and the user guide
# with the manual and its pictures (windows_documents.cmake), in a folder of
# that name.
# Built with the rest (target windows_zip).
find_program(QORVAN_CMARK cmark-gfm REQUIRED)
find_program(QORVAN_MANDOC mandoc REQUIRED)
set(QORVAN_ZIP_NAME qorvan-${PROJECT_VERSION}-windows)
set(QORVAN_ZIP ${CMAKE_BINARY_DIR}/${QORVAN_ZIP_NAME}.zip)
set(zip_root ${CMAKE_BINARY_DIR}/zip)
set(zip_dir ${zip_root}/${QORVAN_ZIP_NAME})
file(GLOB QORVAN_GUIDE_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/pictures/*.png)
add_custom_command(
  OUTPUT ${QORVAN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:qorvan> ${zip_dir}/qorvan.exe
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DMAN_PAGE=${CMAKE_BINARY_DIR}/doc/qorvan.1
          -DOUTPUT_DIR=${zip_dir} -DCMARK=${QORVAN_CMARK} -DMANDOC=${QORVAN_MANDOC}
          -P ${PROJECT_SOURCE_DIR}/cmake/windows_documents.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QORVAN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E tar cf ${QORVAN_ZIP} --format=zip
          ${QORVAN_ZIP_NAME}
  DEPENDS qorvan ${PROJECT_SOURCE_DIR}/doc/README-windows.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/doc/qorvan.1
          ${PROJECT_SOURCE_DIR}/cmake/windows_documents.cmake ${QORVAN_GUIDE_PICTURES}
  COMMENT "Packing ${QORVAN_ZIP_NAME}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${QORVAN_ZIP})
