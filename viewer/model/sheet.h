// What a sheet holds: runs of text on the pitch grid, lines and boxes, in its page format. This
// is all that the drawing needs of the printer model. All lengths and positions are in 0.01 mm.
#pragma once

#include <string>
#include <vector>

#include "model/length.h"

namespace model {

inline constexpr int units_per_inch = 2540;  // 0.01 mm

struct Point {
  Length y;  // 0.01 mm, downward
  Length x;  // 0.01 mm, rightward
  friend bool operator==(const Point&, const Point&) = default;
};

enum class Paper { A4, B4 };

struct PageFormat {
  Paper paper = Paper::A4;
  bool landscape = false;
  int short_side() const { return paper == Paper::A4 ? 21000 : 25700; }  // 0.01 mm
  int long_side() const { return paper == Paper::A4 ? 29700 : 36400; }   // 0.01 mm
  int width() const { return landscape ? long_side() : short_side(); }   // 0.01 mm
  int height() const { return landscape ? short_side() : long_side(); }  // 0.01 mm
  friend bool operator==(const PageFormat&, const PageFormat&) = default;
};

// What a font draws: which character set its codes address.
enum class Repertoire { ASCII, KANA, KANJI };

// Characters placed side by side on the fixed pitch grid, all from one font and all of one
// width, so that a run can be cut between any two of its characters.
struct TextRun {
  Point origin;  // start of the baseline of the first character
  Repertoire repertoire = Repertoire::ASCII;
  Length pitch;        // 0.01 mm per half-width cell
  Length height;       // 0.01 mm
  int cells = 0;       // half-width cells covered: one per ASCII or kana character, two per kanji
  int characters = 0;  // code points in text, each cells / characters cells wide
  bool bold = false;
  bool underline = false;
  std::string text;  // UTF-8
  Length end_x() const { return origin.x + pitch * cells; }
};

struct Segment {
  Point from, to;
};

struct Box {
  Point corner, opposite;
};

struct Sheet {
  int number = 0;  // 1 for the first sheet of the stream
  int job = 0;     // 1 for the first job of the stream
  PageFormat format;
  std::vector<TextRun> texts;
  std::vector<Segment> lines;
  std::vector<Box> boxes;
  // Whether anything was placed on it: only a sheet with marks comes out at a job's end.
  bool blank() const { return texts.empty() && lines.empty() && boxes.empty(); }
};

}  // namespace model
