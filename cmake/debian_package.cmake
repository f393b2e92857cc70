# `cpack` builds qorvan_<version>_<arch>.deb from the install rules
# (rpm_package.cmake adds the RPM package, `cpack -G RPM`).
# Whoever distributes the package names themselves as its maintainer:
#   cmake -DQORVAN_MAINTAINER="Name <address>" ...
set(QORVAN_MAINTAINER "qorvan maintainers <qorvan@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

find_program(QORVAN_GZIP gzip REQUIRED)
set(QORVAN_PACKAGE_DOC ${CMAKE_BINARY_DIR}/package-doc)

# The copyright file in the machine-readable format; its licence text is
# that of LICENSE from the permission notice on.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE QORVAN_LICENSE_LINES)
string(CONCAT QORVAN_COPYRIGHT
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: qorvan\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 The qorvan developers\n"
  "License: Expat\n")
set(QORVAN_IN_NOTICE FALSE)
foreach(line IN LISTS QORVAN_LICENSE_LINES)
  if(line MATCHES "^Permission ")
    set(QORVAN_IN_NOTICE TRUE)
  endif()
  if(NOT QORVAN_IN_NOTICE)
    continue()
  elseif(line STREQUAL "")
    string(APPEND QORVAN_COPYRIGHT " .\n")
  else()
    string(APPEND QORVAN_COPYRIGHT " ${line}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${QORVAN_PACKAGE_DOC}/copyright CONTENT "${QORVAN_COPYRIGHT}" @ONLY)

# changelog.gz: CHANGELOG.md in the Debian changelog's form, compressed;
# gzip -n leaves out the name and the time, so that the same sources give
# the same package. The RPM package carries the same file, and CHANGELOG.md
# in the form of an RPM package's %changelog as well (rpm-changelog).
add_custom_command(
  OUTPUT ${QORVAN_PACKAGE_DOC}/changelog.gz ${QORVAN_PACKAGE_DOC}/rpm-changelog
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${QORVAN_PACKAGE_DOC}/changelog -DMAINTAINER=${QORVAN_MAINTAINER} -DFORMAT=debian
          -P ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  COMMAND ${QORVAN_GZIP} -9nf ${QORVAN_PACKAGE_DOC}/changelog
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${QORVAN_PACKAGE_DOC}/rpm-changelog -DMAINTAINER=${QORVAN_MAINTAINER} -DFORMAT=rpm
          -P ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  VERBATIM)
add_custom_target(qorvan_package_doc ALL
                  DEPENDS ${QORVAN_PACKAGE_DOC}/changelog.gz ${QORVAN_PACKAGE_DOC}/rpm-changelog)
install(FILES ${QORVAN_PACKAGE_DOC}/copyright ${QORVAN_PACKAGE_DOC}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A stripped install (the package's) also drops the compiler's notes, which
# strip leaves in.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(
      COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/qorvan\"
      RESULT_VARIABLE qorvan_objcopy)
    if(NOT qorvan_objcopy EQUAL 0)
      message(FATAL_ERROR \"objcopy failed on the installed qorvan\")
    endif()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QORVAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "register of a faculty's students in a text console")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A full-screen 80x25 program with which a faculty office keeps one record\n"
  "for each student (personal data, study data and marks in ten subjects)\n"
  "in the file qorvan.dat of the current directory. It lists, sorts and\n"
  "selects the records, adds and deletes them, enters marks and exports\n"
  "a record's card to a text file. Its dialogue is in Russian.\n"
  "\n"
  "Companion commands (qorvan export, import, check and undelete) work on\n"
  "the same file without a terminal: they write the whole register as a\n"
  "spreadsheet table (CSV), add the students of such a table, look the\n"
  "file over for damage and bring a deleted record back.\n"
  "\n"
  "The terminal must show UTF-8: the program turns its texts into UTF-8\n"
  "for the screen and the keys back. The texts inside the register file\n"
  "and the exported cards are code page 866 (CP866).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps derives the ncursesw and C++ runtime dependencies from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
