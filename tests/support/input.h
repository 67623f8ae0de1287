// Reading an input stream to its end, for tests of what it delivers.
#pragma once

#include <string>

#include "input/stream.h"

namespace support {

// Every byte the stream delivers, up to its end.
inline std::string drain(input::InputStream& in) {
  std::string bytes;
  for (int c = in.get(); c != input::InputStream::END; c = in.get()) bytes += static_cast<char>(c);
  return bytes;
}

}  // namespace support
