#include "job/settings.h"

#include <cstdio>
#include <string>

#include "printer/sink.h"

namespace job {
namespace {

constexpr std::string_view kBannerTitle =
    "\nFolioSet Filter for Canon LASER SHOT (LIPS)  Ver.3.00(Final)  Sep 8 1996\n";
constexpr std::string_view kCredit = "FolioSet developers\n";

// Reads a decimal integer from s the way a formatted scan of one integer does: white space,
// an optional sign, digits. Out-of-range values saturate. Returns false when no digit follows.
bool scan_int(std::string_view s, int32_t& value) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size() || s[i] < '0' || s[i] > '9') return false;
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative) {
    value = static_cast<int32_t>(-magnitude);
  } else {
    value = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
  }
  return true;
}

[[noreturn]] void invalid_option(std::string_view argument, printer::Sink& err) {
  std::string message = "\nInvalid option \"";
  message.append(argument);
  message.append("\"\n");
  err.write(message);
  throw Exit{1};
}

}  // namespace

void write_banner(Build build, printer::Sink& err) {
  err.write(kBannerTitle);
  if (build == Build::STANDARD) {
    err.write("                        for OS/2     by ");
  } else {
    err.write("                                      Silent Version    by ");
  }
  err.write(kCredit);
}

void print_help(const JobSettings& settings, Build build, printer::Sink& err) {
  if (build == Build::SILENT) write_banner(build, err);
  char buffer[2048];
  std::snprintf(
      buffer, sizeof buffer,
      "Report problems to the FolioSet developers through the project's issue tracker.\n"
      "\n"
      "%s"
      "\n"
      "        Options (#'s stand for an unsigned integer)\n"
      "         -a0       Size A4 portrait                    (A4L-TwoColumn)\n"
      "         -a[123]   Size A4 landscape [column]          (A4L-TwoColumn)\n"
      "         -b[123]   Size B4 landscape [column]          (A4L-TwoColumn)\n"
      "         -d[23]    Hex dump mode [column]              (OFF)\n"
      "                   (-d2 : JIS code not supported.)\n"
      "         -f[lms]   Font size [Large/Medium/Small]      (Medium)\n"
      "         -k[jse]   Kanji code [JIS/Shift-JIS/EUC]      (Shift-JIS Kanji)\n"
      "         -n        Print line number                   (OFF)\n"
      "         -i#       Tab positions                       (%d)\n"
      "         -s#       Start page                          (%d)\n"
      "         -e#       End page                            (%d)\n"
      "         -c#       Copy pages                          (%d)\n"
      "         -t TITLE  Print TITLE on footer               (%s)\n"
      "         -3        Use LIPS3 mode                      (LIPS2)\n"
      "         -h        This display\n",
      build == Build::STANDARD ? "    Usage: folioset [[option...] [filename...]]...\n"
                               : "    Usage: folioset.silent [[option...] [file...]]...\n",
      settings.tab_width, settings.start_page, settings.end_page, settings.copies, "stdin");
  err.write(buffer);
}

std::size_t apply_option(JobSettings& settings, bool& title_given,
                         std::span<const std::string_view> args, std::size_t position,
                         Build build, printer::Sink& err) {
  const std::string_view argument = args[position];
  const unsigned char letter = argument.size() > 1 ? static_cast<unsigned char>(argument[1]) : 0;
  const std::string_view rest = argument.size() > 2 ? argument.substr(2) : std::string_view{};
  const char third = rest.empty() ? '\0' : rest[0];
  // A number replaces the field when digits follow; either way the field is then validated.
  auto read_number = [&](int32_t& field) { scan_int(rest, field); };

  switch (letter) {
    case 'a':
    case 'A':
      settings.paper = PaperSize::A4;
      read_number(settings.columns);
      if (settings.columns < 0 || settings.columns > 3) invalid_option(argument, err);
      settings.landscape = settings.columns != 0;
      if (settings.columns == 0) settings.columns = 1;
      break;
    case 'b':
    case 'B':
      settings.paper = PaperSize::B4;
      read_number(settings.columns);
      if (settings.columns < 1 || settings.columns > 3) invalid_option(argument, err);
      break;
    case 'c':
    case 'C':
      read_number(settings.copies);
      if (settings.copies < 1 || settings.copies > 255) invalid_option(argument, err);
      break;
    case 'd':
    case 'D':
      settings.dump_mode = true;
      read_number(settings.columns);
      if (settings.columns != 2 && settings.columns != 3) invalid_option(argument, err);
      break;
    case 'e':
    case 'E':
      read_number(settings.end_page);
      if (settings.end_page > 30000) invalid_option(argument, err);
      break;
    case 'f':
    case 'F':
      switch (third) {
        case 'l':
        case 'L':
          settings.font_size = FontSize::LARGE;
          settings.char_pitch = 169;
          break;
        case 'm':
        case 'M':
          settings.font_size = FontSize::MEDIUM;
          settings.char_pitch = 127;
          break;
        case 's':
        case 'S':
          settings.font_size = FontSize::SMALL;
          settings.char_pitch = 85;
          break;
        default:
          invalid_option(argument, err);
      }
      break;
    case 'i':
    case 'I':
      // A tab width below 1 has no tab stops, so it is refused like one above 32.
      read_number(settings.tab_width);
      if (settings.tab_width < 1 || settings.tab_width > 32) invalid_option(argument, err);
      break;
    case 'k':
    case 'K':
      switch (third) {
        case 'e':
        case 'E':
          settings.kanji_code = KanjiCode::EUC;
          break;
        case 's':
        case 'S':
          settings.kanji_code = KanjiCode::SJIS;
          break;
        case 'j':
        case 'J':
          settings.kanji_code = KanjiCode::JIS;
          break;
        default:
          break;  // an unknown code letter changes nothing
      }
      break;
    case 'n':
    case 'N':
      settings.line_numbers = true;
      break;
    case 's':
    case 'S':
      read_number(settings.start_page);
      if (settings.start_page < 1) invalid_option(argument, err);
      break;
    case 't':
    case 'T':
      if (argument.size() > 2) {
        settings.title = rest;
      } else {
        // The title is the next argument whatever it looks like; with none left there is none.
        if (position + 1 >= args.size()) invalid_option(argument, err);
        settings.title = args[++position];
      }
      settings.title_width = 0;
      title_given = true;
      break;
    case '3':
      settings.lips3 = true;
      break;
    case 'h':
    case 'H':
    case '?':
      print_help(settings, build, err);
      throw Exit{0};
    default:
      invalid_option(argument, err);
  }
  return position;
}

}  // namespace job
