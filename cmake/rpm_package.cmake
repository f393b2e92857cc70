# `cpack -G RPM` builds qorvan-<version>-1.<arch>.rpm from the same install
# rules as the Debian package: the program, its manual page, the copyright
# file, the changelog and the bash completion.
#
# rpmlint (CI runs it) finds no error but no-signature: whoever distributes
# the package signs it. The warnings left, and why:
#   no-url-tag: the program has no public home page to name.
#   invalid-license MIT: Debian's rpmlint lists no valid licence at all;
#     MIT is the SPDX name of the licence.
#   manpage-not-compressed bz2: the page is compressed with gzip -9n, as the
#     Debian package's and Fedora's pages are; rpmlint's default asks bzip2.
#   no-manual-page-for-binary qorvan: rpmlint 2.4 compares the program's
#     name with the page's section ("1"), not with its name (qorvan.1.gz).
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Databases")
set(CPACK_RPM_PACKAGE_VENDOR "The qorvan developers")
set(CPACK_RPM_PACKAGE_SUMMARY ${QORVAN_SUMMARY})
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_CHANGELOG_FILE ${QORVAN_PACKAGE_DOC}/rpm-changelog)
# Installed under /usr only, as the Debian package is.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# rpmbuild derives the ncursesw and C++ runtime dependencies from the binary.
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
# The manual's folders belong to the system; the build-id links under
# /usr/lib would tie two builds' packages to each other.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none\n%define packager ${QORVAN_MAINTAINER}")
