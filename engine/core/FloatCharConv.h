#pragma once
// std::to_chars and std::from_chars for float and double where the standard library lacks them:
// the web toolchain's libc++ (13, emscripten 3.1.6) has only the integer ones. The web build
// includes this header in every C++ file (cmake/Web.cmake), so the engine and the game call the
// standard names on every build; with a complete library it adds nothing.
//
// The same contract as the standard's: to_chars without a precision writes the shortest digits
// that read back as the same value (fixed or scientific, whichever is shorter; or as asked); from_chars takes no leading space or '+', reads as much as forms a number, and
// leaves the value alone when the text is no number or out of range.
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace Engine::FloatCharConvDetail {

template <class T>
T ReadBack(const char* text);
template <>
inline float ReadBack<float>(const char* text) { return std::strtof(text, nullptr); }
template <>
inline double ReadBack<double>(const char* text) { return std::strtod(text, nullptr); }

// The value's shortest round-trip digits and decimal exponent: value = 0.d1d2d3... * 10^(exp+1).
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  constexpr int MAX_DIGITS = sizeof(T) == 4 ? 9 : 17;
  char buf[64];
  for (int precision = 1; precision <= MAX_DIGITS; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    if (ReadBack<T>(buf) == value || precision == MAX_DIGITS) break;
  }
  digits.clear();
  const char* p = buf;
  for (; *p != '\0' && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline std::string Fixed(const std::string& digits, int exponent) {
  std::string out;
  if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    out = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return out;
}

inline std::string Scientific(const std::string& digits, int exponent) {
  std::string out = digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char buf[16];
  std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return out + buf;
}

// `format` empty: to_chars(value), the shorter of fixed and scientific (fixed on a tie).
// general: as printf's %g does with six significant digits, but with the shortest digits.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, std::optional<std::chars_format> format) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else {
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string fixed = Fixed(digits, exponent), scientific = Scientific(digits, exponent);
    bool useFixed;
    if (!format) useFixed = fixed.size() <= scientific.size();
    else if (*format == std::chars_format::general) useFixed = value == 0 || (exponent >= -4 && exponent < 6);
    else useFixed = *format == std::chars_format::fixed;
    text = useFixed ? fixed : scientific;
    if (std::signbit(value)) text.insert(text.begin(), '-');
  }
  if (text.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  // strtod skips spaces and takes '+', hex and a locale's decimal point; from_chars does not.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
    return {first, std::errc::invalid_argument};
  const char* p = first + (*first == '-' ? 1 : 0);
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;  // "0x1" reads as 0
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  T read = sizeof(T) == 4 ? static_cast<T>(std::strtof(text.c_str(), &end)) : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc()};
}

}  // namespace Engine::FloatCharConvDetail

// The library's own where it has them (the native builds test these against them).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return Engine::FloatCharConvDetail::ToChars(first, last, value, std::nullopt);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return Engine::FloatCharConvDetail::ToChars(first, last, value, std::nullopt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return Engine::FloatCharConvDetail::ToChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return Engine::FloatCharConvDetail::ToChars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return Engine::FloatCharConvDetail::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return Engine::FloatCharConvDetail::FromChars(first, last, value);
}

}  // namespace std
#endif
