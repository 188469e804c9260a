// Fonts, glyph layout and UI batching: CPU work the renderer does before any GL call, tested
// with the system's DejaVu Sans.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/FontLocator.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/UiBatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Checks the path from a font file to drawable UI geometry: FontAtlas renders glyphs, TextLayout
// decodes text and places glyph quads in a box, and UiBatcher merges images and labels into as few
// draws as their textures allow. The layout tests share one atlas for the whole suite, so glyphs
// rendered by one test remain for the next, while each test has its own quads. The batcher tests
// build a canvas in a test world, collect its draw items through UiSystem and feed them to a
// batcher in that order.
class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = std::make_unique<FontAtlas>(FontLocator::Find()); }
  static void TearDownTestSuite() { font_.reset(); }

  static std::vector<TextRun> Plain(const std::string& text, int size = 32) { return {{text, {Rgba::White(), size}}}; }

  // Each call replaces the quads of the one before, so references into them must not be kept
  // across calls.
  TextLayoutInfo Lay(const std::vector<TextRun>& runs, const Rect& box, TextAnchor anchor = TextAnchor::UpperLeft) {
    quads.clear();
    return TextLayout::Layout(*font_, runs, box, anchor, quads);
  }
  // The zero-width box has to mean no wrapping; otherwise this would measure a broken line, and
  // the one-line check that adds 1 to this width would fail.
  float Width(const std::string& text) { return Lay(Plain(text), {0, 0, 0, 100}).bounds.width; }

  static std::unique_ptr<FontAtlas> font_;
  std::vector<GlyphQuad> quads;
};
std::unique_ptr<FontAtlas> TextTest::font_;

TEST_F(TextTest, LinesBreakBeforeTheWordThatWouldCrossTheEdge) {
  const float oneWord = Width("alpha"), twoWords = Width("alpha beta");
  EXPECT_EQ(Lay(Plain("alpha beta"), {0, 0, twoWords + 1, 100}).lineCount, 1);

  // Room for "alpha" but not for "beta", so the only break that fits is at the space.
  TextLayoutInfo wrapped = Lay(Plain("alpha beta"), {0, 0, oneWord + 5, 100});
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_EQ(quads.size(), 9u);  // spaces have no quad
  // "beta" starts the second line at the left edge, one line lower.
  const GlyphQuad& b = quads[5];
  // Compared with the second glyph rather than the first, because letters have different side
  // bearings and need not start at exactly the same x.
  EXPECT_LT(b.rect.x, quads[1].rect.x);
  // y grows upwards, so the lower line has the smaller y. LineHeight is used unscaled here, which
  // needs the run size of 32 to match the atlas's base size.
  EXPECT_NEAR(quads[0].rect.y - b.rect.y, font_->LineHeight(), 1.0f);

  // The empty line between the two newlines counts as a line too.
  EXPECT_EQ(Lay(Plain("one\ntwo\n\nfour"), {0, 0, 500, 100}).lineCount, 4);
  EXPECT_GT(Lay(Plain("unbreakable"), {0, 0, oneWord / 2, 100}).lineCount, 1);  // cut inside the word
}

TEST_F(TextTest, AnchorsPlaceTheBlockInTheRectangle) {
  struct Case {
    TextAnchor anchor;
    float h, v;  // 0 left/bottom .. 1 right/top
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},   {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                        {TextAnchor::LowerRight, 1, 0},  {TextAnchor::UpperCenter, 0.5f, 1},
                        {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::LowerCenter, 0.5f, 0}};
  const Rect box{-100, -50, 400, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    Rect r = Lay(Plain("Mid"), box, c.anchor).bounds;
    // The spare space is shared out by the anchor's fractions: text 60 wide in this box leaves
    // 340, so a centred anchor puts its left edge at -100 + 340 * 0.5 = 70.
    float spareX = box.width - r.width, spareY = box.height - r.height;
    EXPECT_NEAR(r.x, box.x + spareX * c.h, 0.01f);
    EXPECT_NEAR(r.y, box.y + spareY * c.v, 0.01f);
  }
}

TEST_F(TextTest, RunsKeepTheirColourSizeAndStyle) {
  TextStyle red{{1, 0, 0, 1}, 20}, big{{0, 1, 0, 0.5f}, 40};
  big.bold = true;
  Lay({{"ab", red}, {"cd", big}}, {0, 0, 1000, 100});
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].color, red.color);
  EXPECT_EQ(quads[3].color, big.color);
  EXPECT_EQ(quads[0].boldness, 0.0f);
  EXPECT_GT(quads[3].boldness, 0.0f);
  // Both letters are of plain lowercase height, so their ratio follows the sizes, 40 / 20; the
  // tolerance absorbs the difference in shape.
  EXPECT_NEAR(quads[2].rect.height / quads[0].rect.height, 2.0f, 0.3f);  // 'c' at twice the size of 'a'
}

