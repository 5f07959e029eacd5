#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

using engine::Log;

// Bad input reaches the log as one short line whatever it holds.
TEST(LogTest, QuoteShowsAtMostTwoHundredCharactersOfOneLine) {
  struct Case {
    std::string input, quoted;
  };
  const std::string a200(200, 'a');
  const Case cases[] = {
      {"", "\"\""},
      {"three", "\"three\""},
      {"a \"b\" c\\d", "\"a \\\"b\\\" c\\\\d\""},
      {"one\ntwo\r\t\x01", "\"one\\x0atwo\\x0d\\x09\\x01\""},
      {a200, "\"" + a200 + "\""},
      {a200 + "b", "\"" + a200 + "\"... (201 bytes in all)"},
      {std::string(2000268, 'x'), "\"" + std::string(200, 'x') + "\"... (2000268 bytes in all)"},
      // Cut after whole characters: 199 letters and a Hangul syllable of three bytes.
      {std::string(199, 'a') + "한글", "\"" + std::string(199, 'a') + "한\"... (205 bytes in all)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.input), c.quoted) << c.input.substr(0, 20);
}
