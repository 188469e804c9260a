/*
 * Checks how markup in a label is split into styled runs, and what is left as plain text when a
 * tag is not valid. The parser is tested directly, with tables of markup and expected runs built
 * by small helpers on one base style. A label is then tested on top of it, where the runs are
 * cached but must still follow later changes to colour, size and the rich text switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Engine {
// Readable failures.
void PrintTo(const TextRun& run, std::ostream* os) {
  // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
  // TextRun; elsewhere a failed comparison would not use it.
  const TextStyle& s = run.style;
  *os << '"' << run.text << "\" rgba(" << s.color.r << ',' << s.color.g << ',' << s.color.b << ',' << s.color.a << ") size "
      << s.size << (s.bold ? " bold" : "") << (s.italic ? " italic" : "");
}
}  // namespace Engine

using namespace Engine;

namespace {

const TextStyle BASE{Rgba::White(), 14, false, false};

TextRun Plain(std::string text) { return {std::move(text), BASE}; }
TextRun Colored(std::string text, Rgba color) {
  TextStyle s = BASE;
  s.color = color;
  return {std::move(text), s};
}
// The colour is fixed to white and the default size to 14 to match BASE; if BASE changes, these
// must change with it.
TextRun Styled(std::string text, bool bold, bool italic, int size = 14) {
  return {std::move(text), {Rgba::White(), size, bold, italic}};
}

struct RichCase {
  const char* markup;
  std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesColourTagsIntoRuns) {
  const Rgba teal = Rgba::FromBytes(0x1B, 0x8B, 0xB5);
  // A tag counts only if its name and value are valid and it is closed in the right order. In the
  // crossed case </b> does not match the open <i>, so it becomes text, </i> then closes the
  // italics, and <b> is left without a partner and is shown as written. Tags around nothing give
  // no run, and neighbouring literal pieces form a single run.
  const RichCase cases[] = {
      {"plain words", {Plain("plain words")}},
      {"", {}},
      {"<color=#1B8BB5>Joystick</color> has be set", {Colored("Joystick", teal), Plain(" has be set")}},
      {"<color=#1b8bb5>lower-case hex</color>", {Colored("lower-case hex", teal)}},
      {"<color=#11223344>with alpha</color>", {Colored("with alpha", Rgba::FromBytes(0x11, 0x22, 0x33, 0x44))}},
      {"<color=magenta>named</color>", {Colored("named", Rgba::Magenta())}},
      {"<COLOR=Red>any case</Color>", {Colored("any case", Rgba::Red())}},
      {"<color=red>a<color=#00FF00>b</color>c</color>d",
       {Colored("a", Rgba::Red()), Colored("b", Rgba::Green()), Colored("c", Rgba::Red()), Plain("d")}},
      {"<color=red></color>", {}},
      {"<b>bold</b> <i><size=30>big</size></i>", {Styled("bold", true, false), Plain(" "), Styled("big", false, true, 30)}},
      // Not markup: shown as written.
      {"<blink>unknown</blink>", {Plain("<blink>unknown</blink>")}},
      {"<color=red>never closed", {Plain("<color=red>never closed")}},
      {"stray</color> close", {Plain("stray</color> close")}},
      {"<color=notacolour>bad</color>", {Plain("<color=notacolour>bad</color>")}},
      {"<color=#12345>short hex</color>", {Plain("<color=#12345>short hex</color>")}},
      {"<size=-3>neg</size><b=1>x</b>", {Plain("<size=-3>neg</size><b=1>x</b>")}},
      {"<b><i>crossed</b></i>", {Plain("<b>"), Styled("crossed</b>", false, true)}},
      {"a < b > c <", {Plain("a < b > c <")}},
      {"<<b>x</b>>", {Plain("<"), Styled("x", true, false), Plain(">")}},
  };
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(RichText::Parse(c.markup, BASE), c.runs);
  }
  // Stripping follows the parser's rules, so the unknown tag stays in the text.
  EXPECT_EQ(RichText::StripTags("<color=red>a</color><blink>b"), "a<blink>b");
}

TEST(RichTextTest, TagColoursFadeWithTheBaseColour) {
  // A tag replaces the colour, but its alpha is multiplied by the base alpha: 0x80 is 128, so 0.5
  // * 128/255 is about 0.251. Without this, tagged words would stay visible while a label fades
  // out.
  TextStyle faded = BASE;
  faded.color = {1, 1, 1, 0.5f};
  auto runs = RichText::Parse("x<color=#FF000080>y</color>", faded);
  // An assertion that ends the test, because the lines below index into the runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].style.color.a, 0.5f);
  EXPECT_NEAR(runs[1].style.color.a, 0.5f * 128.0f / 255.0f, 1e-6f);
}

TEST(TextTest, RunsFollowTheLabelsColourSizeAndRichTextSwitch) {
  World world;
  auto* text = world.CreateNode("Label")->AddComponent<Text>();
  text->SetText("<color=red>AREA</color> 3/10");
  EXPECT_EQ(text->PlainText(), "AREA 3/10");
  // Reading the runs here also fills the cache, which gives the later changes something stale to
  // replace.
  ASSERT_EQ(text->Runs().size(), 2u);

  // The runs are cached; a colour or size change must still show.
  text->SetColor(Rgba::Blue());
  text->SetFontSize(40);
  // Run 1 is the untagged " 3/10", so it takes the label's colour; run 0 keeps the red from its
  // tag.
  EXPECT_EQ(text->Runs()[1].style.color, Rgba::Blue());
  EXPECT_EQ(text->Runs()[1].style.size, 40);

  text->SetSupportRichText(false);
  // With rich text off, the whole string is one run and PlainText() keeps the tags too.
  ASSERT_EQ(text->Runs().size(), 1u);
  EXPECT_EQ(text->Runs()[0].text, "<color=red>AREA</color> 3/10");
  EXPECT_EQ(text->PlainText(), "<color=red>AREA</color> 3/10");
  EXPECT_THROW(text->SetFontSize(0), ArgumentOutOfRangeError);
}

}  // namespace
