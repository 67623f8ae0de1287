/*
 * Implements exact fractional lengths. ratio and every operator pass their result through
 * normalize, which keeps the denominator positive and coprime with the numerator, saturates at
 * value_limit and rounds steps finer than 1 / max_denominator. Sums and products are formed in 128
 * bits, so two stored parts multiply without overflow before normalize narrows the result back to
 * long long.
 */
#include "model/length.h"

#include <cstdio>
#include <ostream>

namespace model {
namespace {

// Products of two stored parts, and their sums, fit without overflow.
__extension__ typedef __int128 Wide;

constexpr Wide value_limit = Wide{1} << 31;      // units either side of 0 (21 km)
constexpr Wide max_denominator = Wide{1} << 30;  // the finest step kept

Wide gcd(Wide a, Wide b) {
  if (a < 0) a = -a;
  while (b != 0) {
    const Wide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// num / den in lowest terms, den > 0; beyond value_limit the value stops there, and a step
// finer than 1 / max_denominator is rounded to the nearest multiple of it.
struct Parts {
  long long numerator, denominator;
};
Parts normalize(Wide num, Wide den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Comparing num with value_limit times den avoids a division; the result saturates to a whole
  // 2^31 of the matching sign.
  if (num > value_limit * den) return {static_cast<long long>(value_limit), 1};
  if (num < -value_limit * den) return {static_cast<long long>(-value_limit), 1};
  Wide g = gcd(num, den);
  num /= g;
  den /= g;
  if (den > max_denominator) {
    const Wide scaled = num * max_denominator;
    Wide rounded = scaled / den;
    const Wide rest = scaled % den;
    // A remainder of at least half of den moves the result one step away from zero, so halves
    // round outward.
    if (2 * (rest < 0 ? -rest : rest) >= den) rounded += scaled < 0 ? -1 : 1;
    num = rounded;
    den = max_denominator;
    g = gcd(num, den);
    num /= g;
    den /= g;
  }
  return {static_cast<long long>(num), static_cast<long long>(den)};
}

Length make(Parts parts) {
  return Length::ratio(parts.numerator, parts.denominator);
}

}  // namespace

Length Length::ratio(long long numerator, long long denominator) {
  const Parts parts = normalize(numerator, denominator);
  Length length;
  length.numerator_ = parts.numerator;
  length.denominator_ = parts.denominator;
  return length;
}

std::string Length::text() const {
  char text[32];
  if (denominator_ == 1) {
    std::snprintf(text, sizeof text, "%lld", numerator_);
  } else {
    // Fractions print through double, rounded to two decimals; 254/3, for example, gives 84.67.
    std::snprintf(text, sizeof text, "%.2f", value());
  }
  return text;
}

Length operator+(Length a, Length b) {
  // Working over the common factor keeps the terms small: 1/6 + 1/4 has g = 2 and forms 2 + 3 over
  // 12, giving 5/12.
  const Wide g = gcd(a.denominator_, b.denominator_);
  return make(normalize(
      Wide{a.numerator_} * (b.denominator_ / g) + Wide{b.numerator_} * (a.denominator_ / g),
      Wide{a.denominator_ / g} * b.denominator_));
}

Length operator-(Length a, Length b) {
  b.numerator_ = -b.numerator_;
  return a + b;
}

Length operator*(Length a, int factor) {
  return make(normalize(Wide{a.numerator_} * factor, a.denominator_));
}

Length operator/(Length a, int divisor) {
  return make(normalize(a.numerator_, Wide{a.denominator_} * divisor));
}

std::strong_ordering operator<=>(const Length& a, const Length& b) {
  // Cross-multiplying orders the fractions exactly, which holds because both denominators are
  // positive, and avoids rounding through double.
  return Wide{a.numerator_} * b.denominator_ <=> Wide{b.numerator_} * a.denominator_;
}

std::ostream& operator<<(std::ostream& out, const Length& length) {
  out << length.numerator_;
  if (length.denominator_ != 1) out << "/" << length.denominator_;
  return out;
}

}  // namespace model