TEST_F(TextTest, FontAtlasRendersEachGlyphOnceAndStandsInForMissingOnes) {
  // A fresh atlas, not the shared one, since the checks on dirty rows need one in which no glyph
  // has been rendered yet.
  FontAtlas atlas(FontLocator::Find());
  int first = 0, rows = 0;
  EXPECT_FALSE(atlas.TakeDirtyRows(first, rows));
  const FontGlyph& a = atlas.Glyph(U'A');
  EXPECT_TRUE(a.visible);
  EXPECT_GT(a.advance, 0.0f);
  // Taking the dirty rows also clears them, so a later call reports only glyphs rendered since.
  EXPECT_TRUE(atlas.TakeDirtyRows(first, rows));
  EXPECT_GT(rows, 0);
  // The same address shows that the second request found the stored glyph.
  EXPECT_EQ(&atlas.Glyph(U'A'), &a);
  EXPECT_FALSE(atlas.TakeDirtyRows(first, rows));  // nothing new
  EXPECT_FALSE(atlas.Glyph(U' ').visible);
  // A code point the font lacks draws as '?'.
  EXPECT_EQ(atlas.Glyph(U'\U0010FFFD').uv, atlas.Glyph(U'?').uv);
}

TEST(FontFiles, AMissingOrBrokenFontIsAClearError) {
  try {
    FontAtlas atlas("/no/such/font.ttf");
    FAIL() << "loaded";
  } catch (const InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
  }
  try {
    // The path is the one given to the compiler, so the source has to be readable from there at
    // run time.
    FontLibrary library(__FILE__);  // a file, but no font
    FAIL() << "loaded";
  } catch (const InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a TrueType or OpenType font"), std::string::npos) << e.what();
  }
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
  struct Case {
    const char* text;
    std::vector<char32_t> expected;
  };
  // For example, E2 82 AC carries the bits 2, 02 and 2C, giving 0x20AC. C0 AF would come out as
  // '/' and ED A0 80 as 0xD800 if decoded blindly; both are refused, with one replacement for each
  // byte.
  const Case cases[] = {
      {"a\xC3\xA9", {U'a', 0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},                         // cut short
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
      {"\x80z", {0xFFFD, U'z'}},                  // a stray continuation byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char32_t> out;
    TextLayout::DecodeUtf8(c.text, out);
    EXPECT_EQ(out, c.expected);
  }
}

class UiBatcherTest : public Corvane::Testing::WorldTest {
 protected:
  Image* AddImage(const std::string& sprite) {
    auto* image = world.CreateNode("Image", canvas->Node())->AddComponent<Image>();
    // An empty name leaves the image without a sprite, which makes it a plain coloured quad.
    if (!sprite.empty()) image->SetSprite(Sprite(sprite));
    return image;
  }
  Text* AddText(const std::string& text) {
    auto* label = world.CreateNode("Label", canvas->Node())->AddComponent<Text>();
    label->GetUiRect()->SetSizeOffset({300, 50});
    label->SetText(text);
    return label;
  }

  // Members initialise in declaration order, so the system is in the world before the canvas is
  // created.
  UiSystem& ui = *world.AddSystem<UiSystem>(world);
  Canvas* canvas = world.CreateNode("Canvas")->AddComponent<Canvas>();
};

TEST_F(UiBatcherTest, ADrawBreaksOnlyWhereTheTextureMustChange) {
  AddImage("");
  AddText("Score");
  AddImage("");
  AddImage("UI/Star");
  AddImage("UI/Heart");
  AddImage("");
  AddText("<color=red>x</color>");

  std::vector<UiDrawItem> items;
  ui.CollectDrawItems(items);
  FontLibrary fonts;
  UiBatcher batcher(fonts);
  for (const UiDrawItem& item : items) batcher.Add(item);

  const auto& batches = batcher.Batches();
  // A batch holds at most one sprite and one font, and plain quads fit into any batch. The star
  // joins the first batch because no sprite was set yet; the heart needs a second.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].sprite, "UI/Star");
  EXPECT_EQ(batches[0].font, &fonts.Default());
  EXPECT_EQ(batches[1].sprite, "UI/Heart");
  // Every index is drawn once, in order: 3 plain quads, 2 sprites, 6 glyphs.
  EXPECT_EQ(batches[0].indexCount + batches[1].indexCount, static_cast<int>(batcher.Indices().size()));
  // Markup tags give no glyphs, so the labels add 5 + 1. The first batch has 8 quads, 48 indices,
  // and the second starts there with its 3 quads.
  EXPECT_EQ(batcher.Indices().size(), (3u + 2u + 6u) * 6u);
  EXPECT_EQ(batches[1].firstIndex, static_cast<size_t>(batches[0].indexCount));
}

// A damage number in a tiny world-space box: wrapping stacks its digits, overflowing keeps one
// line centred on the box.
TEST_F(UiBatcherTest, AnOverflowingLabelKeepsOneLineCentredOnItsBox) {
  FontLibrary fonts;
  auto lay = [&](HorizontalWrapMode mode) {
    Text* label = AddText("-125");
    label->GetUiRect()->SetSizeOffset({20, 20});
    label->SetFontSize(20);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetHorizontalOverflow(mode);
    std::vector<UiDrawItem> items;
    ui.CollectDrawItems(items);
    UiBatcher batcher(fonts);
    for (const UiDrawItem& item : items)
      if (item.text == label) batcher.Add(item);
    // The limits start inverted so that the first vertex replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : batcher.Vertices()) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxY = std::max(maxY, v.position.y);
    }
    // Removed at once, so the next call's canvas does not still hold this label.
    world.DestroyNow(label->Node());
    return std::array<float, 4>{minX, maxX, minY, maxY};
  };
  auto wrapped = lay(HorizontalWrapMode::Wrap);
  auto overflow = lay(HorizontalWrapMode::Overflow);
  // LineHeight is given at the atlas's base size and is scaled here to the label's 20.
  const float lineHeight = fonts.Default().LineHeight() * 20.0f / FontAtlas::BASE_SIZE;
  EXPECT_GT(wrapped[3] - wrapped[2], 1.5f * lineHeight);
  EXPECT_LT(overflow[3] - overflow[2], 1.1f * lineHeight);
  // Wider than the 20-unit box, which proves that the text really spills over and was not shrunk
  // to fit.
  EXPECT_GT(overflow[1] - overflow[0], 20.0f);
  EXPECT_NEAR((overflow[0] + overflow[1]) * 0.5f, (wrapped[0] + wrapped[1]) * 0.5f, 2.0f);
}

