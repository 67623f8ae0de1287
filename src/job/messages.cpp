/*
 * Formats every message the programs write and sends it to a sink: errors and progress go to err_,
 * while usage and version text go to the sink the caller passes. The base Messages holds the error
 * texts and builds the banner and usage text. StandardMessages adds the progress lines, and
 * SilentMessages only adds its own banner and usage line. make_messages picks one of them by
 * Build. Each message opens with a newline, and progress lines end without one, so the next
 * message or the final "done." ends the line.
 */
#include "job/messages.h"

#include <cstdio>
#include <string>

namespace job {
namespace {

// The banner's first line; write_banner follows it with the build's credit line and kCredit.
constexpr std::string_view kBannerTitle =
    "\nFolioSet Filter for Canon LASER SHOT (LIPS)  Ver.3.00(Final)  Sep 8 1996\n";
constexpr std::string_view kCredit = "FolioSet developers\n";

}  // namespace

void Messages::cant_open(std::string_view name, std::string_view reason) {
  std::string message = "\nCan't open ";
  message.append(name);
  message.append(": ");
  message.append(reason);
  message.append("\n");
  err_.write(message);
}

void Messages::cant_read(std::string_view name, std::string_view reason) {
  std::string message = "\nCan't read ";
  message.append(name);
  message.append(": ");
  message.append(reason);
  message.append("\n");
  err_.write(message);
}

void Messages::invalid_default_option(std::string_view piece) {
  std::string message = "\nInvalid option \"";
  message.append(piece);
  message.append("\" in FOLIOSET_OPTIONS\n");
  err_.write(message);
}

void Messages::output_is_terminal() {
  err_.write("\nStandard output is a terminal: send the printer stream to a printer or a file\n");
}

// FOLIOSET_VERSION is joined to the literal " " at compile time, so it must expand to a string
// literal.
void Messages::version(lips::Sink& to) {
  std::string text(program_name());
  text.append(" " FOLIOSET_VERSION "\n");
  to.write(text);
}

void Messages::invalid_option(std::string_view argument) {
  std::string message = "\nInvalid option \"";
  message.append(argument);
  message.append("\"\n");
  err_.write(message);
}

void Messages::cant_write() {
  err_.write("\nCan't write to standard output\n");
}

// For example, prefix "\n    Printing...    ", name "a.txt" and a found UTF8 give "\n
// Printing...    a.txt (", then encoding::code_name of the code, then ")". With no code found, the
// text stops after the name.
std::string Messages::job_line(std::string_view prefix, std::string_view name,
                               std::optional<encoding::KanjiCode> found) {
  std::string text(prefix);
  text.append(name);
  if (found) {
    text.append(" (");
    text.append(encoding::code_name(*found));
    text.append(")");
  }
  return text;
}

void Messages::write_banner(std::string_view credit_line, lips::Sink& to) {
  to.write(kBannerTitle);
  to.write(credit_line);
  to.write(kCredit);
}

// The figures are the settings at the moment of the call, so "-i8 -h" shows 8 as the tab value.
// The title column always shows "stdin", not settings.title. usage_line goes through %.*s, so it
// needs no terminating null.
void Messages::write_usage(const JobSettings& settings, std::string_view usage_line,
                           lips::Sink& to) {
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer,
                "Report problems to the FolioSet developers through the project's issue tracker.\n"
                "\n"
                "%.*s"
                "\n"
                "        Options (#'s stand for an unsigned integer)\n"
                "         -a0       Size A4 portrait                    (A4L-TwoColumn)\n"
                "         -a[123]   Size A4 landscape [column]          (A4L-TwoColumn)\n"
                "         -b[123]   Size B4 landscape [column]          (A4L-TwoColumn)\n"
                "         -d[23]    Hex dump mode [column]              (OFF)\n"
                "                   (-d2 : JIS code not supported.)\n"
                "         -f[lms]   Font size [Large/Medium/Small]      (Medium)\n"
                "         -k[jse]   Kanji code [JIS/Shift-JIS/EUC]      (Shift-JIS Kanji)\n"
                "         -k[ua]    Kanji code [UTF-8/detect]           (Shift-JIS Kanji)\n"
                "         -x        Drop terminal escape sequences      (OFF)\n"
                "         -n        Print line number                   (OFF)\n"
                "         -i#       Tab positions                       (%d)\n"
                "         -s#       Start page                          (%d)\n"
                "         -e#       End page                            (%d)\n"
                "         -c#       Copy pages                          (%d)\n"
                "         -t TITLE  Print TITLE on footer               (%s)\n"
                "         -3        Use LIPS3 mode                      (LIPS2)\n"
                "         -h        This display\n",
                static_cast<int>(usage_line.size()), usage_line.data(), settings.tab_width,
                settings.first_sheet, settings.last_sheet, settings.copies, "stdin");
  // snprintf cuts text longer than the 2047 characters the buffer holds and still ends it with a
  // null, so the write stops at the buffer's end.
  to.write(buffer);
}

// Only the standard build writes the banner when the run starts; the silent one shows it only with
// its usage text.
void StandardMessages::start() {
  write_banner("                        for OS/2     by ", err_);
}

void StandardMessages::printing(std::string_view name, std::optional<encoding::KanjiCode> found) {
  err_.write(job_line("\n    Printing...    ", name, found));
}

// The geta count is shown only when it is above zero. The UTF-8 hint rides on that line, or stands
// alone when no character needed a geta mark.
void StandardMessages::printed(std::string_view name, const JobReport& report) {
  if (report.geta_marks > 0) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "\n    Characters printed as geta marks (no printable form): %lld%s",
                  static_cast<long long>(report.geta_marks),
                  report.input_looks_utf8 ? " (the input looks like UTF-8: use -ku)" : "");
    err_.write(text);
  } else if (report.input_looks_utf8) {
    // UTF-8 read as Shift-JIS can print without a geta mark, as half-width kana.
    err_.write("\n    The input looks like UTF-8: use -ku");
  }
  // Sent only when the job stopped at kLastSheetLimit, the largest value -e accepts; the sheet
  // number in the text is written out, not read from the limit.
  if (report.stopped_after_sheet == kLastSheetLimit) {
    std::string text = "\n    Stopped after sheet 30000: the rest of ";
    text.append(name);
    text.append(" is not printed");
    err_.write(text);
  }
}

void StandardMessages::done() {
  err_.write("\n\n    done.\n");
}

// The driver passes the arguments after the last file, joined with single spaces.
void StandardMessages::options_after_last_file(std::string_view arguments) {
  std::string text = "\n    Options after the last file change nothing: ";
  text.append(arguments);
  err_.write(text);
}

void StandardMessages::usage(const JobSettings& settings, lips::Sink& to) {
  write_usage(settings, "    Usage: folioset [[option...] [filename...]]...\n", to);
}

// The silent build writes no banner at start, so its usage text carries the banner itself.
void SilentMessages::usage(const JobSettings& settings, lips::Sink& to) {
  write_banner("                                      Silent Version    by ", to);
  write_usage(settings, "    Usage: folioset.silent [[option...] [file...]]...\n", to);
}

// Any Build other than SILENT gets the standard messages.
std::unique_ptr<Messages> make_messages(Build build, lips::Sink& err) {
  if (build == Build::SILENT) return std::make_unique<SilentMessages>(err);
  return std::make_unique<StandardMessages>(err);
}

}  // namespace job
