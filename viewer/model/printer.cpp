#include "model/printer.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

// Exactly one value, from low to high.
bool one_value_in(const Params& params, int low, int high) {
  return has_values(params, 1) && *params.values[0] >= low && *params.values[0] <= high;
}

// The page formats: the code of the page-format command and the sheet it selects.
struct FormatCode {
  int code;
  PageFormat format;
};
constexpr FormatCode format_codes[] = {
    {14, {Paper::A4, false}},
    {15, {Paper::A4, true}},
    {25, {Paper::B4, true}},
};

// The attribute codes of CSI n m.
struct AttributeCode {
  int code;
  Attribute attribute;
};
constexpr AttributeCode attribute_codes[] = {
    {0, Attribute::OFF},           {1, Attribute::BOLD},
    {2, Attribute::NORMAL_WEIGHT}, {22, Attribute::NORMAL_WEIGHT},
    {4, Attribute::UNDERLINE},     {24, Attribute::NO_UNDERLINE},
};

void apply(Attribute attribute, bool& bold, bool& underline) {
  switch (attribute) {
    case Attribute::OFF:
      bold = underline = false;
      break;
    case Attribute::BOLD:
      bold = true;
      break;
    case Attribute::NORMAL_WEIGHT:
      bold = false;
      break;
    case Attribute::UNDERLINE:
      underline = true;
      break;
    case Attribute::NO_UNDERLINE:
      underline = false;
      break;
  }
}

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

// A bitmap font's cell in dots (width, height) as its name gives it: "A" with width and height
// for a half-width set (A1224M.N_USA: 12 x 24), "K" with the square of a kanji (K24M.J83:
// 24 x 24); (0, 0) for a scalable font.
std::pair<int, int> cell_in_dots(std::string_view name, Repertoire repertoire) {
  const int width = digits_at(name, 1, 2);
  const int height = digits_at(name, 3, 2);
  if (name.front() == 'A' && width > 0 && height > 0 && repertoire != Repertoire::KANJI) {
    return {width, height};
  }
  if (name.front() == 'K' && width > 0 && repertoire == Repertoire::KANJI) return {width, width};
  return {0, 0};
}

// A command of a kind that the printer does not know, or not with its parameters.
Refused unknown(CommandKind kind) {
  switch (kind) {
    case CommandKind::CONTROL:
      return {Refusal::CONTROL_CODE};
    case CommandKind::ESCAPE:
      return {Refusal::ESCAPE_SEQUENCE};
    case CommandKind::CSI:
      return {Refusal::CONTROL_SEQUENCE};
    case CommandKind::DCS:
      return {Refusal::DEVICE_CONTROL_STRING};
    case CommandKind::TEXT:
    case CommandKind::C1_CONTROL:
    case CommandKind::MALFORMED:
      break;
  }
  return {Refusal::INCOMPLETE};
}

}  // namespace

int Font::cells() const {
  return repertoire == Repertoire::KANJI ? 2 : 1;
}

Length Font::pitch() const {
  return cell_width * width_percent / 100;
}

Length Font::advance() const {
  return pitch() * cells();
}

Length Font::size() const {
  return height * height_percent / 100;
}

// A command's parts as its handler reads them. A device control string's text is cut as a
// control sequence is: parameters, intermediates and a final byte, then the string's data
// ("zA1224M.N_USA": final byte z, data A1224M.N_USA; "21;240;1J": parameters 21;240;1, final
// byte J). A control byte is its own final byte.
struct Printer::Args {
  const Command& command;
  std::string_view params;  // as written: "?25", "21;240;1"
  std::string_view intermediates;
  unsigned char final_byte = 0;  // 0 when a device control string has none
  std::string_view data;         // a device control string's text after its final byte
  Params values;                 // the parameters as numbers

  explicit Args(const Command& command) : command(command) {}
  static Args of(const Command& command);
};

