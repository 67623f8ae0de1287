# Install rules and the Debian package: both programs in bin/, the manual in share/man/man1/.
include(GNUInstallDirs)

install(TARGETS folioset folioset.silent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual is installed compressed where gzip is at hand, as Debian wants it, and under both
# program names: folioset.silent's page is a link to folioset's. The packaging tests read
# FOLIOSET_MAN_SUFFIX to know the installed names.
set(folioset_man_source ${PROJECT_SOURCE_DIR}/man/folioset.1)
set(folioset_man_dir ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${folioset_man_dir})
find_program(FOLIOSET_GZIP gzip)
if(FOLIOSET_GZIP)
  set(FOLIOSET_MAN_SUFFIX .1.gz)
  add_custom_command(
    OUTPUT ${folioset_man_dir}/folioset.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${folioset_man_source} ${folioset_man_dir}/folioset.1
    # -n keeps the name and time out of the header, so the package is reproducible.
    COMMAND ${FOLIOSET_GZIP} -9nf ${folioset_man_dir}/folioset.1
    DEPENDS ${folioset_man_source}
    COMMENT "Compressing the manual"
    VERBATIM)
  add_custom_target(folioset_man ALL DEPENDS ${folioset_man_dir}/folioset.1.gz)
else()
  set(FOLIOSET_MAN_SUFFIX .1)
  configure_file(${folioset_man_source} ${folioset_man_dir}/folioset.1 COPYONLY)
endif()
file(CREATE_LINK folioset${FOLIOSET_MAN_SUFFIX}
     ${folioset_man_dir}/folioset.silent${FOLIOSET_MAN_SUFFIX} SYMBOLIC)
install(FILES ${folioset_man_dir}/folioset${FOLIOSET_MAN_SUFFIX}
              ${folioset_man_dir}/folioset.silent${FOLIOSET_MAN_SUFFIX}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# `cpack -G DEB` in the build directory makes folioset_<version>-1_<arch>.deb. A packager sets
# the maintainer's name and address with -DCPACK_PACKAGE_CONTACT="Name <address>".
set(CPACK_PACKAGE_NAME folioset)
set(CPACK_PACKAGE_VENDOR "FolioSet developers")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "FolioSet developers")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print filter for Canon LASER SHOT (LIPS) page printers")
# The long description: lines of at most 80 columns, as Debian's control file wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "FolioSet turns plain text (ASCII, or Japanese in Shift-JIS, EUC or JIS) into\n"
  "a print job in LIPS II or LIPS III: one to three framed pages a sheet on A4 or\n"
  "B4 paper, footers with the date and page number, line numbers, page ranges and\n"
  "copies. It also prints hexadecimal dumps of any file.\n"
  "folioset reports its progress on standard error; folioset.silent, for spoolers\n"
  "and scripts, writes only errors there.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is computed from the programs' shared libraries by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "\\\\.lips$")
include(CPack)
