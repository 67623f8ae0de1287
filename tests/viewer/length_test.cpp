// Exact lengths: fractions of 0.01 mm that add up without drift, kept in lowest terms, ordered
// across denominators, and held within their bounds however large or fine a result would be.
#include "model/length.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using model::Length;

const Length small_pitch = Length::ratio(254, 3);  // 30 characters an inch

// 125 cells of the small font, one at a time, from x=1600.
Length full_line() {
  Length x = 1600;
  for (int i = 0; i < 125; ++i) x += small_pitch;
  return x;
}

struct LengthCase {
  const char* name;
  Length actual;
  Length expected;
  std::string text;
};
void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << c.name;
}

const LengthCase length_cases[] = {
    {"three_small_cells_are_a_medium_kanji", small_pitch * 3, 254, "254"},
    {"cells_add_up_without_drift", full_line(), Length::ratio(36550, 3), "12183.33"},
    {"scaled_to_half", Length::ratio(2540 * 16, 240) * 50 / 100, small_pitch, "84.67"},
    {"lowest_terms_and_sign", Length::ratio(-6, -4) - Length::ratio(4, -6), Length::ratio(13, 6),
     "2.17"},
    {"negative_whole", Length(19260) - Length(19295), -35, "-35"},
    {"past_the_bound", Length(2'000'000'000) * 2, 2'147'483'648LL, "2147483648"},
    {"past_the_bound_below", Length::ratio(LLONG_MIN + 1, 3), -2'147'483'648LL, "-2147483648"},
    {"finer_than_the_finest_step", Length::ratio(1, LLONG_MAX), 0, "0"},
    {"half_the_finest_step_rounds_away", Length::ratio(1, 1LL << 31), Length::ratio(1, 1LL << 30),
     "0.00"},
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, AreExactWithinTheirBounds) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(c.actual.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, Lengths, ::testing::ValuesIn(length_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lengths, AreOrderedAcrossDenominators) {
  EXPECT_LT(small_pitch, 85);
  EXPECT_GT(small_pitch, 84);
  EXPECT_LT(full_line(), 12220) << "inside B4's first frame of three";
  EXPECT_GT(Length::ratio(1, 3), Length::ratio(-1, 2));
  EXPECT_EQ(Length::ratio(2, 6) <=> Length::ratio(1, 3), std::strong_ordering::equal);
}

}  // namespace
