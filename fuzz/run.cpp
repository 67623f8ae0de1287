// Fuzz target: a whole run in memory, as job::run sees a command line. The fuzz data chooses a
// few arguments from the option space (options at and beyond their bounds, file names that
// exist, do not exist or hold Japanese bytes and slashes, titles), the build, and the text
// that every named file and standard input hold.
//
// Input: byte 0: bit 7 silent build, (value % 6) + 1 arguments; then one byte per argument
// choosing it from kArguments (some take a number or a title from the following bytes); the
// rest is the text.
//
// What it checks:
// - the status is 0, 1 or 2 and standard error ends with the matching message;
// - with status 0 and no -h, one job per file name (or one for standard input);
// - every job starts with ESC % @ and ends with DCS "0J" ST, and its set-up sequence consists of
//   known commands with every DCS closed by ST;
// - when the text holds no ESC byte, so that no printer command can come from the input, the
//   whole stream parses: only well-formed CSI commands, every DCS closed by ST, no printed line
//   longer than line_buffer holds, nothing but a form feed or a shift byte between commands;
// - in dump mode, the hex cells of the placed rows read back as the input bytes at their
//   addresses, and every page that got a footer holds all its rows;
// - no byte 0x80 to 0x9F, which the printer reads as an 8-bit control, stands outside a
//   character of the printer code in force, whatever the text and the titles hold.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "job/driver.h"
#include "job/settings.h"
#include "lips/sink.h"
#include "lips/stream.h"
#include "model/parser.h"
#include "page/geometry.h"
#include "page/line_buffer.h"
#include "page/page_writer.h"
#include "support/c1_controls.h"
#include "support/dump_rows.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kJobStart = "\x1b%@";
constexpr std::string_view kEndJob = "\x1bP0J\x1b\\";

// Arguments a command line can hold. "#" stands for a number taken from the next input byte
// (as a signed value), "@" for a title made of the next input bytes.
constexpr std::string_view kArguments[] = {"-a0",
                                           "-a1",
                                           "-a2",
                                           "-a3",
                                           "-a",
                                           "-a4",
                                           "-A2",
                                           "-b1",
                                           "-b2",
                                           "-b3",
                                           "-b0",
                                           "-b",
                                           "-d",
                                           "-d2",
                                           "-d3",
                                           "-d4",
                                           "-D3",
                                           "-fl",
                                           "-fm",
                                           "-fs",
                                           "-f",
                                           "-fx",
                                           "-FS",
                                           "-kj",
                                           "-ks",
                                           "-ke",
                                           "-k",
                                           "-kx",
                                           "-KJ",
                                           "-ku",
                                           "-kU",
                                           "-ka",
                                           "-KA",
                                           "-n",
                                           "-3",
                                           "-i1",
                                           "-i4",
                                           "-i8",
                                           "-i32",
                                           "-i33",
                                           "-i0",
                                           "-i-4",
                                           "-s1",
                                           "-s2",
                                           "-s3",
                                           "-s0",
                                           "-s99999999999",
                                           "-e0",
                                           "-e1",
                                           "-e2",
                                           "-e30000",
                                           "-e30001",
                                           "-e-5",
                                           "-e99999999999",
                                           "-c1",
                                           "-c2",
                                           "-c255",
                                           "-c256",
                                           "-c0",
                                           "-c+3",
                                           "-t",
                                           "-tTitle",
                                           "-T",
                                           "-x",
                                           "-X",
                                           "-nx",
                                           "-na3",
                                           "-kEUC",
                                           "-kjis",
                                           "-fLarge",
                                           "-c3x",
                                           "-",
                                           "-h",
                                           "-s#",
                                           "-e#",
                                           "-c#",
                                           "-i#",
                                           "-a#",
                                           "-t@",
                                           "-t",
                                           "@",
                                           "in.txt",
                                           "in.txt",
                                           "in.txt",
                                           "dir/sub/in.txt",
                                           "a//b///c.txt",
                                           "dir/",
                                           "missing.txt",
                                           "",
                                           "\x93\xfa\x96\x7b/\x8c\xea.txt",
                                           "\xc6\xfc/\xcb\xdc.txt",
                                           "\x1b$B0/x\x1b(B",
                                           "\x82",
                                           "\xe6\x97\xa5/\xe8\xaa\x9e\xf0\x9f\x98\x80.txt",
                                           "\xef\xbb\xbf\xe3\x81/\xc3\xa9"};

