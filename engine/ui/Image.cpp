#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Scalar.h"
#include "engine/ui/UiRect.h"

namespace Engine {

namespace {

int Wrap(int origin, int count) { return ((origin % count) + count) % count; }

// A radial fill: the point it turns about (normalised) and the range of directions it sweeps,
// in degrees counter-clockwise from +x.
struct RadialSetup {
  Vec2 centre;
  float lo;
  float span;
};

RadialSetup SetupFor(ImageFillMethod method, int origin) {
  switch (method) {
    case ImageFillMethod::Radial90: {
      static constexpr RadialSetup corners[] = {{{0, 0}, 0, 90}, {{0, 1}, 270, 90}, {{1, 1}, 180, 90}, {{1, 0}, 90, 90}};
      return corners[Wrap(origin, 4)];
    }
    case ImageFillMethod::Radial180: {
      static constexpr RadialSetup edges[] = {{{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 180}, {{0.5f, 1}, 180, 180}, {{1, 0.5f}, 90, 180}};
      return edges[Wrap(origin, 4)];
    }
    default: {
      static constexpr float starts[] = {270, 0, 90, 180};
      return {{0.5f, 0.5f}, starts[Wrap(origin, 4)], 360};
    }
  }
}

// Where a direction from `c` leaves the unit square.
Vec2 EdgePoint(Vec2 c, float degrees) {
  Vec2 d{std::cos(degrees * Scalar::DEG2RAD), std::sin(degrees * Scalar::DEG2RAD)};
  constexpr float EPS = 1e-6f;
  float t = std::numeric_limits<float>::infinity();
  if (d.x > EPS) t = std::min(t, (1.0f - c.x) / d.x);
  if (d.x < -EPS) t = std::min(t, -c.x / d.x);
  if (d.y > EPS) t = std::min(t, (1.0f - c.y) / d.y);
  if (d.y < -EPS) t = std::min(t, -c.y / d.y);
  Vec2 p = c + d * t;
  return {Scalar::ClampUnit(p.x), Scalar::ClampUnit(p.y)};
}

}  // namespace

ENGINE_REFLECT_ENUM(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"});
ENGINE_REFLECT_ENUM(ImageFillMethod, {ImageFillMethod::Horizontal, "Horizontal"}, {ImageFillMethod::Vertical, "Vertical"},
                    {ImageFillMethod::Radial90, "Radial90"}, {ImageFillMethod::Radial180, "Radial180"},
                    {ImageFillMethod::Radial360, "Radial360"});

ENGINE_REFLECT(Image) {
  type.Base<UiVisual>();
  type.Field("sprite", &Image::sprite_);
  type.Field("type", &Image::type_);
  type.Field("fillMethod", &Image::fillMethod_);
  type.Field("fillAmount", &Image::fillAmount_);
  type.Field("fillOrigin", &Image::fillOrigin_);
  type.Field("fillClockwise", &Image::fillClockwise_);
  type.Field("preserveAspect", &Image::preserveAspect_);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Scalar::ClampUnit(amount); }

Engine::Rect Image::DrawRect() const {
  const UiRect* rt = GetUiRect();
  if (rt == nullptr) return {};
  Engine::Rect r = rt->Rect();
  if (!preserveAspect_ || !sprite_.HasSize() || r.width <= 0.0f || r.height <= 0.0f) return r;
  float spriteAspect = sprite_.pixelSize.x / sprite_.pixelSize.y;
  Vec2 pivot = rt->Pivot();
  if (spriteAspect > r.width / r.height) {
    float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::PopulateMesh(UiMesh& mesh) const {
  mesh.Clear();
  Engine::Rect r = DrawRect();
  const Engine::Rect& uv = sprite_.uv;
  // Clamped again here: content and the developer panel write the field directly.
  float f = std::isnan(fillAmount_) ? 0.0f : Scalar::ClampUnit(fillAmount_);
  if (type_ == ImageType::Simple || f >= 1.0f) {
    mesh.AddQuad(r, uv);
    return;
  }
  if (f <= 0.0f) return;
  switch (fillMethod_) {
    case ImageFillMethod::Horizontal: {
      float from = Wrap(fillOrigin_, 2) == 0 ? 0.0f : 1.0f - f;
      mesh.AddQuad({r.x + r.width * from, r.y, r.width * f, r.height}, {uv.x + uv.width * from, uv.y, uv.width * f, uv.height});
      return;
    }
    case ImageFillMethod::Vertical: {
      float from = Wrap(fillOrigin_, 2) == 0 ? 0.0f : 1.0f - f;
      mesh.AddQuad({r.x, r.y + r.height * from, r.width, r.height * f}, {uv.x, uv.y + uv.height * from, uv.width, uv.height * f});
      return;
    }
    default:
      AddRadial(mesh, r);
      return;
  }
}

void Image::AddRadial(UiMesh& mesh, const Engine::Rect& r) const {
  RadialSetup s = SetupFor(fillMethod_, fillOrigin_);
  float sweep = s.span * Scalar::ClampUnit(fillAmount_);
  // Clockwise fills start at the far end of the range and turn back towards its start.
  float from = fillClockwise_ ? s.lo + s.span - sweep : s.lo;
  float to = from + sweep;

  // The filled part is the unit square cut by the wedge: its edge points at both ends of the
  // wedge, with the square's corners inside the wedge between them, fanned from the centre.
  struct Corner {
    float angle;
    Vec2 p;
  };
  std::vector<Corner> inside;
  constexpr float EPS = 1e-4f;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    Vec2 v = corner - s.centre;
    if (v.SqrLength() < 1e-12f) continue;  // the corner a quarter fill turns about
    float a = std::atan2(v.y, v.x) * Scalar::RAD2DEG;
    while (a < from) a += 360.0f;
    while (a >= from + 360.0f) a -= 360.0f;
    if (a > from + EPS && a < to - EPS) inside.push_back({a, corner});
  }
  std::sort(inside.begin(), inside.end(), [](const Corner& x, const Corner& y) { return x.angle < y.angle; });

  std::vector<Vec2> points{s.centre, EdgePoint(s.centre, from)};
  for (const Corner& c : inside) points.push_back(c.p);
  points.push_back(EdgePoint(s.centre, to));

  const Engine::Rect& uv = sprite_.uv;
  for (Vec2 n : points) mesh.AddVertex(r.PointAt(n), uv.PointAt(n));
  for (uint32_t i = 1; i + 1 < points.size(); ++i) mesh.AddTriangle(0, i, i + 1);
}

}  // namespace Engine
