# The manual, the install step and the Debian package, checked from the outside with the tools a
# user has: groff or man, cmake --install, cpack and dpkg-deb. A test whose tool is missing is
# reported as skipped: skip_main.cpp exits 77 when tests skipped and none failed.
find_program(FOLIOSET_GROFF groff)
find_program(FOLIOSET_MAN man)
find_program(FOLIOSET_DPKG_DEB dpkg-deb)
find_program(FOLIOSET_CUPSTESTPPD cupstestppd)

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
add_executable(packaging ${packaging_dir}/man_page_test.cpp ${packaging_dir}/install_test.cpp
                         ${packaging_dir}/tools.cpp
                         ${PROJECT_SOURCE_DIR}/tests/support/skip_main.cpp)
target_include_directories(packaging PRIVATE ${packaging_dir})
target_link_libraries(packaging PRIVATE folioset_test_support)
# An empty path stands for a tool that is not on this machine.
foreach(tool FOLIOSET_GROFF FOLIOSET_MAN FOLIOSET_DPKG_DEB FOLIOSET_CUPSTESTPPD)
  if(${tool})
    set(${tool}_PATH "${${tool}}")
  else()
    set(${tool}_PATH "")
  endif()
endforeach()
target_compile_definitions(packaging PRIVATE
  FOLIOSET_BIN="$<TARGET_FILE:folioset>"
  FOLIOSET_SILENT_BIN="$<TARGET_FILE:folioset.silent>"
  MAN_PAGE_SOURCE="${PROJECT_SOURCE_DIR}/man/folioset.1"
  MAN_DIR="${PROJECT_SOURCE_DIR}/man"
  HAVE_CUPS_FILTER=$<TARGET_EXISTS:folioset-cups>
  HAVE_VIEWER=$<TARGET_EXISTS:folioset-view>
  CUPS_SERVERBIN="${FOLIOSET_CUPS_SERVERBIN}"
  INSTALL_DATAROOTDIR="${CMAKE_INSTALL_DATAROOTDIR}"
  BUILD_DIR="${PROJECT_BINARY_DIR}"
  CMAKE_BIN="${CMAKE_COMMAND}"
  CPACK_BIN="${CMAKE_CPACK_COMMAND}"
  GROFF_BIN="${FOLIOSET_GROFF_PATH}"
  MAN_BIN="${FOLIOSET_MAN_PATH}"
  DPKG_DEB_BIN="${FOLIOSET_DPKG_DEB_PATH}"
  CUPSTESTPPD_BIN="${FOLIOSET_CUPSTESTPPD_PATH}"
  INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
  INSTALL_MANDIR="${CMAKE_INSTALL_MANDIR}"
  MAN_SUFFIX="${FOLIOSET_MAN_SUFFIX}"
  PACKAGE_VERSION="${PROJECT_VERSION}")
add_dependencies(packaging folioset folioset.silent)
foreach(page folioset_1 folioset-cups_8 folioset-view_1)
  if(TARGET man_${page})
    add_dependencies(packaging man_${page})
  endif()
endforeach()

# cmake --install and cpack read the build folder and write its install manifest: one at a time.
folioset_discover_tests(packaging PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                                             RESOURCE_LOCK folioset_build_dir)
