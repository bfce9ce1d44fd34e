/*
 * Checks numfield::LongestText against a table of field shapes: each row gives the function's
 * arguments and the exact text expected for whichever limit the field shows widest.
 */
#include "ulib/ui/num_field_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(NumFieldTextTest, LongestTextIsThatOfTheLimitShownWidest) {
  // Fields in the order LongestText takes them, with the expected string last.
  struct Case {
    const char* name;
    bool decimal;
    double step;
    bool whole;
    std::int32_t min, max;
    std::string text;
  };
  // The Main page's and the map page's fields, then the other shapes a field can take.
  const Case kCases[] = {
      {"year", false, 1, false, 1900, 3000, "3000"},
      {"month", false, 1, false, 1, 12, "12"},
      {"time zone", false, 1, false, 0, 86400, "86400"},
      {"GD", true, 1.0, false, 0, 6000, "6000"},
      {"dT", true, 1.0, false, 1, 100, "100"},
      {"Qc", true, 0.1, false, 0, 90, "90.0"},
      {"zoom", true, 0.5, false, 1, 100, "100.0"},
      {"below zero wider", false, 1, false, -86400, 0, "-86400"},
      {"as long: the greatest", false, 1, false, -5, 12, "12"},
      {"hundredths", true, 0.01, false, -1, 1, "-1.00"},
      {"whole", true, 0, true, 0, 6000, "6000"},
      {"decimals by the value, 0 shows five", true, 0, false, 0, 100, "0.00000"},
      {"decimals by the value, none above 2", true, 0, false, 3, 100, "100"},
      {"decimals by the value, one up to 2", true, 0, false, 1, 2, "2.0"},
  };
  for (const Case& c : kCases) {
    // Names the row, so a failing comparison tells which shape broke.
    SCOPED_TRACE(c.name);
    // For "below zero wider", the six characters of -86400 beat the one of 0; for "as long", -5
    // and 12 tie at two characters, and 12 is expected.
    EXPECT_EQ(numfield::LongestText(c.decimal, c.step, c.whole, c.min, c.max), c.text);
  }
}

}  // namespace