Printer::Args Printer::Args::of(const Command& command) {
  Args args(command);
  if (command.kind == CommandKind::CONTROL) {
    args.final_byte = static_cast<unsigned char>(command.bytes[0]);
  } else if (command.kind != CommandKind::DCS) {
    args.params = command.params;
    args.intermediates = command.intermediates;
    args.final_byte = command.final_byte;
  } else {
    const std::string_view text = command.params;
    auto in = [&](std::size_t i, char low, char high) {
      return i < text.size() && text[i] >= low && text[i] <= high;
    };
    std::size_t i = 0;
    while (in(i, 0x30, 0x3F)) ++i;
    const std::size_t params_end = i;
    while (in(i, 0x20, 0x2F)) ++i;
    args.params = text.substr(0, params_end);
    args.intermediates = text.substr(params_end, i - params_end);
    if (in(i, 0x40, 0x7E)) {
      args.final_byte = static_cast<unsigned char>(text[i]);
      args.data = text.substr(i + 1);
    }
  }
  args.values = parse_params(args.params);
  return args;
}

struct Printer::Handler {
  CommandKind kind;
  std::string_view intermediates;
  unsigned char final_byte;
  Effect (Printer::*run)(const Args& args);
  bool outside_job = false;  // taken outside a job too
};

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

Font* Printer::font_in_use() {
  return s_.sets[s_.invoked] ? &*s_.sets[s_.invoked] : nullptr;
}

int Printer::eject() {
  s_.sheet.number = ++sheet_count_;
  s_.sheet.job = job_;
  s_.sheet.format = s_.format;
  sheets_.push_back(std::move(s_.sheet));
  s_.sheet = Sheet();
  return sheet_count_;
}

// The sheet comes out at the end of its job only when something was placed on it.
std::optional<int> Printer::eject_marked() {
  if (s_.sheet.blank()) return std::nullopt;
  return eject();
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

Effect Printer::text(std::string_view bytes) {
  const std::vector<Glyph> glyphs = decode(bytes);
  Printed printed;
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
      if (glyphs[k].code == undefined_narrow || glyphs[k].code == undefined_wide) {
        ++printed.undefined;
      }
    }
    s_.position.x = clamp_coordinate(run.end_x());
    printed.text += run.text;
    s_.sheet.texts.push_back(std::move(run));
  }
  return printed;
}

Effect Printer::invoke(int set) {
  s_.invoked = set;
  if (!s_.sets[set]) return Invoked{set, std::nullopt};
  return Invoked{set, s_.sets[set]->repertoire};
}

Effect Printer::shift_in(const Args&) {
  return invoke(0);
}

Effect Printer::shift_out(const Args&) {
  return invoke(1);
}

Effect Printer::locking_shift_2(const Args&) {
  return invoke(2);
}

Effect Printer::form_feed(const Args&) {
  return FormFed{eject()};
}

// Back to x = 0, the sheet's left edge.
Effect Printer::carriage_return(const Args&) {
  s_.position.x = 0;
  return CarriageReturned{};
}

// Down by the height of the font in use, in the same column.
Effect Printer::line_feed(const Args&) {
  s_.position.y = clamp_coordinate(s_.position.y + font_of(s_.invoked).size());
  return LineFed{s_.position.y};
}

// ESC % @ resets the printer; a sheet that the job before left with marks comes out first.
Effect Printer::start_job(const Args&) {
  const bool open = s_.in_job;
  const std::optional<int> ejected = eject_marked();
  s_ = State();
  s_.in_job = true;
  ++job_;
  return JobStarted{job_, open, ejected};
}

Effect Printer::shift_jis(const Args&) {
  s_.kanji_mode = KanjiMode::SJIS;
  return KanjiCodeChanged{KanjiMode::SJIS};
}

Effect Printer::initialise(const Args&) {
  s_.invoked = 0;
  s_.bold = s_.underline = false;
  return Initialised{};
}

