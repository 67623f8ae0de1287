// A run whose -t titles are UTF-8 (the CUPS filter's job names): each job prints the title in
// its own code, exactly as a run given that code's form of the title prints it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/driver.h"
#include "support/bytes.h"

namespace {

struct Printed {
  int status;
  std::string out;
};

Printed run(std::vector<std::string_view> args, bool title_utf8) {
  static const std::map<std::string, std::string, std::less<>> files = {
      {"a.txt", "alpha\n"}, {"b.txt", "beta\n"}, {"\x93\xfa.txt", "sjis name\n"}};
  Printed result;
  std::string err;
  lips::Sink out = lips::Sink::to_string(result.out);
  lips::Sink err_sink = lips::Sink::to_string(err);
  job::RunIO io(out, err_sink);
  io.files = &files;
  io.stdin_data = "from stdin\n";
  io.source_date_epoch = "0";
  io.title_utf8 = title_utf8;
  result.status = job::run(args, job::Build::SILENT, io);
  return result;
}

TEST(Utf8Title, EachJobPrintsTheTitleInItsOwnCode) {
  const std::string utf8 = "\xe6\x97\xa5\xe6\x9c\xac\xef\xbd\xb1 \x1b[2J";  // 日本ｱ ESC [2J
  const std::string sjis = "\x93\xfa\x96\x7b\xb1 \x1b[2J";
  const std::string euc = "\xc6\xfc\xcb\xdc\x8e\xb1 \x1b[2J";
  const std::string jis = "\x1b$B\x46\x7c\x4b\x5c\x25\x22\x1b(B ^[[2J";
  const struct Case {
    const char* name;
    std::vector<std::string_view> with_utf8;    // the title as UTF-8
    std::vector<std::string_view> with_native;  // the title already in each job's code
  } cases[] = {
      {"Shift-JIS", {"-t", utf8, "a.txt"}, {"-t", sjis, "a.txt"}},
      {"EUC", {"-ke", "-t", utf8, "a.txt"}, {"-ke", "-t", euc, "a.txt"}},
      {"JIS", {"-kj", "-t", utf8, "a.txt"}, {"-kj", "-t", jis, "a.txt"}},
      {"standard input", {"-ke", "-t", utf8}, {"-ke", "-t", euc}},
      // The run keeps the UTF-8 title: the second job converts it afresh, in its own code.
      {"two jobs, two codes",
       {"-t", utf8, "-kj", "a.txt", "-ke", "b.txt"},
       {"-kj", "-t", jis, "a.txt", "-ke", "-t", euc, "b.txt"}},
      // A two-page JIS dump reads EUC, and its title follows.
      {"JIS dump", {"-kj", "-d2", "-t", utf8, "a.txt"}, {"-ke", "-d2", "-t", euc, "a.txt"}},
      // A file's own name is no -t title: its Shift-JIS bytes are printed as they stand.
      {"file name", {"\x93\xfa.txt"}, {"\x93\xfa.txt"}},
  };
  for (const Case& c : cases) {
    const Printed converted = run(c.with_utf8, true);
    const Printed native = run(c.with_native, false);
    EXPECT_EQ(converted.status, 0) << c.name;
    EXPECT_TRUE(support::bytes_equal(native.out, converted.out)) << c.name;
  }
}

}  // namespace
