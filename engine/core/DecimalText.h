// Decimal integers read back from texts the game stores or ships (stage
// tables, stored records): an optional sign and digits, optionally surrounded
// by white space, within the range of the type. Anything else is none, so a
// damaged text is noticed instead of read as a wrong number.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace engine {

template <class Int>
std::optional<Int> ParseDecimal(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  // from_chars takes a "-" but not a "+"; "+-1" must still fail.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  Int value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace engine
