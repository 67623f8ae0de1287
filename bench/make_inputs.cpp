// Writes the benchmark inputs into a folder: the full-size inputs, their 1 MiB cuts and a 2 KB
// cut of the ASCII text for timing process start.
//   bench_inputs FOLDER [--quick]
// --quick writes the cuts only.
#include <cstdio>
#include <string>
#include <string_view>

#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"
#include "inputs.h"

namespace {

bool write_file(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}

// The text generators stop at a whole line, so a cut is the prefix that ends at the last line
// feed within 1 MiB: exactly what generating 1 MiB gives.
bool write_input(const std::string& folder, const char* name, const char* extension,
                 std::string (*generate)(std::size_t, uint64_t), std::size_t mib, bool quick) {
  const std::string cut = generate(bench::kMiB, bench::kSeed);
  if (!write_file(folder + "/" + name + "-1m" + extension, cut)) return false;
  if (quick) return true;
  const std::string full = generate(mib * bench::kMiB, bench::kSeed);
  if (full.compare(0, cut.size(), cut) != 0) {
    std::fprintf(stderr, "bench_inputs: the 1 MiB cut of %s is not a prefix\n", name);
    return false;
  }
  return write_file(folder + "/" + name + "-" + std::to_string(mib) + "m" + extension, full);
}

// The UTF-8 input is there to time conversion of Japanese text: it must be well formed, and
// only a few of its characters (at most 1 in 200, and not none) may lack a Shift-JIS form.
bool check_utf8_input(std::string_view text) {
  std::size_t characters = 0;
  std::size_t without_form = 0;
  for (std::size_t at = 0; at < text.size();) {
    const int length = encoding::utf8_sequence(text.substr(at));
    if (length <= 0) {
      std::fprintf(stderr, "bench_inputs: the UTF-8 input is not well formed at byte %zu\n", at);
      return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + at);
    if (!encoding::has_own_sjis_form(encoding::utf8_code_point(bytes, length))) ++without_form;
    ++characters;
    at += static_cast<std::size_t>(length);
  }
  if (without_form == 0 || without_form * 200 > characters) {
    std::fprintf(stderr,
                 "bench_inputs: %zu of the %zu characters of the UTF-8 input have no Shift-JIS "
                 "form (wanted a few, at most 1 in 200)\n",
                 without_form, characters);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--quick")) {
    std::fprintf(stderr, "usage: bench_inputs FOLDER [--quick]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool quick = argc == 3;
  const bool ok = write_input(folder, "ascii", ".txt", bench::ascii_text, 64, quick) &&
                  write_file(folder + "/ascii-2k.txt", bench::ascii_text(2048)) &&
                  write_input(folder, "sjis", ".txt", bench::sjis_text, 32, quick) &&
                  check_utf8_input(bench::utf8_text(bench::kMiB)) &&
                  write_input(folder, "utf8", ".txt", bench::utf8_text, 32, quick) &&
                  write_input(folder, "random", ".bin", bench::random_bytes, 64, quick);
  return ok ? 0 : 1;
}
