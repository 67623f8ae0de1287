#include "reference/utf8_kanji_column_reference.h"

#include <algorithm>

#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"

namespace reference {

std::vector<std::string> utf8_kanji_columns(std::string_view input) {
  std::vector<int> length(input.size(), 1);       // of the shown character starting at each byte
  std::vector<bool> inside(input.size(), false);  // a later byte of a shown character
  for (std::size_t p = 0; p < input.size();) {
    const int l = encoding::utf8_sequence(input.substr(p));
    if (l > 1 && encoding::has_own_sjis_form(encoding::utf8_code_point(
                     reinterpret_cast<const unsigned char*>(input.data() + p), l))) {
      length[p] = l;
      for (int k = 1; k < l; ++k) inside[p + static_cast<std::size_t>(k)] = true;
      p += static_cast<std::size_t>(l);
    } else {
      p += 1;
    }
  }
  std::vector<std::string> columns;
  for (std::size_t row = 0; row == 0 || row < input.size(); row += 16) {
    std::string column;
    const std::size_t end = std::min(row + 16, input.size());
    for (std::size_t p = row; p < end; ++p) {
      const auto c = static_cast<unsigned char>(input[p]);
      if (inside[p]) {
        // A byte carried from the row before shows as a space; the bytes of a character that
        // starts in this row were covered when it was shown.
        bool started_here = false;
        for (std::size_t q = p; q-- > row;) started_here = started_here || !inside[q];
        if (!started_here) column += ' ';
        continue;
      }
      if (length[p] > 1) {
        const encoding::SjisForm form = encoding::own_sjis_form(encoding::utf8_code_point(
            reinterpret_cast<const unsigned char*>(input.data() + p), length[p]));
        column.append(reinterpret_cast<const char*>(form.bytes), form.size);
        const std::size_t covered = std::min<std::size_t>(length[p], end - p);
        if (covered > form.size) column.append(covered - form.size, ' ');
      } else {
        column += c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : ' ';
      }
    }
    columns.push_back(column);
  }
  return columns;
}

}  // namespace reference