// CSI ?n K: n characters per 100 inches; a kanji font counts its full-width characters.
Effect Printer::pitch(const Args& args) {
  Font* font = font_in_use();
  if (!font) return Refused{Refusal::SIZE_WITHOUT_FONT, s_.invoked};
  if (!args.values.private_marker || !one_value_in(args.values, 100, 100000)) {
    return unknown(CommandKind::CSI);
  }
  const int per_100_inches = *args.values.values[0];
  font->cell_width = Length::ratio(100LL * units_per_inch, 1LL * per_100_inches * font->cells());
  return PitchSet{s_.invoked, per_100_inches, font->cell_width * font->cells()};
}

// CSI n C: the character height, n size units.
Effect Printer::height(const Args& args) {
  Font* font = font_in_use();
  if (!font) return Refused{Refusal::SIZE_WITHOUT_FONT, s_.invoked};
  if (args.values.private_marker || !one_value_in(args.values, 1, 100000)) {
    return unknown(CommandKind::CSI);
  }
  font->height = s_.size_unit * *args.values.values[0];
  return HeightSet{s_.invoked, *args.values.values[0], font->height};
}

// CSI h;w B: the font scaled to h % high and w % wide.
Effect Printer::scale(const Args& args) {
  Font* font = font_in_use();
  if (!font) return Refused{Refusal::SIZE_WITHOUT_FONT, s_.invoked};
  const std::vector<std::optional<int>>& v = args.values.values;
  if (args.values.private_marker || !has_values(args.values, 2) || *v[0] < 10 || *v[0] > 1000 ||
      *v[1] < 10 || *v[1] > 1000) {
    return unknown(CommandKind::CSI);
  }
  font->height_percent = *v[0];
  font->width_percent = *v[1];
  return Scaled{s_.invoked, *v[0], *v[1], font->advance(), font->size()};
}

// CSI 2 I: character sizes in 1/720 inch; CSI ?6 I: in 0.01 mm, which FolioSet sets before it
// and which changes nothing here.
Effect Printer::size_unit(const Args& args) {
  if (args.params == "2") {
    s_.size_unit = Length::ratio(units_per_inch, 720);
    return SizeUnitSet{SizeUnit::INCH_720};
  }
  if (args.params == "?6") return SizeUnitSet{SizeUnit::HUNDREDTH_MM};
  return unknown(CommandKind::CSI);
}

// CSI y;xf: an absolute position.
Effect Printer::move(const Args& args) {
  if (args.values.private_marker || !has_values(args.values, 2)) return unknown(CommandKind::CSI);
  s_.position = Point{*args.values.values[0], *args.values.values[1]};
  return Moved{s_.position};
}

// CSI {: marks the position.
Effect Printer::mark(const Args& args) {
  if (!args.params.empty()) return unknown(CommandKind::CSI);
  s_.mark = s_.position;
  return Marked{s_.position};
}

// CSI ;1;;;} a line from the marked point to the position, CSI } the box with those corners.
Effect Printer::draw(const Args& args) {
  const bool box = args.params.empty();
  if (!box && args.params != ";1;;;") return unknown(CommandKind::CSI);
  if (!s_.mark) return Refused{box ? Refusal::BOX_WITHOUT_MARK : Refusal::LINE_WITHOUT_MARK};
  if (box) {
    s_.sheet.boxes.push_back({*s_.mark, s_.position});
  } else {
    s_.sheet.lines.push_back({*s_.mark, s_.position});
  }
  return Drawn{box, *s_.mark, s_.position};
}

// CSI n;0;0p: the page format of the sheets ejected from here on.
Effect Printer::page_format(const Args& args) {
  const std::vector<std::optional<int>>& v = args.values.values;
  if (args.values.private_marker || !has_values(args.values, 3) || *v[1] != 0 || *v[2] != 0) {
    return unknown(CommandKind::CSI);
  }
  for (const FormatCode& code : format_codes) {
    if (code.code != *v[0]) continue;
    s_.format = code.format;
    return FormatSet{code.format};
  }
  return unknown(CommandKind::CSI);
}

// The modes FolioSet sets, none of which changes what the sheet shows.
Effect Printer::mode(const Args& args, bool set) {
  if (args.params == "11") return PositionUnits{set};
  if (args.params == "?1" || args.params == "?2" || args.params == "?25") {
    return ModeChanged{std::string(args.params), set};
  }
  return unknown(CommandKind::CSI);
}

