/*
 * Turns numbers into plain decimal text and fills indexed placeholders. Both number routines print
 * in scientific notation first, take the bare digits and the power of ten from it, and place the
 * point by hand. FormatIndexed copies the text already made for each argument, except that an F
 * format sends the stored double through FormatNumber.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {
// The shortest digits that read back as the value, written out in plain notation: to_chars
// gives them with an exponent ("1.25e+05"), which places the point.
template <class T>
std::string GeneralNumber(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  // The exponent is read within the text to_chars wrote (the buffer goes on uninitialised).
  std::string_view exponentText = text.substr(e + 1);
  // from_chars accepts a minus but no plus, so "+05" must lose its sign to be read as 5.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // signbit also catches negative zero, which prints as "-0".
  std::string out = std::signbit(value) ? "-" : "";
  // 0.05 has digits "5" and exponent -2, so one zero goes after the point. 125000 has "125" and 5,
  // so three zeros follow the digits. 12.5 has "125" and 1, so the point falls after two digits.
  if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return out;
}
}  // namespace

std::string ToDisplayString(double value) { return GeneralNumber(value); }
// Works on the float itself: 0.1f gives "0.1", where widening it to double first would give
// "0.10000000149011612".
std::string ToDisplayString(float value) { return GeneralNumber(value); }

std::string FormatNumber(double value, int minDecimals, int maxDecimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // 15 significant digits: d.dddddddddddddde[+-]x
  char buf[64];
  // The sign is left off here and put back at the end, once it is known whether the rounded result
  // is zero.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exponent = std::atoi(p + 1);
  // digits[k] has the place value 10^(exponent - k). Keep places down to 10^-maxDecimals.
  int keep = exponent + 1 + maxDecimals;  // count of digits to keep
  // The first digit lies more than one place below the last kept one, so it cannot round up: 0.06
  // with no decimals has exponent -2, keep -1, and gives 0. With keep 0 it still can: 0.6 becomes
  // 1.
  if (keep < 0) {
    digits.assign(1, '0');
    exponent = 0;
  } else {
    bool roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
    if (keep < static_cast<int>(digits.size())) digits.resize(keep);
    if (roundUp) {
      int i = static_cast<int>(digits.size()) - 1;
      for (; i >= 0; --i) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
      // The carry ran past the first digit. 999.6 with no decimals keeps "999", which turns to
      // "000" and then "1000", with the exponent going from 2 to 3.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
    if (digits.empty()) {
      digits.assign(1, '0');
      exponent = 0;
    }
  }
  // Build the integer and fraction parts.
  std::string intPart, fracPart;
  int count = static_cast<int>(digits.size());
  for (int k = 0; k < count; ++k) {
    int place = exponent - k;
    if (place >= 0)
      intPart += digits[k];
    else
      fracPart += digits[k];
  }
  // Only 15 digits exist, so with exponent 18 the places 3 down to 0 are filled with zeros.
  for (int place = exponent - count; place >= 0; --place) intPart += '0';  // trailing zeros of big numbers
  if (exponent < -1) fracPart.insert(0, static_cast<size_t>(-exponent - 1), '0');
  size_t firstNonZero = intPart.find_first_not_of('0');
  // A value below one leaves intPart empty, and the search then finds nothing, so "0" is written
  // before the point.
  intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
  if (static_cast<int>(fracPart.size()) > maxDecimals) fracPart.resize(maxDecimals);
  while (static_cast<int>(fracPart.size()) > minDecimals && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  while (static_cast<int>(fracPart.size()) < minDecimals) fracPart += '0';
  // Tested on the finished digits, so -0.001 with two decimals prints "0.00" without a minus.
  bool isZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !isZero) ? "-" : "";
  out += intPart;
  if (!fracPart.empty()) out += "." + fracPart;
  return out;
}

namespace detail {

std::string FormatIndexed(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = format.find('}', i);
    // An opening brace that is never closed is copied with all the text after it.
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    std::string_view inside = format.substr(i + 1, close - i - 1);
    std::string_view numberFormat;
    if (auto colon = inside.find(':'); colon != std::string_view::npos) {
      numberFormat = inside.substr(colon + 1);
      inside = inside.substr(0, colon);
    }
    int index = -1;
    auto [ptr, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
    // The whole index must be a number in range; otherwise the placeholder stays in the output as
    // written, as "{5}" does with two arguments.
    if (ec != std::errc() || ptr != inside.data() + inside.size() || index < 0 ||
        index >= static_cast<int>(args.size())) {
      out.append(format.substr(i, close - i + 1));
    } else {
      const FormatArg& arg = args[index];
      if (arg.isNumber && numberFormat.size() >= 1 && (numberFormat[0] == 'F' || numberFormat[0] == 'f')) {
        // A bare "F" means two decimals. Strings and bools are not marked as numbers and ignore
        // the format.
        int decimals = 2;
        if (numberFormat.size() > 1) std::from_chars(numberFormat.data() + 1, numberFormat.data() + numberFormat.size(), decimals);
        out += FormatFixed(arg.number, decimals);
      } else {
        out += arg.text;
      }
    }
    i = close;
  }
  return out;
}

}  // namespace detail
}  // namespace Engine
