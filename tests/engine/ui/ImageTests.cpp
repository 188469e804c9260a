#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

// A filled image whose rectangle has its lower-left corner at its pivot.
class ImageTest : public WorldTest {
 protected:
  Image* image = world.CreateNode("Image")->AddComponent<Image>();
  UiMesh mesh;

  void SetUp() override {
    image->GetUiRect()->SetPivot({0, 0});
    Size({200, 100});
    image->SetType(ImageType::Filled);
  }
  void Size(Vec2 s) { image->GetUiRect()->SetSizeOffset(s); }
  UiMesh& Fill(ImageFillMethod method, int origin, float amount, bool clockwise = true) {
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillAmount(amount);
    image->SetFillClockwise(clockwise);
    image->PopulateMesh(mesh);
    return mesh;
  }
  Rect Bounds() const {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const UiVertex& v : mesh.vertices) {
      lo = {std::fmin(lo.x, v.position.x), std::fmin(lo.y, v.position.y)};
      hi = {std::fmax(hi.x, v.position.x), std::fmax(hi.y, v.position.y)};
    }
    return Rect::FromMinMax(lo, hi);
  }
  Vec2 Centroid() const {
    Vec2 sum;
    for (const UiVertex& v : mesh.vertices) sum += v.position;
    return sum / static_cast<float>(mesh.vertices.size());
  }
};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne) {
  // NaN is in the table because it fails every ordered comparison, so a plain min/max clamp could
  // let it through; it has to become 0.
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto c : cases) {
    image->SetFillAmount(c.in);
    EXPECT_EQ(image->FillAmount(), c.out) << "fill " << c.in;
  }
}

TEST_F(ImageTest, LinearFillsCoverTheirShareFromTheOrigin) {
  Fill(ImageFillMethod::Horizontal, 0, 0.25f);
  EXPECT_EQ(Bounds(), (Rect{0, 0, 50, 100}));
  // Relies on vertex 1 being the lower-right corner of the cut quad: a quarter of the width shows
  // a quarter of the texture.
  EXPECT_EQ(mesh.vertices[1].uv, (Vec2{0.25f, 0}));  // the sprite is cut, not squeezed
  Fill(ImageFillMethod::Horizontal, 1, 0.25f);
  // From the right edge, a quarter of 200 leaves x running from 150 to 200.
  EXPECT_EQ(Bounds(), (Rect{150, 0, 50, 100}));
  Fill(ImageFillMethod::Vertical, 1, 0.5f);
  EXPECT_EQ(Bounds(), (Rect{0, 50, 200, 50}));
  EXPECT_TRUE(Fill(ImageFillMethod::Vertical, 0, 0.0f).Empty());
  // A simple image ignores the fill.
  image->SetType(ImageType::Simple);
  Fill(ImageFillMethod::Horizontal, 0, 0.1f);
  EXPECT_FLOAT_EQ(mesh.Area(), 200 * 100);
}

TEST_F(ImageTest, RadialFillsSweepTheirShareOfTheArea) {
  // The square matters: rays 45 degrees apart from its centre meet corners and edge midpoints,
  // giving eight triangles of 50 * 50 / 2 = 1250. On the 200 x 100 default the eighths would
  // differ in area.
  Size({100, 100});
  // On a square, eighths of a full turn from the bottom cover eighths of the area.
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(Fill(ImageFillMethod::Radial360, 0, k / 8.0f).Area(), k * 10000.0f / 8.0f, 0.5f);
    EXPECT_NEAR(Fill(ImageFillMethod::Radial360, 0, k / 8.0f, false).Area(), k * 10000.0f / 8.0f, 0.5f);
  }
  // A quarter from the bottom: clockwise towards the left, counter-clockwise towards the right.
  Fill(ImageFillMethod::Radial360, 0, 0.25f, true);
  EXPECT_LT(Centroid().x, 50.0f);
  EXPECT_LT(Centroid().y, 50.0f);
  Fill(ImageFillMethod::Radial360, 0, 0.25f, false);
  EXPECT_GT(Centroid().x, 50.0f);
  EXPECT_LT(Centroid().y, 50.0f);
  // Half a quarter turn about a corner, half a half turn about an edge: half the area.
  EXPECT_NEAR(Fill(ImageFillMethod::Radial90, 0, 0.5f).Area(), 5000.0f, 0.5f);
  // Half of a half turn is 90 degrees about an edge's midpoint, which cuts off half the square: 50
  // x 100 = 5000.
  EXPECT_NEAR(Fill(ImageFillMethod::Radial180, 2, 0.5f).Area(), 5000.0f, 0.5f);
  EXPECT_NEAR(Fill(ImageFillMethod::Radial360, 3, 1.0f).Area(), 10000.0f, 0.5f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteByThePivot) {
  image->SetType(ImageType::Simple);
  image->SetSprite(Sprite("UI/Banner", {200, 100}));
  Size({100, 100});
  EXPECT_EQ(image->DrawRect(), (Rect{0, 0, 100, 100}));
  image->SetPreserveAspect(true);
  EXPECT_EQ(image->DrawRect(), (Rect{0, 0, 100, 50}));
  image->GetUiRect()->SetPivot({0.5f, 0.5f});
  EXPECT_EQ(image->DrawRect(), (Rect{-50, -25, 100, 50}));
  image->SetSprite(Sprite("UI/Tall", {50, 100}));
  EXPECT_EQ(image->DrawRect(), (Rect{-25, -50, 50, 100}));
}

}  // namespace