Effect Printer::set_mode(const Args& args) {
  return mode(args, true);
}

Effect Printer::reset_mode(const Args& args) {
  return mode(args, false);
}

// CSI n;...m: attributes on and off in turn; no value stands for 0, all off. A code the
// printer does not know leaves every attribute as it was.
Effect Printer::attributes(const Args& args) {
  if (args.values.private_marker) return unknown(CommandKind::CSI);
  AttributesSet set;
  for (const std::optional<int>& value : args.values.values) {
    const auto code =
        std::find_if(std::begin(attribute_codes), std::end(attribute_codes),
                     [&](const AttributeCode& c) { return c.code == value.value_or(0); });
    if (code == std::end(attribute_codes)) return unknown(CommandKind::CSI);
    set.changes.push_back(code->attribute);
  }
  if (set.changes.empty()) set.changes.push_back(Attribute::OFF);
  for (const Attribute attribute : set.changes) apply(attribute, s_.bold, s_.underline);
  return set;
}

// CSI nv: the number of copies, which changes nothing on the sheet.
Effect Printer::copies(const Args& args) {
  if (args.values.private_marker || !one_value_in(args.values, 1, 999'999'999)) {
    return unknown(CommandKind::CSI);
  }
  return CopiesSet{*args.values.values[0]};
}

// DCS z<name> ST: a font for the set in use. The name's ending tells its characters; a bitmap
// font's cell is in dots at the mode's resolution. The scalable fonts take their size from
// later commands.
Effect Printer::assign_font(const Args& args) {
  const std::string_view name = args.data;
  if (!args.params.empty() || !args.intermediates.empty() || name.empty()) {
    return unknown(CommandKind::DCS);
  }
  const auto suffix =
      std::find_if(std::begin(repertoire_suffixes), std::end(repertoire_suffixes),
                   [&](const RepertoireSuffix& entry) { return ends_with(name, entry.suffix); });
  if (suffix == std::end(repertoire_suffixes)) return Refused{Refusal::UNKNOWN_CHARACTER_SET};
  Font font;
  font.name = std::string(name);
  font.repertoire = suffix->repertoire;
  const auto [dots_wide, dots_high] = cell_in_dots(name, font.repertoire);
  if (dots_wide > 0) {
    const Length dot = Length::ratio(units_per_inch, s_.resolution);
    font.cell_width = dot * dots_wide / font.cells();
    font.height = dot * dots_high;
  }
  s_.sets[s_.invoked] = font;
  return FontAssigned{s_.invoked, font.name,      font.repertoire, dots_wide,
                      dots_high,  font.advance(), font.size()};
}

// DCS 0J ST ends the job. DCS 21;240;nJ ST (LIPS II) or DCS 31;300;nJ ST (LIPS III) enters
// the mode, with the bitmap fonts' resolution and the kanji code: n = 2 EUC, n = 1 JIS.
Effect Printer::job_control(const Args& args) {
  const std::vector<std::optional<int>>& v = args.values.values;
  if (args.values.private_marker || !args.intermediates.empty() || !args.data.empty()) {
    return unknown(CommandKind::DCS);
  }
  if (has_values(args.values, 1) && *v[0] == 0) {
    s_.in_job = false;
    return JobEnded{job_, eject_marked()};
  }
  if (!has_values(args.values, 3) || (*v[0] != 21 && *v[0] != 31) || *v[1] < 60 || *v[1] > 1200 ||
      (*v[2] != 1 && *v[2] != 2)) {
    return unknown(CommandKind::DCS);
  }
  s_.level = *v[0] / 10;
  s_.resolution = *v[1];
  s_.kanji_mode = *v[2] == 2 ? KanjiMode::EUC : KanjiMode::JIS;
  return ModeEntered{s_.level, s_.resolution, s_.kanji_mode};
}

