// Lengths and coordinates in 0.01 mm, held exactly as fractions, so that a pitch such as 84 2/3
// (30 characters an inch) adds up character by character as the printer's dots do, without
// drift. Results are kept within a few kilometres and to a billionth of a unit; no stream
// FolioSet writes comes near either bound.
#pragma once

#include <compare>
#include <iosfwd>
#include <string>

namespace model {

class Length {
 public:
  // A whole number of units; implicit, so that lengths and whole numbers mix freely.
  constexpr Length(long long whole = 0) : numerator_(whole) {}  // NOLINT(google-explicit-*)
  // numerator / denominator; the denominator is not 0.
  static Length ratio(long long numerator, long long denominator);

  long long numerator() const { return numerator_; }
  long long denominator() const { return denominator_; }
  double value() const { return static_cast<double>(numerator_) / denominator_; }
  // "127", or "84.67" when not whole.
  std::string text() const;

  friend Length operator+(Length a, Length b);
  friend Length operator-(Length a, Length b);
  friend Length operator-(Length a) { return Length(0) - a; }
  friend Length operator*(Length a, int factor);
  friend Length operator*(int factor, Length a) { return a * factor; }
  friend Length operator/(Length a, int divisor);  // divisor not 0
  Length& operator+=(Length other) { return *this = *this + other; }

  friend bool operator==(const Length&, const Length&) = default;
  friend std::strong_ordering operator<=>(const Length& a, const Length& b);
  friend std::ostream& operator<<(std::ostream& out, const Length& length);

 private:
  long long numerator_ = 0;
  long long denominator_ = 1;  // > 0, with no factor in common with the numerator
};

}  // namespace model
