// Inputs read converted to the code the printer reads: the one interface every converting code
// implements, and the converter of each code. The stream converts through it block by block,
// whatever the code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "encoding/kanji.h"

namespace input {

// One input converted block by block; a character cut at a block's end is carried to the next
// block and converts as if whole. An ASCII character comes out as its own byte, so the text-mode
// translation works on the converted bytes.
class Converter {
 public:
  virtual ~Converter() = default;

  // The output room a call reading `input_size` bytes may need.
  virtual std::size_t output_bound(std::size_t input_size) const = 0;
  // Converts the next block of the input into `out`, which holds at least
  // output_bound(in.size()) bytes, and returns the bytes written. With `last` no block follows,
  // and a character cut at the end is a geta mark.
  virtual std::size_t convert(std::string_view in, bool last, std::span<char> out) = 0;
  // Characters written as geta marks so far.
  virtual std::int64_t geta_marks() const = 0;
};

// A new converter for an input in `code`; none for a code the printer reads as it stands.
std::unique_ptr<Converter> make_converter(encoding::KanjiCode code);

}  // namespace input
