#include "model/printer.h"

#include <cstdio>

namespace model {
namespace {

// Coordinates beyond a kilometre are clamped, so that they stay in the range lengths keep.
constexpr long long coordinate_limit = 100'000'000;

Length clamp_coordinate(Length value) {
  if (value > coordinate_limit) return coordinate_limit;
  if (value < -coordinate_limit) return -coordinate_limit;
  return value;
}

// The numeric parameters of a control sequence or a device control string: an optional
// leading '?', then values separated by ';', each empty or an optionally signed number.
struct Params {
  bool valid = true;
  bool private_marker = false;
  std::vector<std::optional<int>> values;
};

Params parse_params(std::string_view text) {
  Params params;
  if (!text.empty() && text.front() == '?') {
    params.private_marker = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return params;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    std::string_view piece = text.substr(start, end - start);
    if (piece.empty()) {
      params.values.emplace_back();
    } else {
      const bool negative = piece.front() == '-';
      if (negative) piece.remove_prefix(1);
      if (piece.empty() || piece.size() > 9) {
        params.valid = false;
        return params;
      }
      int value = 0;
      for (char c : piece) {
        if (c < '0' || c > '9') {
          params.valid = false;
          return params;
        }
        value = value * 10 + (c - '0');
      }
      params.values.emplace_back(negative ? -value : value);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return params;
}

// Exactly n values, all present.
bool has_values(const Params& params, std::size_t n) {
  if (!params.valid || params.values.size() != n) return false;
  for (const auto& value : params.values) {
    if (!value) return false;
  }
  return true;
}

std::string at(Point p) {
  return "y=" + p.y.text() + " x=" + p.x.text();
}

// "G0" to "G3". Appended, not written "G" + std::to_string(set): GCC 12 at -O3 warns falsely
// (-Wrestrict) on a short literal put in front of a temporary string.
std::string set_name(int set) {
  std::string name = "G";
  name += std::to_string(set);
  return name;
}

std::string millimetres(Length units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f mm", units.value() / 100);
  return text;
}

const char* repertoire_name(Repertoire repertoire) {
  switch (repertoire) {
    case Repertoire::ASCII:
      return "ASCII";
    case Repertoire::KANA:
      return "kana";
    case Repertoire::KANJI:
      return "kanji";
  }
  return "";
}

const char* kanji_mode_name(KanjiMode mode) {
  switch (mode) {
    case KanjiMode::JIS:
      return "JIS";
    case KanjiMode::EUC:
      return "EUC";
    case KanjiMode::SJIS:
      return "Shift-JIS";
  }
  return "";
}

// The page formats: the code of the page-format command and the sheet it selects.
struct FormatCode {
  int code;
  PageFormat format;
  const char* name;
};
constexpr FormatCode format_codes[] = {
    {14, {Paper::A4, false}, "A4 portrait"},
    {15, {Paper::A4, true}, "A4 landscape"},
    {25, {Paper::B4, true}, "B4 landscape"},
};

// Sheet sizes, portrait.
constexpr int a4_short = 21000, a4_long = 29700;
constexpr int b4_short = 25700, b4_long = 36400;

// The character repertoire named by the last part of a font name.
struct RepertoireSuffix {
  std::string_view suffix;
  Repertoire repertoire;
};
constexpr RepertoireSuffix repertoire_suffixes[] = {
    {".N_USA", Repertoire::ASCII},
    {".KATA", Repertoire::KANA},
    {".J83", Repertoire::KANJI},
};

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Digits at position i of a text, as a number, or -1.
int digits_at(std::string_view text, std::size_t i, std::size_t count) {
  if (i + count > text.size()) return -1;
  int value = 0;
  for (std::size_t k = i; k < i + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return -1;
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

}  // namespace

int PageFormat::width() const {
  const int short_side = paper == Paper::A4 ? a4_short : b4_short;
  const int long_side = paper == Paper::A4 ? a4_long : b4_long;
  return landscape ? long_side : short_side;
}

int PageFormat::height() const {
  const int short_side = paper == Paper::A4 ? a4_short : b4_short;
  const int long_side = paper == Paper::A4 ? a4_long : b4_long;
  return landscape ? short_side : long_side;
}

Length Font::pitch() const {
  return cell_width * width_percent / 100;
}

Length Font::size() const {
  return height * height_percent / 100;
}

// One character as decoded from the text bytes: the set whose font draws it.
struct Printer::Glyph {
  int set;
  Repertoire repertoire;
  char32_t code;
  int cells;
};

const Font& Printer::font_of(int set) const {
  static const Font no_font;
  return s_.sets[set] ? *s_.sets[set] : no_font;
}

std::string Printer::set_description(int set) const {
  std::string text = set_name(set);
  if (s_.sets[set]) return text + " (" + repertoire_name(s_.sets[set]->repertoire) + " font)";
  return text + " (no font)";
}

void Printer::start_job() {
  s_ = State();
  s_.in_job = true;
  ++job_;
}

std::string Printer::eject() {
  s_.sheet.number = ++sheet_count_;
  s_.sheet.job = job_;
  s_.sheet.format = s_.format;
  sheets_.push_back(std::move(s_.sheet));
  s_.sheet = Sheet();
  return "end of sheet " + std::to_string(sheet_count_);
}

// Decodes text bytes by the job's kanji code and the sets in use. A code that no character
// stands for still takes its cells, drawn as a substitute, so that the text after it keeps the
// columns FolioSet counted for it. The parser leaves no C1 control in text; should one be met
// all the same, it is such a code.
std::vector<Printer::Glyph> Printer::decode(std::string_view bytes) {
  std::vector<Glyph> glyphs;
  const std::size_t n = bytes.size();
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  auto find_set = [&](Repertoire repertoire) {
    for (int set = 0; set < 4; ++set) {
      if (s_.sets[set] && s_.sets[set]->repertoire == repertoire) return set;
    }
    return s_.invoked;
  };
  auto undefined = [&](int set, int cells) {
    glyphs.push_back(
        {set, font_of(set).repertoire, cells == 2 ? undefined_wide : undefined_narrow, cells});
  };
  // A character of a set from 7-bit codes; high tells whether the codes came as 8-bit bytes.
  // The space position (20, or A0) is a blank cell in every set.
  auto from_set = [&](int set, std::size_t i, bool high) -> std::size_t {
    const unsigned char v = byte(i) & 0x7F;
    const Repertoire repertoire = font_of(set).repertoire;
    if (v == 0x20) {
      glyphs.push_back({set, repertoire, U' ', 1});
      return 1;
    }
    if (v < 0x20 || v == 0x7F) {
      undefined(set, 1);
      return 1;
    }
    switch (repertoire) {
      case Repertoire::ASCII:
        glyphs.push_back({set, repertoire, v, 1});
        return 1;
      case Repertoire::KANA: {
        const char32_t c = kana_to_unicode(v);
        glyphs.push_back({set, repertoire, c ? c : undefined_narrow, 1});
        return 1;
      }
      case Repertoire::KANJI: {
        // A pair: two bytes 21-7E, or in 8-bit codes a second byte A0-FE (a pair ending in A0
        // stands for no character).
        const unsigned char second = i + 1 < n ? byte(i + 1) : 0;
        const bool pair =
            high ? second >= 0xA0 && second <= 0xFE : second >= 0x21 && second <= 0x7E;
        if (!pair) {
          undefined(set, 1);
          return 1;
        }
        const char32_t c = kanji_.from_jis(v, second & 0x7F);
        glyphs.push_back({set, repertoire, c ? c : undefined_wide, 2});
        return 2;
      }
    }
    return 1;
  };
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      i += from_set(s_.invoked, i, false);
    } else if (s_.kanji_mode == KanjiMode::SJIS) {
      // A lead and a trail byte make a kanji, A1-DF a half-width kana; any other byte (A0,
      // FD-FF, a lead byte E0-FC without its trail byte) stands for no character and takes one
      // cell.
      if (sjis_lead(b) && i + 1 < n && sjis_trail(byte(i + 1))) {
        const char32_t c = kanji_.from_sjis(b, byte(i + 1));
        glyphs.push_back(
            {find_set(Repertoire::KANJI), Repertoire::KANJI, c ? c : undefined_wide, 2});
        i += 2;
      } else if (b >= 0xA1 && b <= 0xDF) {
        glyphs.push_back(
            {find_set(Repertoire::KANA), Repertoire::KANA, kana_to_unicode(b - 0x80), 1});
        i += 1;
      } else {
        undefined(s_.invoked, 1);
        i += 1;
      }
    } else if (b >= 0xA0) {
      i += from_set(1, i, true);
    } else if (high_text_length(s_.kanji_mode, bytes, i) == 2) {
      // EUC single shift 2 before a kana byte: the character comes from G2.
      i += 1 + from_set(2, i + 1, true);
    } else {
      undefined(s_.invoked, 1);
      i += 1;
    }
  }
  return glyphs;
}

Note Printer::text(std::string_view bytes) {
  const std::vector<Glyph> glyphs = decode(bytes);
  std::string all;
  int undefined = 0;
  std::size_t k = 0;
  while (k < glyphs.size()) {
    const Font& font = font_of(glyphs[k].set);
    TextRun run;
    run.origin = s_.position;
    run.repertoire = glyphs[k].repertoire;
    run.pitch = font.pitch();
    run.height = font.size();
    run.bold = s_.bold;
    run.underline = s_.underline;
    const Glyph& first = glyphs[k];
    for (; k < glyphs.size() && glyphs[k].set == first.set &&
           glyphs[k].repertoire == first.repertoire && glyphs[k].cells == first.cells;
         ++k) {
      append_utf8(run.text, glyphs[k].code);
      run.cells += glyphs[k].cells;
      ++run.characters;
      if (glyphs[k].code == undefined_narrow || glyphs[k].code == undefined_wide) ++undefined;
    }
    s_.position.x = clamp_coordinate(run.end_x());
    all += run.text;
    s_.sheet.texts.push_back(std::move(run));
  }
  std::string meaning = "text: " + all;
  if (undefined > 0) meaning += " (" + std::to_string(undefined) + " undefined codes)";
  return {true, meaning};
}

Note Printer::invoke(int set) {
  s_.invoked = set;
  return {true, "select " + set_description(set)};
}

Note Printer::control(unsigned char byte) {
  switch (byte) {
    case 0x0F:
      return invoke(0);
    case 0x0E:
      return invoke(1);
    case 0x0C:
      return {true, "form feed: " + eject()};
    case 0x0D:
      s_.position.x = 0;
      return {true, "carriage return"};
    case 0x0A:
      s_.position.y = clamp_coordinate(s_.position.y + font_of(s_.invoked).size());
      return {true, "line feed to y=" + s_.position.y.text()};
  }
  return {false, "control code"};
}

Note Printer::escape(const Command& command) {
  const std::string_view i = command.intermediates;
  const unsigned char f = command.final_byte;
  if (i == "%" && f == '@') {
    const bool open = s_.in_job;
    if (open && !s_.sheet.blank()) eject();
    start_job();
    std::string meaning = "start of job " + std::to_string(job_);
    if (open) meaning += " (job " + std::to_string(job_ - 1) + " was not ended)";
    return {true, meaning};
  }
  if (i == "%" && f == '0') {
    s_.kanji_mode = KanjiMode::SJIS;
    return {true, "kanji code Shift-JIS"};
  }
  if (i.empty() && f == '<') {
    s_.invoked = 0;
    s_.bold = s_.underline = false;
    return {true, "initialise: G0 in use, attributes off"};
  }
  if (i.empty() && f == 'n') return invoke(2);
  return {false, "escape sequence"};
}

Note Printer::font_size(const Command& command) {
  const Params params = parse_params(command.params);
  const std::string set = set_name(s_.invoked);
  if (!s_.sets[s_.invoked]) return {false, "character size for " + set + ", which has no font"};
  Font& font = *s_.sets[s_.invoked];
  if (command.final_byte == 'K' && params.private_marker && has_values(params, 1) &&
      *params.values[0] >= 100 && *params.values[0] <= 100000) {
    // Characters per 100 inches; a kanji font counts its full-width characters.
    const int per_100_inches = *params.values[0];
    const int cells = font.repertoire == Repertoire::KANJI ? 2 : 1;
    font.cell_width = Length::ratio(100LL * units_per_inch, 1LL * per_100_inches * cells);
    char text[96];
    std::snprintf(text, sizeof text, "%s character pitch: %.2f per inch (", set.c_str(),
                  per_100_inches / 100.0);
    return {true, text + millimetres(font.cell_width * cells) + ")"};
  }
  if (command.final_byte == 'C' && !params.private_marker && has_values(params, 1) &&
      *params.values[0] >= 1 && *params.values[0] <= 100000) {
    font.height = s_.size_unit * *params.values[0];
    return {true, set + " character size: " + std::to_string(*params.values[0]) + " units (" +
                      millimetres(font.height) + ")"};
  }
  if (command.final_byte == 'B' && !params.private_marker && has_values(params, 2) &&
      *params.values[0] >= 10 && *params.values[0] <= 1000 && *params.values[1] >= 10 &&
      *params.values[1] <= 1000) {
    font.height_percent = *params.values[0];
    font.width_percent = *params.values[1];
    const int cells = font.repertoire == Repertoire::KANJI ? 2 : 1;
    return {true, set + " characters scaled to " + std::to_string(font.height_percent) +
                      "% high and " + std::to_string(font.width_percent) + "% wide (pitch " +
                      millimetres(font.pitch() * cells) + ", height " + millimetres(font.size()) +
                      ")"};
  }
  return {false, "control sequence"};
}

Note Printer::csi(const Command& command) {
  const Params params = parse_params(command.params);
  const std::string_view i = command.intermediates;
  const unsigned char f = command.final_byte;
  const Note unknown{false, "control sequence"};
  if (!params.valid) return unknown;
  if (i == " ") {
    if (f == 'K' || f == 'C' || f == 'B') return font_size(command);
    if (f == 'I' && command.params == "2") {
      s_.size_unit = Length::ratio(units_per_inch, 720);
      return {true, "size unit: 1/720 inch"};
    }
    if (f == 'I' && command.params == "?6") return {true, "size unit: 0.01 mm"};
    return unknown;
  }
  if (!i.empty()) return unknown;
  switch (f) {
    case 'f':
      if (params.private_marker || !has_values(params, 2)) return unknown;
      s_.position = Point{*params.values[0], *params.values[1]};
      return {true, "move to " + at(s_.position)};
    case '{':
      if (!command.params.empty()) return unknown;
      s_.mark = s_.position;
      return {true, "mark point " + at(s_.position)};
    case '}': {
      const bool box = command.params.empty();
      if (!box && command.params != ";1;;;") return unknown;
      if (!s_.mark) return {false, box ? "box with no marked point" : "line with no marked point"};
      if (box) {
        s_.sheet.boxes.push_back({*s_.mark, s_.position});
        return {true, "box from " + at(*s_.mark) + " to " + at(s_.position)};
      }
      s_.sheet.lines.push_back({*s_.mark, s_.position});
      return {true, "line from " + at(*s_.mark) + " to " + at(s_.position)};
    }
    case 'p':
      if (params.private_marker || !has_values(params, 3) || *params.values[1] != 0 ||
          *params.values[2] != 0) {
        return unknown;
      }
      for (const FormatCode& code : format_codes) {
        if (code.code == *params.values[0]) {
          s_.format = code.format;
          return {true, std::string("page format: ") + code.name};
        }
      }
      return unknown;
    case 'h':
    case 'l': {
      const bool set = f == 'h';
      if (command.params == "11") {
        return {true, set ? "positions in size units" : "positions in character cells"};
      }
      if (command.params == "?1" || command.params == "?2" || command.params == "?25") {
        return {true, std::string(set ? "set" : "reset") + " mode " + std::string(command.params)};
      }
      return unknown;
    }
    case 'm': {
      if (params.private_marker) return unknown;
      std::string meaning;
      auto add = [&](const char* what) {
        meaning += (meaning.empty() ? "" : ", ") + std::string(what);
      };
      std::vector<std::optional<int>> values = params.values;
      if (values.empty()) values.emplace_back(0);
      for (const auto& value : values) {
        switch (value.value_or(0)) {
          case 0:
            s_.bold = s_.underline = false;
            add("attributes off");
            break;
          case 1:
            s_.bold = true;
            add("bold");
            break;
          case 2:
          case 22:
            s_.bold = false;
            add("bold off");
            break;
          case 4:
            s_.underline = true;
            add("underline");
            break;
          case 24:
            s_.underline = false;
            add("underline off");
            break;
          default:
            return unknown;
        }
      }
      return {true, meaning};
    }
    case 'v':
      if (params.private_marker || !has_values(params, 1) || *params.values[0] < 1) return unknown;
      return {true, "copies: " + std::to_string(*params.values[0])};
  }
  return unknown;
}

Note Printer::assign_font(std::string_view text) {
  const std::string_view name = text.substr(1);
  Font font;
  font.name = std::string(name);
  bool known = false;
  for (const RepertoireSuffix& entry : repertoire_suffixes) {
    if (ends_with(name, entry.suffix)) {
      font.repertoire = entry.repertoire;
      known = true;
    }
  }
  if (!known) return {false, "font of an unknown character set"};
  // Bitmap fonts give their cell in dots: "A" with width and height (half-width sets), "K"
  // with the square of a kanji. The scalable fonts take their size from later commands.
  const Length dot = Length::ratio(units_per_inch, s_.resolution);
  const int width = digits_at(name, 1, 2);
  const int height = digits_at(name, 3, 2);
  std::string size = "scalable";
  if (name.front() == 'A' && width > 0 && height > 0 && font.repertoire != Repertoire::KANJI) {
    font.cell_width = dot * width;
    font.height = dot * height;
    size = std::to_string(width) + "x" + std::to_string(height) + " dots";
  } else if (name.front() == 'K' && width > 0 && font.repertoire == Repertoire::KANJI) {
    font.cell_width = dot * width / 2;
    font.height = dot * width;
    size = std::to_string(width) + "x" + std::to_string(width) + " dots";
  } else if (font.repertoire == Repertoire::KANJI) {
    font.cell_width = 127;
  }
  s_.sets[s_.invoked] = font;
  std::string meaning = set_name(s_.invoked) + " font " + font.name + ": " +
                        repertoire_name(font.repertoire) + ", " + size;
  if (size != "scalable") {
    const int cells = font.repertoire == Repertoire::KANJI ? 2 : 1;
    meaning +=
        ", pitch " + millimetres(font.pitch() * cells) + ", height " + millimetres(font.size());
  }
  return {true, meaning};
}

Note Printer::dcs(const Command& command) {
  const std::string_view text = command.params;
  const Note unknown{false, "device control string"};
  if (!text.empty() && text.front() == 'z' && text.size() > 1) return assign_font(text);
  if (text.empty() || text.back() != 'J') return unknown;
  const Params params = parse_params(text.substr(0, text.size() - 1));
  if (params.private_marker) return unknown;
  if (has_values(params, 1) && *params.values[0] == 0) {
    const int job = job_;
    std::string meaning = "end of job " + std::to_string(job);
    if (!s_.sheet.blank()) meaning += ", " + eject();
    s_.in_job = false;
    return {true, meaning};
  }
  if (has_values(params, 3)) {
    const int level = *params.values[0];
    const int resolution = *params.values[1];
    const int code = *params.values[2];
    if ((level == 21 || level == 31) && resolution >= 60 && resolution <= 1200 &&
        (code == 1 || code == 2)) {
      s_.level = level / 10;
      s_.resolution = resolution;
      s_.kanji_mode = code == 2 ? KanjiMode::EUC : KanjiMode::JIS;
      return {true, std::string("enter LIPS ") + (s_.level == 3 ? "III" : "II") + ", " +
                        std::to_string(resolution) + " dpi, kanji code " +
                        kanji_mode_name(s_.kanji_mode)};
    }
  }
  return unknown;
}

Note Printer::execute(const Command& command) {
  if (command.kind == CommandKind::MALFORMED) return {false, "incomplete sequence"};
  // The printer obeys 8-bit controls, but FolioSet sends none on purpose: each is unknown, so
  // that the listing, standard error and the exit status show it, and skipped.
  if (command.kind == CommandKind::C1_CONTROL) return {false, "8-bit control code"};
  if (command.eight_bit) {
    return {false, command.kind == CommandKind::CSI ? "8-bit control sequence"
                                                    : "8-bit device control string"};
  }
  const bool starts_job = command.kind == CommandKind::ESCAPE && command.intermediates == "%" &&
                          command.final_byte == '@';
  if (!s_.in_job && !starts_job) return {false, "outside a job"};
  switch (command.kind) {
    case CommandKind::TEXT:
      return text(command.bytes);
    case CommandKind::CONTROL:
      return control(static_cast<unsigned char>(command.bytes[0]));
    case CommandKind::ESCAPE:
      return escape(command);
    case CommandKind::CSI:
      return csi(command);
    case CommandKind::DCS:
      return dcs(command);
    case CommandKind::C1_CONTROL:
    case CommandKind::MALFORMED:
      break;
  }
  return {false, "incomplete sequence"};
}

Note Printer::finish() {
  if (!s_.in_job) return {true, ""};
  std::string meaning = "end of stream inside job " + std::to_string(job_);
  if (!s_.sheet.blank()) meaning += ", " + eject();
  s_.in_job = false;
  return {true, meaning};
}

Interpretation interpret(std::string_view stream, const CommandObserver& observe) {
  Interpretation result;
  Printer printer;
  Parser parser(stream);
  parser.set_kanji_mode(printer.kanji_mode());
  while (const std::optional<Command> command = parser.next()) {
    const Note note = printer.execute(*command);
    if (!note.known) result.unknowns.push_back({command->offset, command->bytes, note.meaning});
    if (observe) observe(*command, note);
    parser.set_kanji_mode(printer.kanji_mode());
  }
  const Note end = printer.finish();
  if (observe && !end.meaning.empty()) {
    observe(begin(CommandKind::TEXT, stream.size()), end);
  }
  result.jobs = printer.jobs();
  result.sheets = printer.take_sheets();
  return result;
}

}  // namespace model
