/*
 * Checks how JsonReader turns loosely typed JSON into integers, floats, text, booleans, dates and
 * shortened names. Most tests are tables: each case holds an input with its expected result, and
 * one loop runs them all, printing the input so that a failure names its case. The numeric table
 * goes through Member, so its values pass the parser and the by-key readers, while other tests
 * build their Json values directly. No fixture is shared, so each test stands on its own.
 */
#include "web/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using engine::Json;

namespace {

// One member "v" holding the value written as JSON text.
Json Member(const std::string& valueText) { return Json::parse("{\"v\":" + valueText + "}"); }

}  // namespace

// A value with no numeric reading, such as a list, an object, true or the text "12abc", is
// expected to give 0 from all three readers rather than an exception.
TEST(JsonReaderTest, NumericReadersFollowTheConversionTable) {
  struct Case {
    // JSON source, so inner quotes matter: 12 is a number, "\"12\"" is a text and follows other
    // rules.
    const char* json;
    // Too large a value ends differently by kind: the integer 4294967297 (2^32 + 1) wraps to 1,
    // the same digits as text give 0, and the floating 1e300 stops at the maximum.
    int32_t toInt;
    // 18446744073709551615 is 2^64 - 1, all bits set, which reads as -1 when signed.
    int64_t toLong;
    float toFloat;
  };
  const std::vector<Case> cases = {
      {"null", 0, 0, 0.0f},
      {"42", 42, 42, 42.0f},
      {"-7", -7, -7, -7.0f},
      {"3", 3, 3, 3.0f},
      // 64-bit integers: ToInt keeps the low 32 bits.
      {"4294967297", 1, 4294967297LL, 4294967297.0f},
      {"-4294967297", -1, -4294967297LL, -4294967297.0f},
      {"9007199254740993", 1, 9007199254740993LL, 9007199254740992.0f},
      {"18446744073709551615", -1, -1, 18446744073709551615.0f},
      // Fractions: truncated toward zero, as float the nearest.
      {"12.9", 12, 12, 12.9f},
      {"-12.9", -12, -12, -12.9f},
      {"1e300", std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max(), INFINITY},
      // Texts: whole decimal integers; as float one decimal place, half to even.
      {"\"12\"", 12, 12, 12.0f},
      {"\" -12 \"", -12, -12, -12.0f},
      {"\"+5\"", 5, 5, 5.0f},
      {"\"12.5\"", 0, 0, 12.5f},
      {"\"0.25\"", 0, 0, 0.2f},
      {"\"0.75\"", 0, 0, 0.8f},
      {"\"-0.25\"", 0, 0, -0.2f},
      {"\"0.26\"", 0, 0, 0.3f},
      {"\"1e2\"", 0, 0, 100.0f},
      {"\"4294967297\"", 0, 4294967297LL, 4294967297.0f},
      {"\"99999999999999999999\"", 0, 0, 1e20f},
      {"\"12abc\"", 0, 0, 0.0f},
      {"\"\"", 0, 0, 0.0f},
      {"\"nan\"", 0, 0, 0.0f},
      {"\"true\"", 0, 0, 0.0f},
      {"true", 0, 0, 0.0f},
      {"{\"a\":1}", 0, 0, 0.0f},
      {"[1]", 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Json data = Member(c.json);
    EXPECT_EQ(JsonReader::ToInt(data, "v"), c.toInt) << c.json;
    EXPECT_EQ(JsonReader::ToLong(data, "v"), c.toLong) << c.json;
    // Compared exactly, without a tolerance, so even a result one float step away fails; the
    // infinity expected from 1e300 compares equal too.
    EXPECT_EQ(JsonReader::ToFloat(data, "v"), c.toFloat) << c.json;
  }
}

TEST(JsonReaderTest, TextRoundingToChosenPlacesIsHalfToEven) {
  struct Case {
    const char* text;
    // A negative count acts as 0: "2.5" at -3 gives 2, where rounding to thousands would give 0.
    int decimals;
    float expected;
  };
  // The ties are exactly representable in binary, so they test the tie rule itself: 0.125 goes
  // down to 0.12 and 0.375 up to 0.38, both ending in an even digit.
  const std::vector<Case> cases = {
      {"2.5", 0, 2.0f}, {"3.5", 0, 4.0f},    {"-2.5", 0, -2.0f},  {"-3.5", 0, -4.0f},     {"2.5", -3, 2.0f},
      {"2.6", 0, 3.0f}, {"0.125", 2, 0.12f}, {"0.375", 2, 0.38f}, {"1.23456", 3, 1.235f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JsonReader::ToFloat(Json(c.text), c.decimals), c.expected) << c.text << " to " << c.decimals;
  // A number that is not text is never rounded.
  EXPECT_EQ(JsonReader::ToFloat(Json(0.25), 1), 0.25f);
}

TEST(JsonReaderTest, TextsBooleansAndMembers) {
  Json data = Json::parse(R"({"s":"안녕","n":12,"d":1.5,"b":true,"z":null,"o":{"k":1},
                              "two":2,"zero":0,"word":"true","one":"1","f":false})");
  EXPECT_EQ(JsonReader::ToString(data, "s"), "안녕");
  EXPECT_EQ(JsonReader::ToString(data, "n"), "12");
  EXPECT_EQ(JsonReader::ToString(data, "d"), "1.5");
  EXPECT_EQ(JsonReader::ToString(data, "z"), "");
  EXPECT_EQ(JsonReader::ToString(data, "o"), "{\"k\":1}");

  EXPECT_TRUE(JsonReader::ToBool(data, "b"));
  EXPECT_FALSE(JsonReader::ToBool(data, "f"));
  EXPECT_FALSE(JsonReader::ToBool(data, "z"));
  EXPECT_TRUE(JsonReader::ToBool(data, "two"));
  EXPECT_FALSE(JsonReader::ToBool(data, "zero"));
  // Text counts by its number, not its word: "true" is false here, while "1" below is true.
  EXPECT_FALSE(JsonReader::ToBool(data, "word"));
  EXPECT_TRUE(JsonReader::ToBool(data, "one"));

  EXPECT_TRUE(JsonReader::ContainsKey(data, "s"));
  // A null member counts as absent, although reading it by name does not throw.
  EXPECT_FALSE(JsonReader::ContainsKey(data, "z"));
  EXPECT_FALSE(JsonReader::ContainsKey(data, "missing"));
  EXPECT_FALSE(JsonReader::ContainsKey(Json::parse("[1,2]"), "0"));
  EXPECT_FALSE(JsonReader::ContainsKey(Json(), "s"));

  // A named member that is not there, or of a value that is not an object,
  // is the JSON reader's error: callers test with ContainsKey first.
  EXPECT_THROW(JsonReader::ToInt(data, "missing"), Json::exception);
  EXPECT_THROW(JsonReader::ToString(Json::parse("[1]"), "s"), Json::exception);
  EXPECT_THROW(JsonReader::GetJsonData("{\"a\":"), Json::exception);
  // Members keep the order they arrived in.
  EXPECT_EQ(JsonReader::GetJsonData(R"({"z":1,"a":2})").dump(), R"({"z":1,"a":2})");
}

TEST(JsonReaderTest, DatesAndTimes) {
  using namespace std::chrono;
  struct Case {
    const char* text;
    sys_seconds expected;
  };
  // The expected instant for three spellings: a space, a T, or a T with a closing Z all mean the
  // same UTC second.
  const sys_seconds christmasEve = sys_days{year{2026} / December / 24} + hours{6} + minutes{30} + seconds{5};
  const std::vector<Case> cases = {
      {"2026-12-24 06:30:05", christmasEve},
      {"2026-12-24T06:30:05", christmasEve},
      {"2026-12-24T06:30:05Z", christmasEve},
      {"2026-12-24", sys_days{year{2026} / December / 24}},
      {"2024-02-29", sys_days{year{2024} / February / 29}},
      {"2023-02-29", JsonReader::MinDateTime},
      {"2026-12-24 24:00:00", JsonReader::MinDateTime},
      {"2026-12-24 06:30:05x", JsonReader::MinDateTime},
      {"24/12/2026", JsonReader::MinDateTime},
      {"", JsonReader::MinDateTime},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonReader::ToDateTime(Json{{"t", c.text}}, "t"), c.expected) << c.text;
  // The failure value is itself a date, so callers must compare with it to notice a text that
  // could not be read.
  EXPECT_EQ(JsonReader::MinDateTime, sys_days{year{1} / January / 1});
}

TEST(JsonReaderTest, TextsAreCutToTheirPlaceByWholeCharacters) {
  struct Case {
    std::string text;
    // Counts characters, not bytes, and includes the ellipsis: "Traveller" has 9, so at 8 it keeps
    // 7 and adds "…".
    size_t most;
    std::string shortened;
  };
  const std::string bmp = "가나다라마";  // three bytes each
  const std::vector<Case> cases = {
      {"Traveller", 9, "Traveller"},
      {"Traveller", 8, "Travell…"},
      {"Traveller", 1, "…"},
      {"Traveller", 0, ""},
      {"", 3, ""},
      {bmp, 5, bmp},
      {bmp, 4, "가나다…"},
      {"😀😀😀", 2, "😀…"},
      {"ab😀", 3, "ab😀"},
      // Broken UTF-8: a lone lead byte or continuation byte is a character of its own.
      {"\xe0\x80"
       "abcd",
       3,
       "\xe0\x80"
       "a…"},
      {std::string(10, '\x80'), 4, std::string(3, '\x80') + "…"},
      {"ab\xf0", 3, "ab\xf0"},
      {std::string(1000000, 'x'), 32, std::string(31, 'x') + "…"},
  };
  // Only the first 20 bytes are printed, since one case is a million characters long.
  for (const Case& c : cases)
    EXPECT_EQ(JsonReader::Shorten(c.text, c.most), c.shortened) << c.text.substr(0, 20) << " " << c.most;
}
