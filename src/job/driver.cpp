#include "job/driver.h"

#include <cstdio>
#include <memory>

#include "job/job.h"
#include "printer/setup.h"
#include "text/kanji.h"
#include "text/pagination.h"

namespace job {
namespace {

constexpr unsigned char kEscape = 0x1B;

// Reads a JIS shift escape at text[i], if the whole escape lies in the text: +1 kanji-in,
// -1 kanji-out, 0 none.
int title_shift_escape(std::string_view text, std::size_t i) {
  if (static_cast<unsigned char>(text[i]) != kEscape || i + 2 >= text.size()) return 0;
  const char first = text[i + 1];
  const char second = text[i + 2];
  if (first == '$' && (second == '@' || second == 'B')) return 1;
  if (first == '(' && (second == 'B' || second == 'H' || second == 'J')) return -1;
  return 0;
}

// Parses SOURCE_DATE_EPOCH: a non-negative decimal count of seconds that gives a 4-digit year.
bool parse_epoch(const char* text, std::time_t& seconds) {
  if (text == nullptr || *text == '\0') return false;
  unsigned long long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    if (value > 253402300799ULL) return false;  // 9999-12-31T23:59:59Z
  }
  seconds = static_cast<std::time_t>(value);
  return true;
}

void write_progress(Build build, printer::Sink& err, std::string_view name) {
  if (build != Build::STANDARD) return;
  std::string message = "\n    Printing...    ";
  message.append(name);
  err.write(message);
}

void print_job(Job& job) {
  printer::setup_printer(job.settings, job.out, job.geometry);
  job.invoked_set = 0;  // set-up leaves G0 invoked
  text::print_pages(job);
}

InputStream::Mode input_mode(const JobSettings& settings) {
  // A dump shows the file's true bytes; text reads through the text-mode translation.
  return settings.dump_mode ? InputStream::Mode::RAW : InputStream::Mode::TEXT;
}

class Driver {
 public:
  Driver(Build build, RunIO& io, printer::PrinterStream& out) : build_(build), io_(io), job_(out) {}

  void run(std::span<const std::string_view> args, std::string_view date_stamp) {
    if (build_ == Build::STANDARD) write_banner(build_, io_.err);
    job_.settings.date_stamp = date_stamp;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!args[i].empty() && args[i][0] == '-') {
        i = apply_option(job_.settings, title_given_, args, i, build_, io_.err);
      } else {
        ++files_named_;
        file_job(args[i]);
      }
    }
    if (files_named_ == 0) stdin_job();
  }

 private:
  bool open_input(std::string_view name) {
    const InputStream::Mode mode = input_mode(job_.settings);
    if (io_.files != nullptr) {
      const auto found = io_.files->find(name);
      if (found == io_.files->end()) return false;
      job_.input.attach_memory(found->second, true, mode);
      return true;
    }
    const std::string path(name);
    return job_.input.open_file(path.c_str(), mode);
  }

  void file_job(std::string_view name) {
    if (!open_input(name)) {
      std::string message = "\nCan't open ";
      message.append(name);
      message.append("\n");
      io_.err.write(message);
      throw Exit{2};
    }
    write_progress(build_, io_.err, name);
    // Each job starts outside a kanji run, whatever the previous file left.
    job_.kanji_in = false;
    JobSettings& settings = job_.settings;
    if (!title_given_) {
      measure_title(settings, name, true);
    } else if (settings.title_width == 0) {
      measure_title(settings, settings.title, false);
    }
    print_job(job_);
    job_.input.close();
    job_.out.end_job();
  }

  void stdin_job() {
    write_progress(build_, io_.err, "stdin");
    job_.kanji_in = false;
    JobSettings& settings = job_.settings;
    if (settings.title_width == 0) measure_title(settings, settings.title, false);
    const InputStream::Mode mode = input_mode(settings);
    if (io_.stdin_data) {
      job_.input.attach_memory(*io_.stdin_data, false, mode);
    } else {
      job_.input.attach_fd(io_.stdin_fd, mode);
    }
    print_job(job_);
    job_.input.close();  // leaves the descriptor open
    job_.out.end_job();
  }

  Build build_;
  RunIO& io_;
  Job job_;
  int files_named_ = 0;
  bool title_given_ = false;
};

}  // namespace

void measure_title(JobSettings& settings, std::string_view text, bool split_at_slash) {
  settings.title = text;
  int32_t width = 0;
  const bool jis = settings.kanji_code == KanjiCode::JIS;
  bool kanji = false;  // the title's own JIS shift state
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    text::ByteClass kind;
    if (jis) {
      if (const int shift = title_shift_escape(text, i)) {
        kanji = shift > 0;
        i += 3;
        continue;
      }
      kind = kanji ? text::PAIR_WIDE : text::SINGLE;
    } else {
      kind = settings.kanji_code == KanjiCode::EUC ? text::classify_euc(c) : text::classify_sjis(c);
    }
    if (kind == text::SINGLE) {
      if (split_at_slash && c == '/') {
        settings.title = text.substr(i + 1);
        width = 0;
      } else {
        ++width;
      }
      ++i;
    } else if (i + 1 >= text.size()) {
      ++width;  // a lead byte with no second byte
      ++i;
    } else {
      width += kind == text::PAIR_WIDE ? 2 : 1;
      i += 2;
    }
  }
  settings.title_width = width;
}

std::string make_date_stamp(const char* source_date_epoch, std::time_t now) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm parts{};
  std::time_t fixed;
  if (parse_epoch(source_date_epoch, fixed)) {
    gmtime_r(&fixed, &parts);
  } else {
    localtime_r(&now, &parts);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d\n", kDays[parts.tm_wday % 7],
                kMonths[parts.tm_mon % 12], parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, parts.tm_year + 1900);
  return text;
}

int run(std::span<const std::string_view> args, Build build, RunIO& io) {
  const std::string date_stamp = make_date_stamp(io.source_date_epoch, std::time(nullptr));
  printer::PrinterStream out(io.out);
  // The driver holds the 64 KiB input buffer and the line buffer: keep it off the stack.
  auto driver = std::make_unique<Driver>(build, io, out);
  int status = 0;
  bool finished = false;
  try {
    driver->run(args, date_stamp);
    finished = true;
  } catch (const Exit& exit) {
    status = exit.status;
  }
  out.flush();
  if (status == 0) {
    if (out.failed()) {
      io.err.write("\nCan't write to standard output\n");
      return 3;
    }
    if (finished && build == Build::STANDARD) io.err.write("\n\n    done.\n");
  }
  return status;
}

}  // namespace job
