#pragma once
// Message formatting with indexed placeholders ("{0} has {1}"), the style of the game's log
// lines and error messages. A placeholder may carry a format after a colon ("{0:F2}"): "F<n>"
// prints a number with n decimals; other formats print the value as it is.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// A number's general form: the shortest digits that read back as the same value, in whole
// digits and decimals with no exponent ("0.5", "3", "100000"; never "1e+05"). Format's "{0}"
// prints numbers this way.
std::string ToDisplayString(double value);
std::string ToDisplayString(float value);
inline std::string ToDisplayString(const std::string& s) { return s; }
inline std::string ToDisplayString(std::string_view s) { return std::string(s); }
inline std::string ToDisplayString(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToDisplayString(bool b) { return b ? "True" : "False"; }
inline std::string ToDisplayString(char c) { return std::string(1, c); }
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToDisplayString(T v) {
  return std::to_string(v);
}
template <class T>
  requires std::is_enum_v<T>
std::string ToDisplayString(T v) {
  return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}

// Prints a number with at least minDecimals and at most maxDecimals decimals ("0.##" is 0..2,
// "F2" is 2..2), no digit grouping, "." as separator. The value is first taken to 15 significant
// digits, then rounded half away from zero, so 2.5 prints as 3 and 999.6 with no decimals as 1000.
std::string FormatNumber(double value, int minDecimals, int maxDecimals);
inline std::string FormatFixed(double value, int decimals) { return FormatNumber(value, decimals, decimals); }

namespace detail {
struct FormatArg {
  std::string text;
  double number = 0.0;
  bool isNumber = false;
};
template <class T>
FormatArg MakeFormatArg(const T& v) {
  FormatArg a{ToDisplayString(v)};
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    a.number = static_cast<double>(v);
    a.isNumber = true;
  }
  return a;
}
std::string FormatIndexed(std::string_view format, const std::vector<FormatArg>& args);
}  // namespace detail

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return detail::FormatIndexed(format, {detail::MakeFormatArg(args)...});
}

}  // namespace Engine
