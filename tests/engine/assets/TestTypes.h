#pragma once
// Small component and record classes the asset tests describe and load.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Box3.h"
#include "engine/math/Curve.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace AssetsTest {

// Every hook of a Probe, in order: "validate:<node>", "create:<node>", "enable:<node>".
std::vector<std::string>& HookLog();

enum class Mode { Idle, Patrol, Attack = 5 };

class ITagged {
 public:
  virtual ~ITagged() = default;
  virtual int Tag() const = 0;
};

// A component on the root of marker templates; other components reference it.
class Marker : public Engine::Component, public ITagged {
  ENGINE_REFLECTED(Marker);

 public:
  int Tag() const override { return id; }
  int id = 0;
};

// Records its hooks and what it saw of its fields when they ran.
class Probe : public Engine::Component {
  ENGINE_REFLECTED(Probe);

 public:
  void OnCheckContent() override;
  void OnCreate() override;
  void OnEnable() override;

  float speed = 1.0f;
  Mode mode = Mode::Idle;
  Engine::Ref<Engine::SceneNode> target;
  Engine::Ref<Probe> buddy;
  Engine::Ref<ITagged> tagged;
  Engine::AssetRef<Engine::Template> prefab;
  float speedAtCreate = -1.0f;
  bool targetSetAtCreate = false;
};

class Mover : public Engine::Component {
  ENGINE_REFLECTED(Mover);

 public:
  float speed = 2.0f;
  int layer = 0;  // a layer number
};

class FastMover : public Mover {
  ENGINE_REFLECTED(FastMover);

 public:
  float boost = 1.5f;
  float speed = 10.0f;  // hides Mover's "speed"
};

// Fills what the file leaves out: `marker` from its node or children, `reach` from `bounds`.
// Throws from OnCheckContent while FailNextValidate is set (a fault met only at instantiation).
class Filler : public Engine::Component {
  ENGINE_REFLECTED(Filler);

 public:
  static bool failValidate;
  void OnCheckContent() override;

  Engine::Ref<Marker> marker;
  Engine::Box3 bounds;
  float reach = 0.0f;
  bool warn = false;  // logs a warning from OnCheckContent
};

struct Range {
  ENGINE_REFLECTED(Range);
  uint32_t min = 0;
  uint32_t max = 0;
};

struct NamedItem {
  ENGINE_REFLECTED(NamedItem);
  virtual ~NamedItem() = default;
  virtual std::string DefaultName() const = 0;
  std::string itemName;
};

struct Setting {
  ENGINE_REFLECTED(Setting);
  virtual ~Setting() = default;
  float bulletSpeed = 0.0f;
  float bulletDamage = 0.0f;
};

struct BurstSetting : Setting {
  ENGINE_REFLECTED(BurstSetting);
  int count = 1;
};

struct CurveSetting : Setting {
  ENGINE_REFLECTED(CurveSetting);
  Engine::Curve path;
};

// Described inline and never registered: it is described when first met as a field.
struct Visual {
  ENGINE_REFLECTED(Visual) {
    type.Field("level", &Visual::level);
    type.Field("tint", &Visual::tint);
  }
  int level = 0;
  Engine::Rgba tint = Engine::Rgba::White();
};

struct Weapon : NamedItem {
  ENGINE_REFLECTED(Weapon);
  std::string DefaultName() const override { return "Weapon"; }
  std::string weaponName;
  uint32_t ammo = 0;
  Visual view;
  std::shared_ptr<Setting> launcher;
  Engine::TemplateRef<Marker> crossbow;
};

// A component with fields an instance copies from its template (lists, records, curves) and
// fields each instance reads afresh (a polymorphic record, a reference into its own tree).
class Kit : public Engine::Component {
  ENGINE_REFLECTED(Kit);

 public:
  std::vector<Range> ranges;
  Engine::Curve curve;
  std::string label;
  std::shared_ptr<Setting> setting;
  Engine::Ref<Engine::SceneNode> target;
};

// One field of each kind, for the round trips.
struct AllKinds {
  ENGINE_REFLECTED(AllKinds);
  bool flag = false;
  int count = 0;
  uint8_t small = 0;
  int64_t big = 0;
  float ratio = 0.0f;
  double precise = 0.0;
  std::string label;
  Mode mode = Mode::Idle;
  int layer = 0;
  Engine::LayerSet mask;
  Engine::Vec2 size;
  Engine::Vec3 offset;
  Engine::Quat turn;
  Engine::Rgba tint;
  Engine::Box3 box;
  Engine::Curve curve;
  std::vector<int> numbers;
  std::array<float, 3> weights{};
  std::vector<Range> ranges;
  Range range;
  std::shared_ptr<NamedItem> item;
};

// Number fields with declared ranges, an asset path and a check of its own: OnCheckContent
// refuses a `first` greater than `last`, at the path of `last`.
struct Bounded {
  ENGINE_REFLECTED(Bounded);
  void OnCheckContent() const;
  float speed = 1.0f;          // more than 0
  int count = 1;               // 1 to 64
  double delay = 0.0;          // 0 or more
  uint32_t shots = 1;          // 1 to 10
  Engine::Vec3 scale{1, 1, 1};  // each more than 0
  std::vector<float> waits;    // each 0 or more
  float fall = -9.8f;          // less than 0
  float share = 0.5f;          // from 0 to 1
  int first = 0;
  int last = 0;
  std::string texture;         // an asset path
};

// A config asset; OnCheckContent counts the weapons into `count` when the file leaves it at -1.
struct Arsenal {
  ENGINE_REFLECTED(Arsenal);
  void OnCheckContent();
  std::vector<Weapon> weapons;
  std::vector<std::shared_ptr<Setting>> spares;
  Engine::AssetRef<Engine::Template> scene;
  Engine::AssetRef<Arsenal> fallback;
  int count = -1;
};

}  // namespace AssetsTest
