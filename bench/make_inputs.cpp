// Writes the benchmark inputs into a folder: the full-size inputs and their 1 MiB cuts.
//   bench_inputs FOLDER [--quick]
// --quick writes the 1 MiB cuts only.
#include <cstdio>
#include <string>
#include <string_view>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--quick")) {
    std::fprintf(stderr, "usage: bench_inputs FOLDER [--quick]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool quick = argc == 3;
  const bool ok = write_input(folder, "ascii", ".txt", bench::ascii_text, 64, quick) &&
                  write_input(folder, "sjis", ".txt", bench::sjis_text, 32, quick) &&
                  write_input(folder, "random", ".bin", bench::random_bytes, 64, quick);
  return ok ? 0 : 1;
}
