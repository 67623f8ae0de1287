// What the viewer's tests share: the shipped sample in the three kanji codes, FolioSet runs
// that print them, and the logical pages read back from a sheet of the printer model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/printer.h"

namespace viewer_test {

enum class Encoding { SJIS, EUC, JIS };

// samples/sample.txt, which is Shift-JIS.
std::string sample_sjis();
// The sample (or any Shift-JIS text) in UTF-8 and in the other codes. JIS text switches to
// kanji with ESC $ B and back with ESC ( B, and writes half-width kana as their 8-bit bytes
// (A1-DF) outside kanji runs, which FolioSet passes on as they are.
std::string sjis_to_utf8(std::string_view sjis);
std::string sjis_to(Encoding encoding, std::string_view sjis);

// Runs folioset with the arguments in a scratch directory that holds the files under their
// names; returns the printer stream.
using NamedFile = std::pair<std::string, std::string>;
std::string print(const std::vector<std::string>& args, const std::vector<NamedFile>& files);

// Text with every white space removed, for comparisons that tab expansion and wrapping must not
// disturb.
std::string without_space(std::string_view text);

// Equal texts, or the first offset where they differ with a little of each side there.
::testing::AssertionResult same_text(std::string_view actual, std::string_view expected);

// A logical page as the sheet shows it: its frame, its text lines top to bottom (each rebuilt
// from the runs on one baseline, gaps filled with spaces), its date and its footer.
struct Page {
  model::Length left, top, right, bottom;  // the frame, 0.01 mm
  std::vector<std::string> lines;
  std::vector<const model::TextRun*> body;    // runs inside the frame
  std::vector<const model::TextRun*> date;    // plain runs below the frame
  std::vector<const model::TextRun*> footer;  // bold, underlined runs below the frame
};

// The pages of a sheet, left to right. Runs that belong to no frame are returned in strays.
std::vector<Page> pages_of(const model::Sheet& sheet, std::vector<const model::TextRun*>& strays);

// The runs joined into one line: "Page 1 of " and a kanji title are two runs.
std::string joined(const std::vector<const model::TextRun*>& runs);

}  // namespace viewer_test
