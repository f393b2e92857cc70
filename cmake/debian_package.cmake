# `cpack` builds qorvan_<version>_<arch>.deb from the install rules.
set(QORVAN_MAINTAINER "qorvan maintainers <qorvan@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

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
  "a record's card to a text file. Its texts are code page 866.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps derives the ncursesw and C++ runtime dependencies from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
