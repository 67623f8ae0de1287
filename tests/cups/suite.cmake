# folioset-cups, where libcups was found: the program as cupsd runs it, its PPD under
# cupstestppd, the order of its options against libcups, and (in builds without the
# sanitizers) a real cupsd on loopback that prints through the filter. The cupsd test skips (77) without root or CUPS's programs.
if(TARGET folioset-cups)
  find_program(FOLIOSET_CUPSTESTPPD cupstestppd)
  set(cupstestppd_path "")
  if(FOLIOSET_CUPSTESTPPD)
    set(cupstestppd_path ${FOLIOSET_CUPSTESTPPD})
  endif()
  add_executable(cups_filter ${CMAKE_CURRENT_LIST_DIR}/filter_test.cpp
                             ${PROJECT_SOURCE_DIR}/tests/support/skip_main.cpp)
  target_link_libraries(cups_filter PRIVATE folioset_test_support)
  target_compile_definitions(cups_filter PRIVATE
    FOLIOSET_BIN="$<TARGET_FILE:folioset>"
    FOLIOSET_CUPS_BIN="$<TARGET_FILE:folioset-cups>"
    CUPSTESTPPD_BIN="${cupstestppd_path}"
    PPD_FILE="${PROJECT_SOURCE_DIR}/ppd/folioset-lips.ppd")
  add_dependencies(cups_filter folioset folioset-cups)
  folioset_discover_tests(cups_filter PROPERTIES SKIP_RETURN_CODE 77)

  # The order of a job's options against libcups' own parser.
  add_executable(cups_options ${CMAKE_CURRENT_LIST_DIR}/options_order_test.cpp)
  target_include_directories(cups_options SYSTEM PRIVATE ${FOLIOSET_CUPS_INCLUDE})
  target_link_libraries(cups_options PRIVATE folioset_cups ${FOLIOSET_CUPS_LIBRARY}
                                             GTest::gtest_main)
  folioset_discover_tests(cups_options)

  # cupsd runs the filter as the user lp with a clean environment, where the sanitizers' runtime
  # and options are not at hand; the sanitizer build runs the filter through cups_filter.
  find_program(FOLIOSET_PYTHON3 python3)
  if(FOLIOSET_PYTHON3 AND NOT FOLIOSET_SANITIZE)
    if(TARGET folioset-view)
      set(cupsd_viewer $<TARGET_FILE:folioset-view>)
    else()
      set(cupsd_viewer "")
    endif()
    add_test(NAME cups_cupsd
             COMMAND ${FOLIOSET_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/cupsd_test.py
                     $<TARGET_FILE:folioset-cups> $<TARGET_FILE:folioset>
                     ${PROJECT_SOURCE_DIR}/ppd/folioset-lips.ppd "${cupsd_viewer}")
    set_tests_properties(cups_cupsd PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  endif()
endif()
