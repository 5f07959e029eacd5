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

  // Throws engine::Json::parse_error when _txt is not JSON.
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

  // Half-to-even rounding of value to `decimals` places (p = 1 when decimals <= 0).
  static double RoundHalfToEven(double value, int decimals);
};
