// Entry point of folioset and folioset.silent; the two differ only in their messages.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "job/driver.h"

#ifdef FOLIOSET_SILENT
constexpr job::Build kBuild = job::Build::SILENT;
#else
constexpr job::Build kBuild = job::Build::STANDARD;
#endif

namespace {

// Whether standard output is the process's controlling terminal, the one /dev/tty names: the
// user's own screen. A terminal of another session (a printer on a serial line) is not.
bool output_is_own_terminal() {
  return ::isatty(1) && ::tcgetsid(1) != -1 && ::tcgetsid(1) == ::getsid(0);
}

// Whether the locale's character set, from LC_ALL, LC_CTYPE or LANG, is EUC-JP or Shift-JIS.
bool legacy_locale() {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = std::getenv(name);
    if (locale != nullptr && *locale != '\0') break;
  }
  if (locale == nullptr) return false;
  std::string_view charset(locale);
  const std::size_t dot = charset.find('.');
  if (dot == std::string_view::npos) return false;
  charset = charset.substr(dot + 1, charset.find('@', dot) - dot - 1);
  std::string folded;
  for (const char c : charset) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  for (const char* legacy : {"eucjp", "ujis", "sjis", "shiftjis", "cp932", "windows31j"}) {
    if (folded == legacy) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  lips::Sink out = lips::Sink::to_fd(1);
  lips::Sink err = lips::Sink::to_fd(2);
  job::RunIO io{out, err};
  io.source_date_epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (const char* options = std::getenv("FOLIOSET_OPTIONS")) io.default_options = options;
  io.legacy_locale = legacy_locale();
  io.out_is_own_terminal = output_is_own_terminal();
  return job::run(args, kBuild, io);
}