// The files that exist; each holds the text. A name not here cannot be opened.
constexpr std::string_view kFiles[] = {"in.txt",
                                       "dir/sub/in.txt",
                                       "a//b///c.txt",
                                       "dir/",
                                       "\x93\xfa\x96\x7b/\x8c\xea.txt",
                                       "\xc6\xfc/\xcb\xdc.txt",
                                       "\x1b$B0/x\x1b(B",
                                       "\x82",
                                       "\xe6\x97\xa5/\xe8\xaa\x9e\xf0\x9f\x98\x80.txt",
                                       "\xef\xbb\xbf\xe3\x81/\xc3\xa9"};

struct Input {
  const uint8_t* data;
  std::size_t size;
  uint8_t next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

// A title of up to 31 bytes; no NUL (an argument cannot hold one) and no ESC (a title's bytes
// reach the footer as they are, and the stream checks below must tell commands from text).
std::string take_title(Input& input) {
  std::string title;
  for (int length = input.next() % 32; length > 0; --length) {
    const char c = static_cast<char>(input.next());
    title += c == '\0' || c == kEscape ? '?' : c;
  }
  return title;
}

std::vector<std::string> take_arguments(Input& input, int count) {
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    std::string arg(kArguments[input.next() % std::size(kArguments)]);
    if (!arg.empty() && arg.back() == '#') {
      arg.pop_back();
      arg += std::to_string(static_cast<int8_t>(input.next()));
    } else if (!arg.empty() && arg.back() == '@') {
      arg.pop_back();
      arg += take_title(input);
    }
    args.push_back(arg);
  }
  return args;
}

// Whether each job of the command line runs in dump mode, as far as the run gets: one entry per
// file name, or one for standard input when there is none. -d switches dump mode on for good,
// and -t without text uses the next argument up.
std::vector<bool> jobs_in_dump_mode(const std::vector<std::string>& args) {
  std::vector<bool> dump;
  bool dump_mode = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.empty() && arg[0] == '-') {
      if (arg.size() > 1 && (arg[1] == 'd' || arg[1] == 'D')) dump_mode = true;
      if (arg.size() == 2 && (arg[1] == 't' || arg[1] == 'T')) ++i;
    } else {
      dump.push_back(dump_mode);
    }
  }
  if (dump.empty()) dump.push_back(dump_mode);
  return dump;
}

bool has_help(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() >= 2 && arg[0] == '-' && (arg[1] == 'h' || arg[1] == 'H' || arg[1] == '?')) {
      return true;
    }
    if (arg.size() == 2 && arg[0] == '-' && (arg[1] == 't' || arg[1] == 'T')) ++i;
  }
  return false;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One text placed at a position: a line, a dump row, a header, a date or a footer.
struct Placed {
  int64_t y, x;
  std::string_view text;
};

// "y;xf" with optional signs: a position command's parameters.
bool parse_position(std::string_view command, int64_t& y, int64_t& x) {
  if (command.size() < 4 || command.back() != 'f') return false;
  const std::string_view params = command.substr(2, command.size() - 3);
  const std::size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos) return false;
  auto number = [](std::string_view digits, int64_t& value) {
    bool negative = false;
    if (!digits.empty() && digits[0] == '-') {
      negative = true;
      digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 11) return false;
    value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    return true;
  };
  return number(params.substr(0, semicolon), y) && number(params.substr(semicolon + 1), x);
}

// Reads the jobs of a stream one after another, cut into commands by the preview's parser. The
// parser is not told the jobs' kanji codes, so it takes every byte 80-FF as text.
class JobReader {
 public:
  explicit JobReader(std::string_view out) : out_(out), parser_(out) { next(); }

  bool at_end() const { return !current_; }

