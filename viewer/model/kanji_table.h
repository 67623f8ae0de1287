// Character codes of the printer's kanji font turned into Unicode. The font holds the characters
// of JIS X 0208-1983, addressed by row and cell in JIS and EUC jobs and by Shift-JIS pairs,
// which stand for the same rows and cells. The mapping comes from the C library's EUC-JP
// converter and is filled in as codes are met.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// Substitutes for codes that no character stands for.
inline constexpr char32_t undefined_narrow = 0xFFFD;
inline constexpr char32_t undefined_wide = 0x3013;  // GETA MARK, the customary stand-in

void append_utf8(std::string& out, char32_t code_point);

// Half-width katakana of the 7-bit kana set, 21 to 5F; 0 for other bytes.
char32_t kana_to_unicode(unsigned char byte);

class KanjiTable {
 public:
  KanjiTable();
  ~KanjiTable();
  KanjiTable(const KanjiTable&) = delete;
  KanjiTable& operator=(const KanjiTable&) = delete;

  // The character at JIS X 0208 code first, second (each 21 to 7E); 0 when it has none.
  char32_t from_jis(unsigned char first, unsigned char second);
  // The character of a Shift-JIS pair; 0 when it has none.
  char32_t from_sjis(unsigned char lead, unsigned char trail);

 private:
  char32_t convert(unsigned char first, unsigned char second);

  void* converter_;  // EUC-JP to UTF-32, or null when the C library has none
  static constexpr char32_t not_looked_up = 0xFFFFFFFF;
  std::vector<char32_t> jis_;  // 94 x 94 codes
};

}  // namespace model
