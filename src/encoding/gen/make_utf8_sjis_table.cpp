// Writes the definitions of encoding/utf8_sjis_table.h from glibc's iconv, for every code point.
// It runs at build time so that the programs carry a fixed table: a print filter then starts
// without loading iconv's modules or a locale, and prints the same whatever the user's locale.
// Usage: make_utf8_sjis_table OUTPUT.cpp
#include <gnu/libc-version.h>
#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf16_sjis.h"
#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"
#include "encoding/utf8_sjis_table.h"

namespace {

namespace table = encoding::sjis_table;

constexpr char32_t kCodePoints = 0x110000;
constexpr std::size_t kBlockSize = std::size_t{1} << table::kBlockShift;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_utf8_sjis_table: %s\n", what.c_str());
  std::exit(1);
}

// One iconv conversion from UTF-8, a character at a time.
class Iconv {
 public:
  explicit Iconv(const char* to) : cd_(iconv_open(to, "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) fail(std::string("iconv cannot convert to ") + to);
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole of `in` converted, or false when iconv refuses it.
  bool convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string source(in);
    char buffer[256];
    char* in_at = source.data();
    std::size_t in_left = source.size();
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
      return false;
    }
    if (iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
      return false;
    }
    if (in_left != 0) return false;
    out.assign(buffer, static_cast<std::size_t>(out_at - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

// Whether a Shift-JIS pair lies in a row of JIS X 0208 (1 to 8, 16 to 84), not in a vendor's
// additions (CP932's NEC row 13, its IBM rows, the user-defined area).
bool in_jis_x0208_row(std::string_view pair) {
  if (pair.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(pair[0]);
  const auto trail = static_cast<unsigned char>(pair[1]);
  int row = 0;
  if (lead >= 0x81 && lead <= 0x9F) row = (lead - 0x81) * 2 + 1;
  if (lead >= 0xE0 && lead <= 0xFC) row = (lead - 0xC1) * 2 + 1;
  if (row == 0) return false;
  if (trail >= 0x9F) ++row;
  return (row >= 1 && row <= 8) || (row >= 16 && row <= 84);
}

struct Tables {
  std::vector<std::uint16_t> entries = std::vector<std::uint16_t>(kCodePoints, table::kNoForm);
  std::vector<std::string> strings;                 // transliterations, in order of first use
  std::map<std::string, std::uint16_t> string_ids;  // transliteration → its entry
};

std::uint16_t own_form_entry(char32_t cp, std::string_view sjis) {
  if (sjis.size() == 1 && sjis[0] != '\0') return static_cast<unsigned char>(sjis[0]);
  if (sjis.size() == 2) {
    const auto value = static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                                  static_cast<unsigned char>(sjis[1]));
    if (value >= table::kFirstPair) return value;
  }
  char message[64];
  std::snprintf(message, sizeof message, "U+%04X has an unexpected Shift-JIS form",
                static_cast<unsigned>(cp));
  fail(message);
}

std::uint16_t string_entry(Tables& tables, const std::string& text) {
  const auto found = tables.string_ids.find(text);
  if (found != tables.string_ids.end()) return found->second;
  const std::size_t id = table::kFirstString + tables.strings.size();
  if (id >= table::kFirstPair) fail("too many transliterations for the table's entries");
  tables.strings.push_back(text);
  const auto entry = static_cast<std::uint16_t>(id);
  tables.string_ids.emplace(text, entry);
  return entry;
}

// The steps a character goes through: its Shift-JIS form, a CP932 form in a JIS X 0208 row, a
// transliteration (iconv's '?' means none), else nothing.
Tables build_tables() {
  Iconv shift_jis("SHIFT_JIS");
  Iconv cp932("CP932");
  Iconv transliterated("SHIFT_JIS//TRANSLIT");
  Tables tables;
  std::string out;
  for (char32_t cp = 0x80; cp < kCodePoints; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = encoding::utf8_of(cp);
    std::uint16_t& entry = tables.entries[cp];
    if (shift_jis.convert(utf8, out)) {
      // iconv drops the tag characters (U+E0000 to E007F): nothing to print, no form to show.
      entry = out.empty() ? string_entry(tables, out) : own_form_entry(cp, out);
    } else if (cp932.convert(utf8, out) && in_jis_x0208_row(out)) {
      entry = own_form_entry(cp, out);
    } else if (transliterated.convert(utf8, out) && out != "?") {
      const std::size_t utf16_size = cp >= 0x10000 ? 4 : 2;
      if (out.size() > encoding::Utf8ToSjis::kMaxBytesPerInputByte * utf8.size() ||
          out.size() > encoding::Utf16ToSjis::kMaxBytesPerInputByte * utf16_size) {
        fail("a transliteration is longer than a converter's output bound");
      }
      entry = string_entry(tables, out);
    }
  }
  return tables;
}

void append_hex(std::string& text, std::uint16_t value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "0x%04X", static_cast<unsigned>(value));
  text += digits;
}

void append_array(std::string& text, const char* declaration,
                  const std::vector<std::uint16_t>& values) {
  text += declaration;
  text += " = {";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += i % 12 == 0 ? "\n    " : " ";
    append_hex(text, values[i]);
    text += ',';
  }
  text += "\n};\n";
}

std::string source_of(const Tables& tables) {
  // Blocks shared when equal; block 0 has no form at all.
  std::vector<std::uint16_t> blocks(kBlockSize, table::kNoForm);
  std::map<std::vector<std::uint16_t>, std::uint16_t> block_ids{{blocks, 0}};
  std::vector<std::uint16_t> index;
  for (std::size_t b = 0; b < table::kBlockCount; ++b) {
    const auto first = tables.entries.begin() + static_cast<std::ptrdiff_t>(b * kBlockSize);
    std::vector<std::uint16_t> block(first, first + static_cast<std::ptrdiff_t>(kBlockSize));
    if (block_ids.size() > 0xFFFF) fail("too many blocks");
    const auto [at, added] = block_ids.emplace(block, static_cast<std::uint16_t>(block_ids.size()));
    if (added) blocks.insert(blocks.end(), block.begin(), block.end());
    index.push_back(at->second);
  }

  std::vector<std::uint16_t> starts{0};
  std::string bytes;
  for (const std::string& s : tables.strings) {
    bytes += s;
    if (bytes.size() > 0xFFFF) fail("the transliterations take too many bytes");
    starts.push_back(static_cast<std::uint16_t>(bytes.size()));
  }

  std::string text = "// Generated at build time by make_utf8_sjis_table from the iconv of glibc ";
  text += gnu_get_libc_version();
  text += "; do not edit.\n#include \"encoding/utf8_sjis_table.h\"\n\n";
  text += "namespace encoding::sjis_table {\n\n";
  append_array(text, "const std::uint16_t block_index[kBlockCount]", index);
  text += '\n';
  append_array(text, "const std::uint16_t blocks[]", blocks);
  text += '\n';
  append_array(text, "const std::uint16_t string_starts[]", starts);
  // Octal escapes of three digits each: no following byte can extend one.
  text += "\nconst char string_bytes[] =";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) text += "\n    \"";
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(bytes[i]));
    text += escape;
    if (i % 24 == 23 || i + 1 == bytes.size()) text += '"';
  }
  if (bytes.empty()) text += " \"\"";
  text += ";\n\n}  // namespace encoding::sjis_table\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: make_utf8_sjis_table OUTPUT.cpp");
  // Transliteration follows the thread's locale: C.UTF-8, whatever the builder's own.
  const locale_t c_utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  if (c_utf8 == nullptr) fail("the C.UTF-8 locale is not installed");
  uselocale(c_utf8);
  const std::string text = source_of(build_tables());
  uselocale(LC_GLOBAL_LOCALE);
  freelocale(c_utf8);

  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) fail(std::string(argv[1]) + ": " + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(argv[1]);
    fail(std::string(argv[1]) + ": cannot write");
  }
  return 0;
}
