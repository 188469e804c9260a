/*
 * Splits marked-up text into runs of one style in two steps. Tokenize cuts the string into text
 * and tag tokens and marks the tags that pair up; Parse and StripTags then walk that list, so both
 * agree on what is markup. Tokens are views into the caller's string and live only as long as it
 * does, while the returned runs hold copies. No error is reported: a tag that cannot be read or
 * paired is passed on as text.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>

namespace Engine {

namespace {

enum class TagName { Color, Size, Bold, Italic };

struct Token {
  enum class Kind { Text, Open, Close } kind = Kind::Text;
  std::string_view raw;  // the characters as written
  TagName name = TagName::Color;
  Rgba color;
  int size = 0;
  bool matched = false;  // tags only: part of a properly closed pair
};

// The casts matter: tolower is undefined for negative values, and a plain char holding a byte
// above 127 (UTF-8 text) may be negative.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::optional<TagName> NameOf(std::string_view name) {
  if (EqualsIgnoreCase(name, "color")) return TagName::Color;
  if (EqualsIgnoreCase(name, "size")) return TagName::Size;
  if (EqualsIgnoreCase(name, "b")) return TagName::Bold;
  if (EqualsIgnoreCase(name, "i")) return TagName::Italic;
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inside of "<...>" as a tag, or nullopt when it is not one.
std::optional<Token> ParseTag(std::string_view inside) {
  Token t;
  // The rest after the slash must be a bare name, so "/b" is a tag while "/b " and "/size=4" are
  // not.
  if (!inside.empty() && inside.front() == '/') {
    auto name = NameOf(inside.substr(1));
    if (!name) return std::nullopt;
    t.kind = Token::Kind::Close;
    t.name = *name;
    return t;
  }
  // Without an '=' eq is npos, and substr(0, npos) then takes the whole inside as the name.
  size_t eq = inside.find('=');
  auto name = NameOf(inside.substr(0, eq));
  if (!name) return std::nullopt;
  t.kind = Token::Kind::Open;
  t.name = *name;
  bool takesValue = *name == TagName::Color || *name == TagName::Size;
  // Colour and size need a value and bold and italic must not have one, so "<color>" and "<b=1>"
  // both stay text.
  if (takesValue != (eq != std::string_view::npos)) return std::nullopt;
  if (!takesValue) return t;
  std::string_view value = inside.substr(eq + 1);
  if (*name == TagName::Color) {
    auto color = RichText::ParseColor(value);
    if (!color) return std::nullopt;
    t.color = *color;
  } else {
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value: "48" gives 48, while "48px", "0", "-5" and a number
    // too large for an int are refused.
    if (ec != std::errc{} || end != value.data() + value.size() || value.empty() || value.front() == '-' || size <= 0)
      return std::nullopt;
    t.size = size;
  }
  return t;
}

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  // The first character not yet put in a token. flush emits the text from here up to a tag, and
  // nothing when two tags touch.
  size_t textStart = 0;
  auto flush = [&](size_t end) {
    if (end <= textStart) return;
    Token text;
    text.raw = s.substr(textStart, end - textStart);
    tokens.push_back(text);
  };
  for (size_t i = 0; i < s.size();) {
    // A '<' that starts no tag moves the scan on by one character only, so a later '<' before the
    // same '>' still gets its turn: "a<<b>" gives the text "a<" and then the tag "<b>".
    if (s[i] == '<') {
      size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos) {
        if (auto tag = ParseTag(s.substr(i + 1, close - i - 1))) {
          flush(i);
          tag->raw = s.substr(i, close - i + 1);
          tokens.push_back(*tag);
          i = close + 1;
          textStart = i;
          continue;
        }
      }
    }
    ++i;
  }
  flush(s.size());

  // Pair the tags: a closing tag closes the innermost open tag if that tag has its name;
  // anything that does not pair up stays literal.
  std::vector<size_t> open;
  // Only the innermost open tag is compared. In "<b><i>x</b></i>" the "</b>" meets i and stays
  // literal, "</i>" then closes i, and b is left unmatched. An unclosed inner tag likewise keeps
  // the tag around it from pairing.
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind == Token::Kind::Open) {
      open.push_back(i);
    } else if (t.kind == Token::Kind::Close && !open.empty() && tokens[open.back()].name == t.name) {
      tokens[open.back()].matched = true;
      t.matched = true;
      open.pop_back();
    }
  }
  return tokens;
}

struct NamedColor {
  std::string_view name;
  Rgba color;
};

// The count must follow the entries: too small does not compile, and too large leaves an entry
// with an empty name, which an empty value would match.
constexpr std::array<NamedColor, 23> NAMED_COLORS{{
    {"aqua", Rgba::FromBytes(0x00, 0xff, 0xff)},      {"black", Rgba::FromBytes(0x00, 0x00, 0x00)},
    {"blue", Rgba::FromBytes(0x00, 0x00, 0xff)},      {"brown", Rgba::FromBytes(0xa5, 0x2a, 0x2a)},
    {"cyan", Rgba::FromBytes(0x00, 0xff, 0xff)},      {"darkblue", Rgba::FromBytes(0x00, 0x00, 0xa0)},
    {"fuchsia", Rgba::FromBytes(0xff, 0x00, 0xff)},   {"green", Rgba::FromBytes(0x00, 0x80, 0x00)},
    {"grey", Rgba::FromBytes(0x80, 0x80, 0x80)},      {"gray", Rgba::FromBytes(0x80, 0x80, 0x80)},
    {"lightblue", Rgba::FromBytes(0xad, 0xd8, 0xe6)}, {"lime", Rgba::FromBytes(0x00, 0xff, 0x00)},
    {"magenta", Rgba::FromBytes(0xff, 0x00, 0xff)},   {"maroon", Rgba::FromBytes(0x80, 0x00, 0x00)},
    {"navy", Rgba::FromBytes(0x00, 0x00, 0x80)},      {"olive", Rgba::FromBytes(0x80, 0x80, 0x00)},
    {"orange", Rgba::FromBytes(0xff, 0xa5, 0x00)},    {"purple", Rgba::FromBytes(0x80, 0x00, 0x80)},
    {"red", Rgba::FromBytes(0xff, 0x00, 0x00)},       {"silver", Rgba::FromBytes(0xc0, 0xc0, 0xc0)},
    {"teal", Rgba::FromBytes(0x00, 0x80, 0x80)},      {"white", Rgba::FromBytes(0xff, 0xff, 0xff)},
    {"yellow", Rgba::FromBytes(0xff, 0xff, 0x00)},
}};

}  // namespace

std::optional<Rgba> RichText::ParseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour and only eight overwrite it. Each
    // pair of digits makes one byte: "1B" is 1 * 16 + 11 = 27.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = hi * 16 + lo;
    }
    return Rgba::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  for (const NamedColor& named : NAMED_COLORS)
    if (EqualsIgnoreCase(value, named.name)) return named.color;
  return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  // The stack of styles in force, base at the bottom. An opening tag pushes a copy of the top with
  // one property changed, so nested tags add up and closing one brings back the style around it.
  std::vector<TextStyle> styles{base};
  auto append = [&](std::string_view chars) {
    if (chars.empty()) return;
    // Comparing styles rather than tokens merges text across tags that change nothing: "a<b></b>c"
    // gives the single run "ac".
    if (!runs.empty() && runs.back().style == styles.back())
      runs.back().text.append(chars);
    else
      runs.push_back({std::string(chars), styles.back()});
  };
  for (const Token& t : Tokenize(text)) {
    if (t.kind == Token::Kind::Text || !t.matched) {
      append(t.raw);
    } else if (t.kind == Token::Kind::Open) {
      TextStyle s = styles.back();
      switch (t.name) {
        case TagName::Color:
          // Multiplied by the base alpha, not by that of the enclosing colour tag: over a base
          // alpha of 0.5, an opaque colour nested in another gets 0.5 and not 0.25.
          s.color = t.color.WithAlpha(t.color.a * base.color.a);
          break;
        case TagName::Size:
          s.size = t.size;
          break;
        case TagName::Bold:
          s.bold = true;
          break;
        case TagName::Italic:
          s.italic = true;
          break;
      }
      styles.push_back(s);
    } else {
      // Tokenize matches tags in nested pairs only, so each pop has its push and base is never
      // removed.
      styles.pop_back();
    }
  }
  return runs;
}

// Uses the same test for literal tokens as Parse, so the result equals the text of Parse's runs
// joined together.
std::string RichText::StripTags(std::string_view text) {
  std::string out;
  for (const Token& t : Tokenize(text))
    if (t.kind == Token::Kind::Text || !t.matched) out.append(t.raw);
  return out;
}

}  // namespace Engine
