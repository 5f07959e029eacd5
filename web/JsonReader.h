// Typed readers over a parsed service answer, with fixed fall-backs and fixed
// conversions, so that an answer carrying numbers as text, or integers where
// fractions are meant, reads the same as a tidy one. A reader given a member
// name requires that member (JSON reader error otherwise): callers test
// optional members with ContainsKey first.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/Json.h"

class JsonReader {
 public:
  // What ToDateTime answers for a text that is not a date: 1 January of year 1.
  static constexpr std::chrono::sys_seconds MinDateTime{
      std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}.time_since_epoch()};

  // Deeper than any answer the game reads goes. Copying, printing or
  // freeing a tree recurses once a level, so a deeper answer is refused
  // while it is parsed, before its tree is built.
  static constexpr int kMaxDepth = 64;
  // What GetJsonData throws for it; what() is "nested deeper than 64".
  class NestedTooDeep : public engine::Json::exception {
   public:
    NestedTooDeep();
  };

  // Throws engine::Json::parse_error when _txt is not JSON, NestedTooDeep
  // (also an engine::Json::exception) when it nests deeper than kMaxDepth.
  static engine::Json GetJsonData(std::string_view _txt);
  // An object with a member of that name whose value is not null.
  static bool ContainsKey(const engine::Json& _data, const std::string& _key);

  // "" for null; a string's own text; anything else as JSON text.
  static std::string ToString(const engine::Json& _jsonData);
  static std::string ToString(const engine::Json& _jsonData, const std::string& _propName);

  // Integers keep their low 32 bits, fractions are truncated toward zero
  // (saturating at the type's limits), texts are parsed as decimal integers;
  // anything else, or a text that does not parse, is 0.
  static int32_t ToInt(const engine::Json& subdata);
  static int32_t ToInt(const engine::Json& _jsonData, const std::string& _propName);
  static int64_t ToLong(const engine::Json& _jsonData, const std::string& _propName);
  static int64_t ToLong(const engine::Json& subdata);

  // Numbers as the nearest float; a number given as text is rounded to
  // `decimals` places (half to even) first, one place unless told.
  static float ToFloat(const engine::Json& subdata);
  static float ToFloat(const engine::Json& subdata, int decimals);
  static float ToFloat(const engine::Json& _jsonData, const std::string& _propName);

  // A boolean as it is, null as false, anything else as ToInt != 0.
  static bool ToBool(const engine::Json& _jsonData, const std::string& _propName);
  // "2026-12-24", "2026-12-24 06:30:00" or "2026-12-24T06:30:00Z";
  // MinDateTime when the member's text is none of these.
  static std::chrono::sys_seconds ToDateTime(const engine::Json& _jsonData, const std::string& _propName);

  // A text from a service cut to the place it is shown in: at most
  // maxCharacters UTF-8 characters, the last of them "…" when it was cut,
  // never inside a character. A byte that begins no character counts as one.
  static std::string Shorten(std::string_view text, size_t maxCharacters);
  // Bytes of the UTF-8 character that begins at text[at]: as many as its
  // first byte says, fewer where a byte that does not continue it comes
  // first or the text ends; 1 for a byte that begins none.
  static size_t CharacterBytes(std::string_view text, size_t at);

  // Half-to-even rounding of value to `decimals` places (p = 1 when decimals <= 0).
  static double RoundHalfToEven(double value, int decimals);
};
