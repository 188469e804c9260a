// The web build's floating-point to_chars / from_chars (its libc++ has none) must write and
// read what the standard library's do: content messages, the player record and the number
// formatting depend on the exact text. Here the native library is the reference.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/FloatCharConv.h"

namespace {

namespace Shim = Engine::FloatCharConvDetail;

// An empty format picks the to_chars overload without a format, which chooses between fixed and
// scientific by length, so it is a case of its own and not the same as general. The error code is
// not looked at: 128 characters hold the longest text these tests ask for, since fixed is
// requested just for values of modest size.
template <class T>
std::string Standard(T value, std::optional<std::chars_format> format) {
  char buf[128];
  auto result = format ? std::to_chars(buf, buf + sizeof buf, value, *format) : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

// The empty format is handed on as it is, so ToChars itself must tell "no format" from general.
// Checking the error code here lets the callers compare text alone.
template <class T>
std::string Ours(T value, std::optional<std::chars_format> format) {
  char buf[128];
  auto result = Shim::ToChars(buf, buf + sizeof buf, value, format);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buf, result.ptr);
}

// The texts are compared, not the values, so -0.0 must keep its sign and every exponent must have
// the same form as the library's.
TEST(FloatCharConvTest, WritesTheShortestTextTheStandardLibraryWrites) {
  const double values[] = {0.0,    -0.0,   0.1,       1.0,     -2.5,  100.0, 123.456, 1e21,   1e-7,
                           1.5e-7, 3e10,   1.0 / 3.0, 2.0e-300, 1e300, 0.3,   65536.0, 1e15,   1e16,
                           12345678.9, 123456.7, 1e5, 1e6, 1e-4, 1.5e-5, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()};
  const std::optional<std::chars_format> formats[] = {std::nullopt, std::chars_format::general,
                                                      std::chars_format::scientific};
  for (double v : values) {
    for (auto format : formats) {
      EXPECT_EQ(Ours(v, format), Standard(v, format)) << v;
      auto f = static_cast<float>(v);
      // 1e300 and the largest double become infinite as floats and are left out. 2.0e-300 and the
      // smallest denormal become 0 and are still compared.
      if (std::isfinite(f)) {
        EXPECT_EQ(Ours(f, format), Standard(f, format)) << v;
      }
    }
  }
  // Fixed notation of values whose shortest digits cover their whole size.
  for (double v : {0.1, 2.5, 123.456, 1e-7, 65536.0, 0.000123})
    EXPECT_EQ(Ours(v, std::chars_format::fixed), Standard(v, std::chars_format::fixed)) << v;
  // Infinities are compared with literal text, the sign coming before the word.
  EXPECT_EQ(Ours(std::numeric_limits<double>::infinity(), std::nullopt), "inf");
  EXPECT_EQ(Ours(-std::numeric_limits<double>::infinity(), std::nullopt), "-inf");
}

// Shortest text must still hold enough digits to name one double, so the comparison is exact. The
// read ends at written.ptr because to_chars puts no terminator after the text.
TEST(FloatCharConvTest, ShortTextReadsBackAsTheSameValue) {
  for (double v : {0.1, 1.0 / 3.0, 2.0e-300, 6.02214076e23, 0.3}) {
    char buf[64];
    auto written = Shim::ToChars(buf, buf + sizeof buf, v, std::chars_format::general);
    double back = 0.0;
    auto read = Shim::FromChars(buf, written.ptr, back);
    EXPECT_EQ(read.ec, std::errc());
    EXPECT_EQ(back, v);
  }
}

TEST(FloatCharConvTest, ReportsAFullBufferInsteadOfWritingPastIt) {
  char buf[4];
  // The text "123.456" needs 7 characters and the buffer has 4. As with std::to_chars, a failed
  // write returns the end of the buffer as its pointer.
  auto result = Shim::ToChars(buf, buf + sizeof buf, 123.456, std::chars_format::general);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buf + sizeof buf);
}

struct ReadCase {
  const char* text;
  std::errc error;
  // Characters from the start of the text to the returned pointer: 0 when no number was found, 5
  // for "1e999", which is read whole although its value does not fit, and 1 for "0x10", where the
  // read stops at the x.
  int consumed;
  double value;  // what the target holds afterwards (it starts at -1)
};

TEST(FloatCharConvTest, ReadsWhatTheStandardLibraryReads) {
  const ReadCase cases[] = {
      {"1.5", std::errc(), 3, 1.5},
      {"1.5x", std::errc(), 3, 1.5},
      {"-0.25", std::errc(), 5, -0.25},
      {"2e3,", std::errc(), 3, 2000.0},
      {" 2", std::errc::invalid_argument, 0, -1.0},
      {"+3", std::errc::invalid_argument, 0, -1.0},
      {"abc", std::errc::invalid_argument, 0, -1.0},
      {"", std::errc::invalid_argument, 0, -1.0},
      {"0x10", std::errc(), 1, 0.0},
      {"1e999", std::errc::result_out_of_range, 5, -1.0},
  };
  for (const ReadCase& c : cases) {
    std::string text = c.text;
    // Both targets start at -1, a value no case reads, so a failed read that wrote to its target
    // would show.
    double ours = -1.0, standard = -1.0;
    auto a = Shim::FromChars(text.data(), text.data() + text.size(), ours);
    auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(a.ec, c.error) << c.text;
    EXPECT_EQ(a.ptr - text.data(), c.consumed) << c.text;
    EXPECT_EQ(ours, c.value) << c.text;
    // The table fixes the expected result and the library confirms it, so a wrong row in the table
    // fails here too.
    EXPECT_EQ(a.ec, b.ec) << c.text;
    EXPECT_EQ(a.ptr, b.ptr) << c.text;
    EXPECT_EQ(ours, standard) << c.text;
  }
  // A read that stops early must not look past the end it was given.
  std::string text = "12345";
  double value = 0.0;
  // The digits go on after the given end, so reading too far would give 123 or more instead of 12.
  auto r = Shim::FromChars(text.data(), text.data() + 2, value);
  EXPECT_EQ(r.ptr, text.data() + 2);
  EXPECT_EQ(value, 12.0);
}

}  // namespace
