/*
 * Adapts the encoding layer's UTF-8 and UTF-16 to Shift-JIS block converters to the Converter
 * interface the input stream uses, and picks one per input code. BlockConverter owns one converter
 * value and forwards each call to it, so a character cut at a block's end stays carried inside it
 * between calls.
 */
#include "input/converter.h"

#include "encoding/utf16_sjis.h"
#include "encoding/utf8_sjis.h"

namespace input {
namespace {

// A block converter of the encoding layer behind the interface.
template <class Blocks>
class BlockConverter final : public Converter {
 public:
  std::size_t output_bound(std::size_t input_size) const override {
    return Blocks::output_bound(input_size);
  }
  std::size_t convert(std::string_view in, bool last, std::span<char> out) override {
    return blocks_.convert(in, last, out);
  }
  std::int64_t geta_marks() const override { return blocks_.geta_marks(); }

 private:
  Blocks blocks_;
};

}  // namespace

std::unique_ptr<Converter> make_converter(encoding::KanjiCode code) {
  switch (code) {
    case encoding::KanjiCode::EUC:
    case encoding::KanjiCode::SJIS:
    case encoding::KanjiCode::JIS:
      // These codes get no converter: a null result means the stream reads their bytes as they
      // stand.
      return nullptr;
    case encoding::KanjiCode::UTF8:
      return std::make_unique<BlockConverter<encoding::Utf8ToSjis>>();
    case encoding::KanjiCode::UTF16:
      return std::make_unique<BlockConverter<encoding::Utf16ToSjis>>();
  }
  // Reached only for a code value no case names; it also gets no converter.
  return nullptr;
}

}  // namespace input
