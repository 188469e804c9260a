#pragma once
// Sprite: which picture an image shows. A sprite is named by its asset path ("UI/Star",
// "Tutorial/Swipe/frame_03"); the renderer loads and caches the texture by that path. Its size
// in pixels (when known) lets an image keep the picture's aspect ratio, and its texture region
// lets several sprites share one atlas.
//
// In content a sprite is its path ("UI/Star"; "" or null for none), or an object with the
// path and, optionally, "size": [w, h] and "uv": [x, y, width, height].
#include <string>
#include <utility>

#include "engine/assets/ContentValues.h"
#include "engine/assets/FieldChecks.h"
#include "engine/assets/FieldTraits.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"

namespace Engine {

struct Sprite {
  std::string path;               // empty: no sprite (the image draws a plain coloured rectangle)
  Vec2 pixelSize;                 // 0 x 0 when not known
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // region of the texture, normalised

  Sprite() = default;
  explicit Sprite(std::string path_, Vec2 pixelSize_ = {}) : path(std::move(path_)), pixelSize(pixelSize_) {}

  bool IsNone() const { return path.empty(); }
  bool HasSize() const { return pixelSize.x > 0.0f && pixelSize.y > 0.0f; }
  bool operator==(const Sprite&) const = default;
};

template <>
struct FieldTraits<Sprite> {
  static constexpr FieldKind KIND = FieldKind::Custom;
  static std::string TypeName() { return "Sprite"; }
  static bool CopyMatchesRead(const Json&) { return true; }
  static void Read(Sprite& v, const Json& j, ReadContext& c) {
    v = Sprite();
    if (j.is_null()) return;
    if (j.is_string()) {
      v.path = ContentValues::ReadString(j, c);
      FieldChecks::CheckAssetPath(v.path, c);
      return;
    }
    if (!j.is_object()) c.FailExpected("a sprite path or {\"path\", \"size\", \"uv\"}", j);
    for (const auto& [key, value] : j.items()) {
      auto scope = c.Key(key);
      if (key == "path") {
        v.path = ContentValues::ReadString(value, c);
        FieldChecks::CheckAssetPath(v.path, c);
      } else if (key == "size") {
        v.pixelSize = ContentValues::ReadVec2(value, c);
      } else if (key == "uv") {
        if (!value.is_array() || value.size() != 4) c.FailExpected("[x, y, width, height]", value);
        float f[4];
        for (size_t i = 0; i < 4; ++i) {
          auto index = c.Index(i);
          f[i] = ContentValues::ReadFloat(value[i], c);
        }
        v.uv = {f[0], f[1], f[2], f[3]};
      } else {
        c.Fail("unknown sprite key '" + key + "'" + ContentValues::DidYouMean(key, {"path", "size", "uv"}));
      }
    }
  }
  static Json Write(const Sprite& v, const WriteContext&) {
    if (v.IsNone()) return nullptr;
    if (!v.HasSize() && v.uv == Rect{0, 0, 1, 1}) return v.path;
    Json out{{"path", v.path}};
    if (v.HasSize()) out["size"] = ContentValues::WriteVec2(v.pixelSize);
    if (v.uv != Rect{0, 0, 1, 1})
      out["uv"] = Json::array({ContentValues::WriteFloat(v.uv.x), ContentValues::WriteFloat(v.uv.y),
                               ContentValues::WriteFloat(v.uv.width), ContentValues::WriteFloat(v.uv.height)});
    return out;
  }
};

}  // namespace Engine
