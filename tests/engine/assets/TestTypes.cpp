/*
 * Describes the test components and records to the reflection system, field by field, under the
 * names that content files use, and implements their hooks. Probe's hooks append to one shared
 * log, which tests read to check hook order and clear between steps. The OnCheckContent hooks of
 * Filler and Arsenal fill in values that were left out, while Bounded's only refuses bad ones.
 * Filler's check also obeys a static switch that makes it throw.
 */
#include "TestTypes.h"

#include "engine/assets/ContentError.h"
#include "engine/core/Log.h"

namespace AssetsTest {

// The log is created on first use and lives until the program ends. The returned reference is the
// log itself, so clearing it affects every later reader.
std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

ENGINE_REFLECT_ENUM(Mode, {Mode::Idle, "Idle"}, {Mode::Patrol, "Patrol"}, {Mode::Attack, "Attack"});

ENGINE_REFLECT(Marker) { type.Field("id", &Marker::id); }

void Probe::OnCheckContent() { HookLog().push_back("validate:" + Node()->Name()); }
// Takes a snapshot of the fields, so a test can tell what was set before creation from what
// changed afterwards.
void Probe::OnCreate() {
  speedAtCreate = speed;
  targetSetAtCreate = static_cast<bool>(target);
  HookLog().push_back("create:" + Node()->Name());
}
void Probe::OnEnable() { HookLog().push_back("enable:" + Node()->Name()); }

// speedAtCreate and targetSetAtCreate are left undescribed on purpose of their role: they are
// results written by OnCreate, not content.
ENGINE_REFLECT(Probe) {
  type.Field("speed", &Probe::speed);
  type.Field("mode", &Probe::mode);
  type.Field("target", &Probe::target);
  type.Field("buddy", &Probe::buddy);
  type.Field("tagged", &Probe::tagged);
  type.Field("prefab", &Probe::prefab);
}

ENGINE_REFLECT(Kit) {
  type.Field("ranges", &Kit::ranges);
  type.Field("curve", &Kit::curve);
  type.Field("label", &Kit::label);
  type.Field("setting", &Kit::setting);
  type.Field("target", &Kit::target);
}

ENGINE_REFLECT(Mover) {
  type.Field("speed", &Mover::speed, Engine::HeaderAttribute("Motion"));
  type.Field("layer", &Mover::layer, Engine::LayerNumberAttribute());
}

// FastMover and its base both describe a "speed", backed by two separate members with defaults 10
// and 2.
ENGINE_REFLECT(FastMover) {
  type.Base<Mover>();
  type.Field("boost", &FastMover::boost);
  type.Field("speed", &FastMover::speed);
}

bool Filler::failValidate = false;

// The throw comes first, so a refused check leaves the fields untouched. Since 0 means left out, a
// file that writes a reach of 0 also gets the z size of bounds.
void Filler::OnCheckContent() {
  if (failValidate) throw Engine::InvalidOperationError("refusing to validate");
  if (!marker) marker = GetComponentInChildren<Marker>(true);
  if (reach == 0.0f) reach = bounds.Size().z;
  if (warn) Engine::Log::Warning("Filler on " + Node()->Name() + " has nothing to fill");
}

ENGINE_REFLECT(Filler) {
  type.Field("marker", &Filler::marker);
  type.Field("bounds", &Filler::bounds);
  type.Field("reach", &Filler::reach);
  type.Field("warn", &Filler::warn);
}

ENGINE_REFLECT(Range) {
  type.Field("min", &Range::min);
  type.Field("max", &Range::max);
}

// The attributes limit one field at a time. The rule between first and last involves two fields,
// so it lives in OnCheckContent instead.
ENGINE_REFLECT(Bounded) {
  using Engine::NumberRange;
  type.Field("speed", &Bounded::speed, NumberRange::Positive());
  type.Field("count", &Bounded::count, NumberRange::Between(1, 64));
  type.Field("delay", &Bounded::delay, NumberRange::NonNegative());
  type.Field("shots", &Bounded::shots, NumberRange::Between(1, 10));
  type.Field("scale", &Bounded::scale, NumberRange::Positive());
  type.Field("waits", &Bounded::waits, NumberRange::NonNegative());
  type.Field("fall", &Bounded::fall, NumberRange::Negative());
  type.Field("share", &Bounded::share, NumberRange::Between(0, 1));
  type.Field("first", &Bounded::first);
  type.Field("last", &Bounded::last);
  type.Field("texture", &Bounded::texture, Engine::AssetPathAttribute());
}

// Equal values pass. With first = 5 and last = 3 it throws at "/last", saying that last should be
// 5 or more.
void Bounded::OnCheckContent() const {
  if (first > last) throw Engine::ContentCheckError("/last", "expected last to be first (" + std::to_string(first) + ") or more");
}

ENGINE_REFLECT(AllKinds) {
  type.Field("flag", &AllKinds::flag);
  type.Field("count", &AllKinds::count);
  type.Field("small", &AllKinds::small);
  type.Field("big", &AllKinds::big);
  type.Field("ratio", &AllKinds::ratio);
  type.Field("precise", &AllKinds::precise);
  type.Field("label", &AllKinds::label);
  type.Field("mode", &AllKinds::mode);
  // layer is a plain int like count, so the attribute is what marks it as a layer number.
  type.Field("layer", &AllKinds::layer, Engine::LayerNumberAttribute());
  type.Field("mask", &AllKinds::mask);
  type.Field("size", &AllKinds::size);
  type.Field("offset", &AllKinds::offset);
  type.Field("turn", &AllKinds::turn);
  type.Field("tint", &AllKinds::tint);
  type.Field("box", &AllKinds::box);
  type.Field("curve", &AllKinds::curve);
  type.Field("numbers", &AllKinds::numbers);
  type.Field("weights", &AllKinds::weights);
  type.Field("ranges", &AllKinds::ranges);
  type.Field("range", &AllKinds::range);
  type.Field("item", &AllKinds::item);
}

// NamedItem is abstract, so its field is only ever filled as part of a derived type such as
// Weapon.
ENGINE_REFLECT(NamedItem) { type.Field("itemName", &NamedItem::itemName); }

ENGINE_REFLECT(Setting) {
  type.Field("bulletSpeed", &Setting::bulletSpeed);
  type.Field("bulletDamage", &Setting::bulletDamage);
}

// Naming the base brings in its fields, so a BurstSetting in a file can set bulletSpeed next to
// count.
ENGINE_REFLECT(BurstSetting) {
  type.Base<Setting>();
  type.Field("count", &BurstSetting::count);
}

ENGINE_REFLECT(CurveSetting) {
  type.Base<Setting>();
  type.Field("path", &CurveSetting::path);
}

ENGINE_REFLECT(Weapon) {
  type.Base<NamedItem>();
  type.Field("weaponName", &Weapon::weaponName);
  type.Field("ammo", &Weapon::ammo);
  type.Field("view", &Weapon::view);
  type.Field("launcher", &Weapon::launcher);
  type.Field("crossbow", &Weapon::crossbow);
}

// Any negative count means not given: with three weapons, -1 becomes 3, and with none it becomes
// 0. A count of 0 or more is kept even if it differs from the list's size.
void Arsenal::OnCheckContent() {
  if (count < 0) count = static_cast<int>(weapons.size());
}

ENGINE_REFLECT(Arsenal) {
  type.Field("weapons", &Arsenal::weapons);
  // The elements are pointers to Setting, so one list can mix BurstSetting and CurveSetting
  // records.
  type.Field("spares", &Arsenal::spares);
  type.Field("scene", &Arsenal::scene);
  type.Field("fallback", &Arsenal::fallback);
  type.Field("count", &Arsenal::count);
}

}  // namespace AssetsTest
