/*
 * Parses a service's answer into a JSON tree and converts single values of it to text, integers,
 * floats, booleans and times. The overloads that take a member name look the member up with at()
 * and pass it to the overload for a bare value, which picks a conversion by the JSON type actually
 * sent. Values sent as text go through Trim and the two parsers at the top, which accept a text
 * whole or not at all. The functions keep nothing between calls, so the order of calls is free.
 */
#include "web/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string_view Trim(std::string_view text) {
  const char* space = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A whole text of an optional sign and decimal digits, within Int's range.
template <class Int>
Int ParseInteger(std::string_view text) {
  // from_chars takes neither leading white space nor a plus sign, so both are removed first.
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  Int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12.5"
  // stops at the point and gives 0, not 12. A number outside Int's range also gives 0.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

// A whole text that is a finite number; none otherwise.
bool ParseDouble(std::string_view text, double& value) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", hence the last test. For a text such as "1.5x" value is
  // already 1.5 when false is returned, so callers must look at the result first.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Truncation toward zero that saturates instead of overflowing.
template <class Int>
Int Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  // The largest int64_t has no exact double and becomes 2^63, one too many. With >= that value
  // saturates here and never reaches the cast, where it would be undefined behaviour.
  if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace

JsonReader::NestedTooDeep::NestedTooDeep()
    : exception(0, ("nested deeper than " + std::to_string(kMaxDepth)).c_str()) {}

engine::Json JsonReader::GetJsonData(std::string_view _txt) {
  // The parser itself keeps its place without recursing; the callback sees
  // each list or object open with the count of those around it.
  return engine::Json::parse(_txt, [](int depth, engine::Json::parse_event_t event, engine::Json&) {
    // The outermost list or object arrives with depth 0, so 64 levels pass and the 65th, at depth
    // 64, throws.
    if (depth >= kMaxDepth &&
        (event == engine::Json::parse_event_t::object_start || event == engine::Json::parse_event_t::array_start))
      throw NestedTooDeep();
    // Returning false would drop the value from the tree.
    return true;
  });
}

size_t JsonReader::CharacterBytes(std::string_view text, size_t at) {
  // The caller must keep at below text.size(). The result is at least 1, so a loop that advances
  // by it ends even on malformed text.
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = lead >= 0xF0 && lead < 0xF8   ? 4
                  : lead >= 0xE0 && lead < 0xF0 ? 3
                  : lead >= 0xC0 && lead < 0xE0 ? 2
                                                : 1;
  size_t bytes = 1;
  // Continuation bytes have the form 10xxxxxx. E2 82 followed by "a" gives 2, and the "a" is left
  // to be read as its own character.
  while (bytes < length && at + bytes < text.size() && (static_cast<unsigned char>(text[at + bytes]) & 0xC0) == 0x80)
    ++bytes;
  return bytes;
}

std::string JsonReader::Shorten(std::string_view text, size_t maxCharacters) {
  // Without this, maxCharacters - 1 below would wrap round and the result could be a lone
  // ellipsis.
  if (maxCharacters == 0) return "";
  // Where the ellipsis goes should the text run on: after maxCharacters - 1 characters.
  size_t characters = 0, cut = 0;
  for (size_t at = 0; at < text.size(); at += CharacterBytes(text, at)) {
    // With a limit of 3, "abcd" sets cut to 2 at "c" and returns "ab…" on reaching "d", while
    // "abc" never exceeds the limit and comes back whole.
    if (characters == maxCharacters - 1) cut = at;
    if (++characters > maxCharacters) return std::string(text.substr(0, cut)) + "…";
  }
  return std::string(text);
}

bool JsonReader::ContainsKey(const engine::Json& _data, const std::string& _key) {
  if (!_data.is_object()) return false;
  auto member = _data.find(_key);
  return member != _data.end() && !member->is_null();
}

std::string JsonReader::ToString(const engine::Json& _jsonData) {
  if (_jsonData.is_null()) return "";
  if (_jsonData.is_string()) return _jsonData.get<std::string>();
  // Invalid UTF-8 inside a nested string is replaced; the default handler would throw.
  return _jsonData.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string JsonReader::ToString(const engine::Json& _jsonData, const std::string& _propName) {
  return ToString(_jsonData.at(_propName));
}

int32_t JsonReader::ToInt(const engine::Json& subdata) {
  switch (subdata.type()) {
    // A negative value wraps modulo 2^64 and keeps its low bits: -1 stays -1, and 4294967297
    // becomes 1.
    case engine::Json::value_t::number_integer:
    case engine::Json::value_t::number_unsigned:
      // Low 32 bits, as a 64-bit value narrowed on the platform.
      return static_cast<int32_t>(static_cast<uint32_t>(subdata.get<uint64_t>()));
    case engine::Json::value_t::number_float: return Truncate<int32_t>(subdata.get<double>());
    case engine::Json::value_t::string: return ParseInteger<int32_t>(subdata.get_ref<const std::string&>());
    default: return 0;
  }
}

int32_t JsonReader::ToInt(const engine::Json& _jsonData, const std::string& _propName) {
  return ToInt(_jsonData.at(_propName));
}

int64_t JsonReader::ToLong(const engine::Json& subdata) {
  switch (subdata.type()) {
    case engine::Json::value_t::number_integer: return subdata.get<int64_t>();
    case engine::Json::value_t::number_unsigned: return static_cast<int64_t>(subdata.get<uint64_t>());
    case engine::Json::value_t::number_float: return Truncate<int64_t>(subdata.get<double>());
    case engine::Json::value_t::string: return ParseInteger<int64_t>(subdata.get_ref<const std::string&>());
    default: return 0;
  }
}

int64_t JsonReader::ToLong(const engine::Json& _jsonData, const std::string& _propName) {
  return ToLong(_jsonData.at(_propName));
}

double JsonReader::RoundHalfToEven(double value, int decimals) {
  double p = decimals <= 0 ? 1.0 : std::pow(10.0, decimals);
  double x = p * value;
  double integer = std::trunc(x);
  double fraction = x - integer;
  double rounded;
  // Subtracting the truncated part is exact, so a tie can be compared with ==.
  if (std::fabs(fraction) == 0.5) {
    // An odd integer part moves away from zero and an even one stays: 0.75 to one place is 7.5,
    // then 8, giving 0.8; 0.25 is 2.5, then 2, giving 0.2.
    rounded = std::fmod(integer, 2.0) != 0 ? integer + (x > 0 ? 1 : -1) : integer;
  } else {
    rounded = std::round(x);
  }
  return rounded / p;
}

float JsonReader::ToFloat(const engine::Json& subdata, int decimals) {
  switch (subdata.type()) {
    case engine::Json::value_t::number_integer: return static_cast<float>(subdata.get<int64_t>());
    case engine::Json::value_t::number_unsigned: return static_cast<float>(subdata.get<uint64_t>());
    case engine::Json::value_t::number_float: return static_cast<float>(subdata.get<double>());
    case engine::Json::value_t::string: {
      double value = 0;
      if (!ParseDouble(subdata.get_ref<const std::string&>(), value)) return 0;
      return static_cast<float>(RoundHalfToEven(value, decimals));
    }
    default: return 0;
  }
}

float JsonReader::ToFloat(const engine::Json& subdata) { return ToFloat(subdata, 1); }

float JsonReader::ToFloat(const engine::Json& _jsonData, const std::string& _propName) {
  return ToFloat(_jsonData.at(_propName));
}

bool JsonReader::ToBool(const engine::Json& _jsonData, const std::string& _propName) {
  const engine::Json& member = _jsonData.at(_propName);
  if (member.is_boolean()) return member.get<bool>();
  if (member.is_null()) return false;
  // Text goes through ToInt as well, so "1" is true but "true" is false, and 0.5 truncates to
  // false.
  return ToInt(member) != 0;
}

std::chrono::sys_seconds JsonReader::ToDateTime(const engine::Json& _jsonData, const std::string& _propName) {
  // This string must outlive the views cut from it below. A null member reads as "" and fails the
  // length test.
  const std::string whole = ToString(_jsonData, _propName);
  std::string_view text = Trim(whole);
  if (text.size() == 20 && text.back() == 'Z') text.remove_suffix(1);
  if (text.size() != 10 && text.size() != 19) return MinDateTime;
  // "YYYY-MM-DD" then " HH:MM:SS" or "THH:MM:SS": digits everywhere but the separators.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    if (!separator && (c < '0' || c > '9')) return MinDateTime;
    if ((i == 4 || i == 7) && c != '-') return MinDateTime;
    if (i == 10 && c != ' ' && c != 'T') return MinDateTime;
    if ((i == 13 || i == 16) && c != ':') return MinDateTime;
  }
  // The loop has proved these places to be digits, so a 0 here is a real zero and not a failed
  // parse.
  auto number = [&](size_t at, size_t length) { return ParseInteger<int>(text.substr(at, length)); };
  std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                   std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                   std::chrono::day{static_cast<unsigned>(number(8, 2))}};
  int hour = text.size() == 19 ? number(11, 2) : 0;
  int minute = text.size() == 19 ? number(14, 2) : 0;
  int second = text.size() == 19 ? number(17, 2) : 0;
  // ok() refuses days such as 30 February but accepts year 0, which would fall before MinDateTime.
  if (!date.ok() || date.year() < std::chrono::year{1} || hour > 23 || minute > 59 || second > 59) return MinDateTime;
  return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
         std::chrono::seconds{second};
}