  // Reads one job, which must start with ESC % @, through its DCS "0J" ST. With `strict` every
  // byte must belong to a known command or to a text placed by a position command; otherwise
  // the read stops at the first position command (the set-up sequence is checked) and the end
  // of the job is not looked for.
  void read_job(bool strict, int job, std::vector<Placed>& placed) {
    const std::string where = "job " + std::to_string(job);
    FUZZ_CHECK(current_ && current_->bytes == kJobStart,
               where + " does not start with ESC % @: " + fuzz::escaped(rest(40)));
    next();
    bool in_body = false;
    for (;;) {
      FUZZ_CHECK(current_, where + " ends without DCS \"0J\" ST");
      const model::Command command = *current_;
      next();
      switch (command.kind) {
        case model::CommandKind::CONTROL:
          // Between commands only a form feed (end of sheet) or a shift byte (set-up) stands.
          FUZZ_CHECK(command.bytes == "\x0c" || command.bytes == "\x0e" || command.bytes == "\x0f",
                     where + ": stray byte " + fuzz::escaped(command.bytes));
          continue;
        case model::CommandKind::TEXT:
        case model::CommandKind::C1_CONTROL:
          FUZZ_CHECK(false, where + ": stray bytes " + fuzz::escaped(command.bytes.substr(0, 40)));
          continue;
        case model::CommandKind::MALFORMED:
          FUZZ_CHECK(false, where + ": malformed command " + fuzz::escaped(command.bytes));
          continue;
        case model::CommandKind::DCS:
          if (command.params == "0J") return;
          FUZZ_CHECK(!in_body,
                     where + ": DCS " + fuzz::escaped(command.params) + " after the set-up");
          continue;
        case model::CommandKind::ESCAPE:
          FUZZ_CHECK(!in_body && (command.bytes == "\x1b<" || command.bytes == "\x1bn" ||
                                  command.bytes == "\x1b%0"),
                     where + ": escape " + fuzz::escaped(command.bytes));
          continue;
        case model::CommandKind::CSI:
          break;
      }
      int64_t y = 0, x = 0;
      if (!parse_position(command.bytes, y, x)) continue;
      in_body = true;
      if (!strict) return;
      // A drawing command follows at once; anything else is a text placed here, up to the next
      // command that begins with ESC.
      if (current_ && current_->kind == model::CommandKind::CSI &&
          (current_->final_byte == '{' || current_->final_byte == '}')) {
        continue;
      }
      const std::size_t start = command.offset + command.bytes.size();
      std::size_t end = start;
      while (current_ && (current_->kind == model::CommandKind::TEXT ||
                          current_->kind == model::CommandKind::CONTROL)) {
        end = current_->offset + current_->bytes.size();
        next();
      }
      FUZZ_CHECK(current_, where + ": a text at the end of the stream");
      const std::string_view text = out_.substr(start, end - start);
      std::size_t line_feeds = 0;
      for (const char c : text) line_feeds += c == '\n' ? 1 : 0;
      // Each line feed of a line reaches the printer as CR LF.
      FUZZ_CHECK(text.size() - line_feeds < 1024,
                 where + ": a placed text of " + std::to_string(text.size()) + " bytes");
      placed.push_back({y, x, text});
    }
  }

 private:
  void next() { current_ = parser_.next(); }
  std::string_view rest(std::size_t size) const {
    return current_ ? out_.substr(current_->offset, size) : std::string_view{};
  }

  std::string_view out_;
  model::Parser parser_;
  std::optional<model::Command> current_;
};

// Where a dump page's lines and footer go, as the core lays them out.
struct DumpGrid {
  int64_t line_zero_y;  // 0.01 mm, line 0 of a page
  int64_t line_pitch;   // 0.01 mm
  int64_t footer_y;     // 0.01 mm, the date and "Page N of"

  bool operator==(const DumpGrid&) const = default;
};

