/*
 * Builds the inputs the viewer tests use and reads their results back. It converts the Shift-JIS
 * sample with iconv to UTF-8 and EUC-JP, then turns EUC-JP into JIS by hand. It runs folioset on
 * scratch files to get a printer stream. It also cuts a model sheet into logical pages: frames are
 * sorted left to right, each run goes to a frame's body, footer or date, and body runs are grouped
 * by baseline and rebuilt into lines with joined.
 */
#include "sample_jobs.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "support/process.h"

namespace viewer_test {
namespace {

std::string convert(std::string_view text, const char* from, const char* to) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter");
  std::string in(text);
  // The output buffer allows four bytes per input byte plus 16. iconv returns -1 when the buffer
  // runs out or the input is invalid, and either case throws after the handle is closed; on
  // success the string is cut to the bytes written.
  std::string out(text.size() * 4 + 16, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(handle, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(handle);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("conversion failed");
  out.resize(out.size() - out_left);
  return out;
}

std::string euc_to_jis(std::string_view euc) {
  std::string jis;
  bool kanji = false;
  // The escape is written only when the mode changes, so consecutive kanji share one ESC $ B and
  // consecutive ASCII bytes need no ESC ( B.
  auto shift = [&](bool to_kanji) {
    if (kanji != to_kanji) jis += to_kanji ? "\x1b$B" : "\x1b(B";
    kanji = to_kanji;
  };
  for (std::size_t i = 0; i < euc.size(); ++i) {
    const auto c = static_cast<unsigned char>(euc[i]);
    // 0x8E is EUC-JP's single shift for half-width kana, so the byte after it is copied unchanged
    // in ASCII mode.
    if (c == 0x8E && i + 1 < euc.size()) {
      // Half-width kana as their 8-bit bytes, outside kanji runs: SO and SI are control bytes,
      // which FolioSet shows in caret notation.
      shift(false);
      jis += euc[++i];
    } else if (c >= 0xA1 && i + 1 < euc.size()) {
      shift(true);
      // Clearing the high bit of both bytes maps an EUC kanji to its JIS pair, for example B0 A1
      // to 30 21.
      jis += static_cast<char>(c & 0x7F);
      jis += static_cast<char>(euc[++i] & 0x7F);
    } else {
      shift(false);
      jis += static_cast<char>(c);
    }
  }
  // Ends the text back in ASCII mode, so a trailing kanji run is closed.
  shift(false);
  return jis;
}

}  // namespace

std::string sample_sjis() {
  return support::read_file(SAMPLE_TEXT);
}

std::string sjis_to_utf8(std::string_view sjis) {
  return convert(sjis, "CP932", "UTF-8");
}

std::string sjis_to(Encoding encoding, std::string_view sjis) {
  if (encoding == Encoding::SJIS) return std::string(sjis);
  const std::string euc = convert(sjis_to_utf8(sjis), "UTF-8", "EUC-JP");
  return encoding == Encoding::EUC ? euc : euc_to_jis(euc);
}

std::string print(const std::vector<std::string>& args, const std::vector<NamedFile>& files) {
  support::TempDir dir;
  support::ProgramRun run;
  run.binary = FOLIOSET_BIN;
  run.args = args;
  for (const auto& [name, bytes] : files) dir.write(name, bytes);
  run.cwd = dir.path();
  const support::ProgramResult result = support::run_program(run);
  // A failed run throws with folioset's standard error, so no test goes on with an empty stream.
  if (result.status != 0) throw std::runtime_error("folioset failed: " + result.err);
  return result.out;
}

std::string without_space(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') kept += c;
  }
  return kept;
}

::testing::AssertionResult same_text(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // at is the first differing offset, or the shorter length when one text begins the other.
  // Starting 20 bytes earlier shows some of the common part before the difference.
  const std::size_t from = at < 20 ? 0 : at - 20;
  return ::testing::AssertionFailure()
         << "texts of " << actual.size() << " and " << expected.size() << " bytes differ at offset "
         << at << "\n  actual:   ..." << actual.substr(from, 60) << "\n  expected: ..."
         << expected.substr(from, 60);
}

std::string joined(const std::vector<const model::TextRun*>& runs) {
  std::vector<const model::TextRun*> sorted = runs;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->origin.x < b->origin.x; });
  std::string line;
  // The cursor starts at the leftmost run, so a line has no leading spaces. Each gap becomes gap
  // divided by pitch spaces, rounded: a gap of 508 at pitch 254 gives two. Runs with zero pitch
  // get no padding.
  model::Length cursor = sorted.empty() ? 0 : sorted.front()->origin.x;
  for (const model::TextRun* run : sorted) {
    if (run->origin.x > cursor && run->pitch > 0) {
      const double cells = (run->origin.x - cursor).value() / run->pitch.value();
      line.append(static_cast<std::size_t>(std::lround(cells)), ' ');
    }
    line += run->text;
    cursor = run->end_x();
  }
  return line;
}

std::vector<Page> pages_of(const model::Sheet& sheet, std::vector<const model::TextRun*>& strays) {
  std::vector<Page> pages;
  for (const model::Box& box : sheet.boxes) {
    Page page;
    page.left = std::min(box.corner.x, box.opposite.x);
    page.right = std::max(box.corner.x, box.opposite.x);
    page.top = std::min(box.corner.y, box.opposite.y);
    page.bottom = std::max(box.corner.y, box.opposite.y);
    pages.push_back(page);
  }
  std::sort(pages.begin(), pages.end(),
            [](const Page& a, const Page& b) { return a.left < b.left; });
  // Keying by baseline in a std::map yields each page's lines in increasing y, top to bottom.
  std::vector<std::map<model::Length, std::vector<const model::TextRun*>>> baselines(pages.size());
  for (const model::TextRun& run : sheet.texts) {
    bool placed = false;
    for (std::size_t p = 0; p < pages.size() && !placed; ++p) {
      Page& page = pages[p];
      // A body run lies strictly below the frame's top and no lower than its bottom, with its
      // origin inside the side edges. Below the frame, bold runs are matched by where they end and
      // plain runs by where they start. A run goes to the first page that takes it, otherwise to
      // strays.
      const bool below = run.origin.y > page.bottom;
      const bool within = run.origin.y > page.top && !below;
      if (within && run.origin.x >= page.left && run.origin.x <= page.right) {
        page.body.push_back(&run);
        baselines[p][run.origin.y].push_back(&run);
        placed = true;
      } else if (below && run.bold && run.end_x() >= page.left && run.end_x() <= page.right) {
        page.footer.push_back(&run);
        placed = true;
      } else if (below && !run.bold && run.origin.x >= page.left && run.origin.x <= page.right) {
        page.date.push_back(&run);
        placed = true;
      }
    }
    if (!placed) strays.push_back(&run);
  }
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const auto& [y, runs] : baselines[p]) pages[p].lines.push_back(joined(runs));
  }
  return pages;
}

}  // namespace viewer_test
