# folioset-view: the printer model with its parser, exact lengths and listing, which needs no
# graphics, and the program itself, whose PDF, PNG and SVG files are read back (the PDF's text by
# poppler's pdftotext, reported as skipped where it is missing: skip_main.cpp exits 77 when tests
# skipped and none failed).
set(viewer_tests ${CMAKE_CURRENT_LIST_DIR})

if(TARGET folioset_model)
  add_executable(viewer_model ${viewer_tests}/parser_test.cpp ${viewer_tests}/length_test.cpp
                              ${viewer_tests}/printer_test.cpp ${viewer_tests}/jobs_test.cpp
                              ${viewer_tests}/sample_jobs.cpp)
  target_include_directories(viewer_model PRIVATE ${viewer_tests})
  target_link_libraries(viewer_model PRIVATE folioset_model folioset_test_support GTest::gtest_main)
  target_compile_definitions(viewer_model PRIVATE
    FOLIOSET_BIN="$<TARGET_FILE:folioset>"
    SAMPLE_TEXT="${PROJECT_SOURCE_DIR}/samples/sample.txt")
  add_dependencies(viewer_model folioset)
  folioset_discover_tests(viewer_model)
endif()

if(TARGET folioset-view)
  find_program(FOLIOSET_PDFTOTEXT pdftotext)
  if(NOT FOLIOSET_PDFTOTEXT)
    set(FOLIOSET_PDFTOTEXT "")
  endif()
  add_executable(viewer_program ${viewer_tests}/program_test.cpp ${viewer_tests}/render_test.cpp
                                ${viewer_tests}/sample_jobs.cpp
                                ${PROJECT_SOURCE_DIR}/tests/support/skip_main.cpp)
  target_include_directories(viewer_program PRIVATE ${viewer_tests})
  target_link_libraries(viewer_program PRIVATE folioset_render folioset_test_support)
  target_compile_definitions(viewer_program PRIVATE
    FOLIOSET_BIN="$<TARGET_FILE:folioset>"
    VIEWER_BIN="$<TARGET_FILE:folioset-view>"
    PDFTOTEXT_BIN="${FOLIOSET_PDFTOTEXT}"
    SAMPLE_TEXT="${PROJECT_SOURCE_DIR}/samples/sample.txt")
  add_dependencies(viewer_program folioset folioset-view)
  # cairo, Pango and fontconfig keep caches for the life of the process; only leaks that pass
  # through none of them are ours.
  folioset_discover_tests(viewer_program PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${viewer_tests}/lsan.supp:print_suppressions=0"
    SKIP_RETURN_CODE 77)
endif()