// The grid of a dump with `pages_per_sheet`: the layout and font the job's settings force, the
// line pitch of that layout's geometry, and the places the page writer gives line 0 and the
// footer of a page it writes into memory.
DumpGrid dump_grid(int32_t pages_per_sheet) {
  job::JobSettings settings;
  settings.dump_mode = true;
  settings.pages_per_sheet = pages_per_sheet;
  job::normalise_settings(settings);
  page::PageSetup setup;
  setup.layout = {settings.paper, settings.landscape, settings.pages_per_sheet};
  setup.font = settings.font_size;
  std::string bytes;
  lips::Sink sink = lips::Sink::to_string(bytes);
  {
    lips::PrinterStream out(sink);
    page::PageWriter pages(out, setup);
    page::LineBuffer line;
    line.assign("x");
    pages.place_line(line, 0, 1);
    pages.draw_footer(1);
    out.flush();
  }
  // The first position is line 0's; the last is the footer's.
  std::vector<int64_t> ys;
  model::Parser parser(bytes);
  while (const std::optional<model::Command> command = parser.next()) {
    int64_t y = 0, x = 0;
    if (command->kind == model::CommandKind::CSI && parse_position(command->bytes, y, x)) {
      ys.push_back(y);
    }
  }
  FUZZ_CHECK(ys.size() >= 2, "the page writer placed no line and footer: " + fuzz::escaped(bytes));
  return {ys.front(), page::page_geometry(setup.layout, setup.font).line_pitch, ys.back()};
}

