// main() of the test binaries whose tests skip where a tool is missing. It exits with 77 (the
// suites' SKIP_RETURN_CODE) only when every test passed and at least one skipped, so ctest shows
// a skip, and a failing binary fails whatever it printed about skipped tests.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (status != 0) return status;
  return testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? 77 : 0;
}