// The commands the printer knows, by (kind, intermediates, final byte).
const Printer::Handler* Printer::handler_for(CommandKind kind, std::string_view intermediates,
                                             unsigned char final_byte) {
  using K = CommandKind;
  static constexpr Handler handlers[] = {
      {K::CONTROL, "", 0x0F, &Printer::shift_in},
      {K::CONTROL, "", 0x0E, &Printer::shift_out},
      {K::CONTROL, "", 0x0C, &Printer::form_feed},
      {K::CONTROL, "", 0x0D, &Printer::carriage_return},
      {K::CONTROL, "", 0x0A, &Printer::line_feed},
      {K::ESCAPE, "%", '@', &Printer::start_job, true},
      {K::ESCAPE, "%", '0', &Printer::shift_jis},
      {K::ESCAPE, "", '<', &Printer::initialise},
      {K::ESCAPE, "", 'n', &Printer::locking_shift_2},
      {K::CSI, " ", 'K', &Printer::pitch},
      {K::CSI, " ", 'C', &Printer::height},
      {K::CSI, " ", 'B', &Printer::scale},
      {K::CSI, " ", 'I', &Printer::size_unit},
      {K::CSI, "", 'f', &Printer::move},
      {K::CSI, "", '{', &Printer::mark},
      {K::CSI, "", '}', &Printer::draw},
      {K::CSI, "", 'p', &Printer::page_format},
      {K::CSI, "", 'h', &Printer::set_mode},
      {K::CSI, "", 'l', &Printer::reset_mode},
      {K::CSI, "", 'm', &Printer::attributes},
      {K::CSI, "", 'v', &Printer::copies},
      {K::DCS, "", 'z', &Printer::assign_font},
      {K::DCS, "", 'J', &Printer::job_control},
  };
  for (const Handler& handler : handlers) {
    if (handler.kind == kind && handler.final_byte == final_byte &&
        handler.intermediates == intermediates) {
      return &handler;
    }
  }
  return nullptr;
}

Effect Printer::execute(const Command& command) {
  if (command.kind == CommandKind::MALFORMED) return Refused{Refusal::INCOMPLETE};
  // The printer obeys 8-bit controls, but FolioSet sends none on purpose: each is refused, so
  // that the listing, standard error and the exit status show it, and skipped.
  if (command.kind == CommandKind::C1_CONTROL) return Refused{Refusal::EIGHT_BIT_CONTROL};
  if (command.eight_bit) {
    return Refused{command.kind == CommandKind::CSI ? Refusal::EIGHT_BIT_SEQUENCE
                                                    : Refusal::EIGHT_BIT_STRING};
  }
  if (command.kind == CommandKind::TEXT) {
    if (!s_.in_job) return Refused{Refusal::OUTSIDE_JOB};
    return text(command.bytes);
  }
  const Args args = Args::of(command);
  const Handler* handler = handler_for(command.kind, args.intermediates, args.final_byte);
  if (!s_.in_job && !(handler && handler->outside_job)) return Refused{Refusal::OUTSIDE_JOB};
  if (!handler || !args.values.valid) return unknown(command.kind);
  return (this->*handler->run)(args);
}

std::optional<Effect> Printer::finish() {
  if (!s_.in_job) return std::nullopt;
  s_.in_job = false;
  return StreamEnded{job_, eject_marked()};
}

Interpretation interpret(std::string_view stream, const CommandObserver& observe) {
  Interpretation result;
  Printer printer;
  Parser parser(stream);
  parser.set_kanji_mode(printer.kanji_mode());
  while (const std::optional<Command> command = parser.next()) {
    const Effect effect = printer.execute(*command);
    if (const Refused* refused = std::get_if<Refused>(&effect)) {
      result.unknowns.push_back({command->offset, command->bytes, *refused});
    }
    if (observe) observe(*command, effect);
    parser.set_kanji_mode(printer.kanji_mode());
  }
  const std::optional<Effect> end = printer.finish();
  if (observe && end) observe(begin(CommandKind::TEXT, stream.size()), *end);
  result.jobs = printer.jobs();
  result.sheets = printer.take_sheets();
  return result;
}

}  // namespace model