// The placed rows of a dump job must read back as the text, and the pages that got a footer
// must be complete.
void check_dump_job(const std::vector<Placed>& placed, std::string_view text, int job) {
  const std::string where = "dump job " + std::to_string(job);
  // A job's placed texts do not say which of the two dump layouts it has, so the two must share
  // their grid.
  static const DumpGrid grid = [] {
    const DumpGrid two = dump_grid(2);
    FUZZ_CHECK(two == dump_grid(3), "the dump layouts of two and three pages differ in grid");
    return two;
  }();
  if (text.size() >= 0x10000) return;  // rows past 64 KiB repeat the addresses of three pages
  std::set<int64_t> footer_pages;
  std::vector<int64_t> rows;
  for (const Placed& item : placed) {
    if (item.y == grid.footer_y) {
      if (item.text.substr(0, 5) == "Page ") {
        int64_t page = 0;
        for (std::size_t k = 5; k < item.text.size() && item.text[k] >= '0' && item.text[k] <= '9';
             ++k) {
          page = page * 10 + (item.text[k] - '0');
        }
        footer_pages.insert(page);
      }
      continue;
    }
    const int64_t line = (item.y - grid.line_zero_y) / grid.line_pitch;
    FUZZ_CHECK(item.y == grid.line_zero_y + line * grid.line_pitch && line >= 1 && line <= 65,
               where + ": a text at " + std::to_string(item.y));
    if (line == 1) continue;  // the header
    const std::string_view row = item.text;
    const std::optional<support::DumpRow> read = support::read_dump_row(row);
    FUZZ_CHECK(read && read->well_formed, where + ": row " + fuzz::escaped(row));
    const int64_t address = read->address;
    FUZZ_CHECK(
        address % 16 == 0 && (address / 16) % 64 == line - 2,
        where + ": row " + fuzz::escaped(row.substr(0, 10)) + " on line " + std::to_string(line));
    rows.push_back(address);
    // Each cell holds the byte at its address, and the cells past the end are empty.
    const std::string_view expected = address < static_cast<int64_t>(text.size())
                                          ? text.substr(static_cast<std::size_t>(address), 16)
                                          : std::string_view{};
    FUZZ_CHECK(read->bytes == expected, where + ": the row at " + std::to_string(address) +
                                            " reads back as " + fuzz::escaped(read->bytes));
  }
  // Every row of every page with a footer, in order, and no other row.
  const int64_t total_rows = text.empty() ? 1 : (static_cast<int64_t>(text.size()) + 15) / 16;
  std::vector<int64_t> expected;
  for (int64_t r = 0; r < total_rows; ++r) {
    if (footer_pages.count(r / 64 + 1) != 0) expected.push_back(16 * r);
  }
  FUZZ_CHECK(rows == expected, where + ": " + std::to_string(rows.size()) + " rows placed, " +
                                   std::to_string(expected.size()) + " expected");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Input input{data, size};
  const uint8_t head = input.next();
  const job::Build build = (head & 0x80) != 0 ? job::Build::SILENT : job::Build::STANDARD;
  const std::vector<std::string> args = take_arguments(input, head % 6 + 1);
  const std::string text(reinterpret_cast<const char*>(input.data), input.size);

  std::map<std::string, std::string, std::less<>> files;
  for (const std::string_view name : kFiles) files.emplace(name, text);
  std::string out, err;
  lips::Sink out_sink = lips::Sink::to_string(out);
  lips::Sink err_sink = lips::Sink::to_string(err);
  job::RunIO io{out_sink, err_sink};
  io.files = &files;
  io.stdin_data = text;
  io.source_date_epoch = "1700000000";
  const std::vector<std::string_view> views(args.begin(), args.end());
  const int status = job::run(views, build, io);

  std::string command_line;
  for (const std::string& arg : args) command_line += " [" + fuzz::escaped(arg) + "]";
  FUZZ_CHECK(status >= 0 && status <= 2, "status " + std::to_string(status) + command_line);
  if (status == 1) {
    FUZZ_CHECK(err.find("\nInvalid option \"") != std::string::npos && ends_with(err, "\"\n"),
               "status 1 with " + fuzz::escaped(err) + command_line);
  } else if (status == 2) {
    FUZZ_CHECK(err.find("\nCan't open ") != std::string::npos, "status 2" + command_line);
  } else if (!has_help(args)) {
    FUZZ_CHECK(build == job::Build::SILENT ? err.empty() : ends_with(err, "\n\n    done.\n"),
               "messages " + fuzz::escaped(err) + command_line);
  }

  const std::vector<bool> dump = jobs_in_dump_mode(args);
  if (out.empty()) {
    FUZZ_CHECK(status != 0 || has_help(args), "no job" + command_line);
    return 0;
  }
  FUZZ_CHECK(ends_with(out, kEndJob), "the stream does not end with DCS \"0J\" ST" + command_line);

  // The stream around a stray control, the control first after the mark.
  const auto around = [&out](std::size_t offset) {
    const std::size_t from = offset >= 32 ? offset - 32 : 0;
    return fuzz::escaped(std::string_view(out).substr(from, offset - from)) + " <here> " +
           fuzz::escaped(std::string_view(out).substr(offset, 32));
  };
  const std::optional<support::StrayC1> stray = support::find_stray_c1(out);
  FUZZ_CHECK(!stray, "an 8-bit control at offset " + std::to_string(stray->offset) + ", in " +
                         support::code_name(stray->code) + ": " + around(stray->offset) +
                         command_line);

  // Commands can be told from text only when neither the text nor a title can hold any: no ESC,
  // and under JIS no 8-bit byte, whose geta mark invokes the kanji set for itself.
  const auto has_8bit = [](std::string_view bytes) {
    for (const char c : bytes) {
      if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
  };
  bool jis = false;
  for (const std::string& arg : args) {
    jis = jis || (arg.size() > 2 && arg[0] == '-' && (arg[1] == 'k' || arg[1] == 'K') &&
                  (arg[2] == 'j' || arg[2] == 'J'));
  }
  bool strict = text.find(kEscape) == std::string::npos && !(jis && has_8bit(text));
  for (const std::string& arg : args) {
    strict = strict && arg.find(kEscape) == std::string::npos && !(jis && has_8bit(arg));
  }
  JobReader reader(out);
  if (!strict) {
    std::vector<Placed> ignored;
    reader.read_job(false, 1, ignored);
    return 0;
  }
  int jobs = 0;
  while (!reader.at_end()) {
    std::vector<Placed> placed;
    reader.read_job(true, ++jobs, placed);
    FUZZ_CHECK(static_cast<std::size_t>(jobs) <= dump.size(),
               "more jobs than inputs" + command_line);
    if (dump[static_cast<std::size_t>(jobs - 1)]) check_dump_job(placed, text, jobs);
  }
  if (status == 0 && !has_help(args)) {
    FUZZ_CHECK(static_cast<std::size_t>(jobs) == dump.size(),
               std::to_string(jobs) + " jobs" + command_line);
  }
  return 0;
}