// A label is laid out again only when what its glyphs depend on changes: a new colour (a fade)
// only recolours the kept glyphs, a new text or box lays it out afresh, and a label left out of
// a whole frame is forgotten.
TEST_F(UiBatcherTest, ALabelIsLaidOutAgainOnlyWhenItChanges) {
  FontLibrary fonts;
  // One batcher serves all the frames, since the kept layouts live in it.
  UiBatcher batcher(fonts);
  Text* label = AddText("Score 12");
  std::vector<Color8> colors;
  auto frame = [&](bool drawLabel = true) {
    std::vector<UiDrawItem> items;
    ui.CollectDrawItems(items);
    // Clear drops the last frame's geometry but keeps the layouts; EndFrame then forgets labels
    // that were not added since.
    batcher.Clear();
    if (drawLabel)
      for (const UiDrawItem& item : items) batcher.Add(item);
    batcher.EndFrame();
    colors.clear();
    for (const UiGpuVertex& v : batcher.Vertices()) colors.push_back(v.color);
    // The count runs over the batcher's whole life, so an unchanged number means that this frame
    // reused its layout.
    return batcher.Layouts();
  };
  EXPECT_EQ(frame(), 1u);
  const size_t vertices = batcher.Vertices().size();
  EXPECT_EQ(frame(), 1u);
  // The geometry is rebuilt from the kept glyphs, neither lost nor added twice.
  EXPECT_EQ(batcher.Vertices().size(), vertices);

  label->SetColor({1, 0, 0, 0.5f});
  EXPECT_EQ(frame(), 1u) << "a colour only recolours";
  ASSERT_FALSE(colors.empty());
  EXPECT_EQ(colors.front().r, 255);
  EXPECT_EQ(colors.front().g, 0);
  // 0.5 * 255 = 127.5, rounded up.
  EXPECT_EQ(colors.front().a, 128);

  label->SetText("Score 13");
  EXPECT_EQ(frame(), 2u);
  label->GetUiRect()->SetSizeOffset({40, 50});
  EXPECT_EQ(frame(), 3u) << "a narrower box wraps the words";
  EXPECT_GT(batcher.Vertices().size(), 0u);
  frame(false);
  EXPECT_EQ(frame(), 4u) << "left out of a frame, it is laid out again when it comes back";
}

}  // namespace
