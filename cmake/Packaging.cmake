# Install rules and the Debian packages. The package folioset holds both programs, their manual,
# and the CUPS filter with its PPD and manual where libcups was found; folioset-view, where cairo
# was found, is a package of its own.
include(GNUInstallDirs)

install(TARGETS folioset folioset.silent RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT folioset)

# Manuals are installed compressed where gzip is at hand, as Debian wants them. The packaging
# tests read FOLIOSET_MAN_SUFFIX (".1.gz" or ".1") to know the installed names.
set(folioset_man_dir ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${folioset_man_dir})
find_program(FOLIOSET_GZIP gzip)
if(FOLIOSET_GZIP)
  set(FOLIOSET_MAN_SUFFIX .1.gz)
else()
  set(FOLIOSET_MAN_SUFFIX .1)
endif()

# Installs man/PAGE (such as folioset.1) into its section's folder, compressed where gzip is.
function(folioset_man_page page component)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  if(FOLIOSET_GZIP)
    add_custom_command(
      OUTPUT ${folioset_man_dir}/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${folioset_man_dir}/${page}
      # -n keeps the name and time out of the header, so the package is reproducible.
      COMMAND ${FOLIOSET_GZIP} -9nf ${folioset_man_dir}/${page}
      DEPENDS ${source}
      COMMENT "Compressing the manual ${page}"
      VERBATIM)
    string(REPLACE "." "_" target ${page})
    add_custom_target(man_${target} ALL DEPENDS ${folioset_man_dir}/${page}.gz)
    set(installed ${folioset_man_dir}/${page}.gz)
  else()
    configure_file(${source} ${folioset_man_dir}/${page} COPYONLY)
    set(installed ${folioset_man_dir}/${page})
  endif()
  install(FILES ${installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT ${component})
endfunction()

# folioset.silent's page is a link to folioset's.
folioset_man_page(folioset.1 folioset)
file(CREATE_LINK folioset${FOLIOSET_MAN_SUFFIX}
     ${folioset_man_dir}/folioset.silent${FOLIOSET_MAN_SUFFIX} SYMBOLIC)
install(FILES ${folioset_man_dir}/folioset.silent${FOLIOSET_MAN_SUFFIX}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT folioset)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/folioset COMPONENT folioset)

# The filter goes where CUPS looks for filters: cups-config's ServerBin, relative to the prefix
# when it lies under CUPS's own prefix (lib/cups for /usr/lib/cups), so that an install with
# --prefix /usr, and the package, put it there, and a staged install stays below its prefix.
set(FOLIOSET_COMPONENTS folioset)
if(TARGET folioset-cups)
  find_program(FOLIOSET_CUPS_CONFIG cups-config)
  set(serverbin /usr/lib/cups)
  if(FOLIOSET_CUPS_CONFIG)
    execute_process(COMMAND ${FOLIOSET_CUPS_CONFIG} --serverbin
                    OUTPUT_VARIABLE serverbin OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  string(REGEX REPLACE "^/usr/" "" serverbin "${serverbin}")
  set(FOLIOSET_CUPS_SERVERBIN "${serverbin}" CACHE STRING
      "CUPS's ServerBin folder, relative to the install prefix or absolute")
  install(TARGETS folioset-cups RUNTIME DESTINATION ${FOLIOSET_CUPS_SERVERBIN}/filter
          COMPONENT folioset)
  install(FILES ${PROJECT_SOURCE_DIR}/ppd/folioset-lips.ppd
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/ppd/folioset COMPONENT folioset)
  folioset_man_page(folioset-cups.8 folioset)
endif()

if(TARGET folioset-view)
  install(TARGETS folioset-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT viewer)
  folioset_man_page(folioset-view.1 viewer)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/folioset-view COMPONENT viewer)
  list(APPEND FOLIOSET_COMPONENTS viewer)
endif()

# `cpack -G DEB` in the build directory makes folioset_<version>-1_<arch>.deb, and
# folioset-view_<version>-1_<arch>.deb where the viewer is built. A packager sets the
# maintainer's name and address with -DCPACK_PACKAGE_CONTACT="Name <address>".
set(CPACK_PACKAGE_NAME folioset)
set(CPACK_PACKAGE_VENDOR "FolioSet developers")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "FolioSet developers")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print filter for Canon LASER SHOT (LIPS) page printers")
# The long description: lines of at most 80 columns, as Debian's control file wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "FolioSet turns plain text in ASCII, or Japanese in Shift-JIS, EUC, JIS or\n"
  "UTF-8, into a print job in LIPS II or LIPS III: one to three framed pages a\n"
  "sheet on A4 or B4 paper, footers with the date and page number, line numbers,\n"
  "page ranges and copies. It also prints hexadecimal dumps of any file.\n"
  "This package holds the two programs and their manual: folioset reports its\n"
  "progress on standard error; folioset.silent, for spoolers and scripts, writes\n"
  "only errors there.")
if(TARGET folioset-cups)
  string(APPEND CPACK_PACKAGE_DESCRIPTION
    "\nIt also holds folioset-cups, the same as a CUPS filter, with its PPD for LIPS\n"
    "printers and its manual.")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends is computed from the programs' shared libraries by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${FOLIOSET_COMPONENTS})
set(CPACK_DEBIAN_FOLIOSET_PACKAGE_NAME folioset)
set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME folioset-view)
set(CPACK_DEBIAN_VIEWER_PACKAGE_SECTION graphics)
# A Japanese font, which no shared library names: without one, kanji are drawn as empty boxes.
set(CPACK_DEBIAN_VIEWER_PACKAGE_DEPENDS
    "fonts-ipafont-mincho | fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic")
# CPack gives every package of a build the same summary line, which comes before these.
set(CPACK_DEBIAN_FOLIOSET_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
string(CONCAT CPACK_DEBIAN_VIEWER_DESCRIPTION
  "folioset-view shows what a LIPS printer makes of a printer stream that\n"
  "FolioSet wrote from text in ASCII, Shift-JIS, EUC, JIS or UTF-8, or from a hex\n"
  "dump: it draws the sheets into a PDF file, or PNG or SVG files, or lists the\n"
  "stream's commands one a line with what each means.\n"
  "This package holds folioset-view and its manual.")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "\\\\.lips$")
include(CPack)
