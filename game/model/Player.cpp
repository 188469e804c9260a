/*
 * Loads, changes and saves the player record and converts it to and from JSON. ToJson and FromJson
 * must agree on the seven member names, because a name known to one side only would read back as
 * its default. FromJson walks a table of members whose readers answer with a Read value: that
 * decides whether a value is taken, a default is kept or the whole record is refused. Counts and
 * added progress stop at their limits, so ordinary play cannot push them out of the range that
 * reading accepts.
 */
#include "game/model/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "game/analytics/Analytics.h"
#include "engine/platform/JsonDepth.h"
#include "game/config/WeaponsConfig.h"
#include "game/utils/Prefs.h"

namespace Corvane::Model {

namespace {

// The shortest text that reads back as the same float, always with a decimal point, so the
// stored progress reads as a number with a fraction (105.0, 12.5) to any reader.
std::string FloatText(float value) {
  // Infinity and NaN have no JSON form; writing them would make the whole stored document
  // unreadable.
  if (!std::isfinite(value)) throw Engine::ArgumentError("The weapon progress must be a finite number");
  // In fixed notation the largest float needs 39 digits and the tiniest, near 1e-45, about 47
  // characters, so 64 leaves room.
  char buf[64];
  // Fixed notation keeps an exponent out of the text. 1e9 becomes 1000000000 and then 1000000000.0
  // below, whereas ".0" after an exponent would not be a number.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) throw Engine::ArgumentError("The weapon progress cannot be written");
  std::string text(buf, end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// How a stored member reads: as it is, of the wrong type (the record is damaged), or of the right
// type but out of range (only the member is; it keeps its default).
enum class Read { Ok, WrongType, OutOfRange };

// Writes `out` only on Ok, so after any other answer the caller's default is still in place.
Read ReadInt(const nlohmann::json& value, int& out, int64_t min) {
  constexpr int64_t max = std::numeric_limits<int32_t>::max();
  // The JSON library keeps non-negative whole numbers as unsigned. They are compared as unsigned
  // first, because a value above the signed 64-bit range would turn negative when read as int64_t
  // and be misjudged.
  if (value.is_number_unsigned()) {
    auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(max) || static_cast<int64_t>(v) < min) return Read::OutOfRange;
    out = static_cast<int>(v);
    return Read::Ok;
  }
  // A number with a fraction part, even 3.0, is of the wrong type here and not merely out of
  // range.
  if (!value.is_number_integer()) return Read::WrongType;
  auto v = value.get<int64_t>();
  if (v < min || v > max) return Read::OutOfRange;
  out = static_cast<int>(v);
  return Read::Ok;
}

// Whole numbers are accepted too, so 105 reads like 105.0. The range is tested on the double,
// before narrowing, since a double too large for a float has no defined conversion.
Read ReadProgress(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return Read::WrongType;
  double v = value.get<double>();
  // NaN fails both tests.
  if (!(v >= 0.0 && v <= static_cast<double>(Player::MAX_WEAPON_PROGRESS))) return Read::OutOfRange;
  out = static_cast<float>(v);
  return Read::Ok;
}

Read Checked(bool ok) { return ok ? Read::Ok : Read::WrongType; }

// Tested before adding, because overflow of a signed int is undefined behaviour.
int PlusOneSaturated(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

// A hand name may also be null: that is how a record without a weapon in the hand reads in
// writers that keep "none" apart from an empty name.
bool ReadHandName(const nlohmann::json& value, std::string& out) {
  // Null and an empty name end up the same in memory, and ToJson writes both back as an empty
  // string.
  if (value.is_null()) {
    out.clear();
    return true;
  }
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

// Names are gathered aside and handed over only when every item is a string: ["a", 3] fails and
// leaves `out` untouched. Order and repeated names are kept as stored.
bool ReadNameList(const nlohmann::json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return false;
  std::vector<std::string> names;
  for (const auto& item : value) {
    if (!item.is_string()) return false;
    names.push_back(item.get<std::string>());
  }
  out = std::move(names);
  return true;
}

}  // namespace

// Without a stored record the defaults are saved straight away, which also sends the analytics
// profile once.
Player Player::Load() {
  if (std::optional<Player> stored = Utils::Prefs::LoadPlayer()) return *stored;
  Player player;
  player.Save();
  return player;
}

void Player::AddSession() { SessionCount = PlusOneSaturated(SessionCount); }

void Player::AddCompletedLevel() { CompletedLevels = PlusOneSaturated(CompletedLevels); }

int Player::NextLevelNumber() const { return PlusOneSaturated(CompletedLevels); }

// A NaN increment is ignored. Otherwise 95 + 30 gives 125, kept although it is past 100, while 40
// - 50 gives 0.
void Player::AddWeaponProgress(float increment) {
  if (std::isnan(increment)) return;
  float sum = weaponProgress_ + increment;
  weaponProgress_ = sum >= 0.0f ? std::min(sum, MAX_WEAPON_PROGRESS) : 0.0f;  // NaN progress starts again at 0
}

void Player::Save() {
  Utils::Prefs::SavePlayer(*this);
  AnalyticsSystems::Analytics::UpdateProfile(*this);
}

// Nothing of this record is consulted: the name need not be one the player owns.
const Configuration::WeaponConfigDTO& Player::GetWeaponConfigByName(
    std::string_view weaponName, const Configuration::WeaponsConfig& weaponsConfig) const {
  return weaponsConfig.GetWeaponDataByName(weaponName);
}

std::string Player::ToJson() const {
  // The ordered variant keeps the members in the order written here; the plain JSON type would
  // sort them by name.
  nlohmann::ordered_json doc = {
      {"CompletedLevels", CompletedLevels},
      {"SessionCount", SessionCount},
      {"IsTutorialComplete", IsTutorialComplete},
      {"WeaponsNameList", WeaponsNameList},
      {"weaponNameRightHand", weaponNameRightHand_},
      {"weaponNameLeftHand", weaponNameLeftHand_},
  };
  std::string text;
  try {
    // The library checks string encoding only while writing, so a name that is not UTF-8 first
    // shows up here.
    text = doc.dump();
  } catch (const nlohmann::json::type_error&) {
    throw Engine::ArgumentError("A weapon name of the player record is not UTF-8 text");
  }
  // The float goes in by hand: the JSON library would write 105.0 as 105.
  text.pop_back();  // the closing brace
  // The leading comma is valid because six members always stand before it. A progress of 12.5 ends
  // the document with ,"weaponProgress":12.5}.
  text += ",\"weaponProgress\":";
  text += FloatText(weaponProgress_);
  text += '}';
  return text;
}

// Fills a local record, so a refusal partway never hands out a half-read one. `problem` is written
// only on refusal and `fallbacks` only on success.
std::optional<Player> Player::FromJson(std::string_view json, std::string* problem,
                                      std::vector<std::string>* fallbacks) {
  auto fail = [&](std::string what) -> std::optional<Player> {
    if (problem != nullptr) *problem = std::move(what);
    return std::nullopt;
  };
  if (Engine::JsonNestsDeeperThan(json))
    return fail(Engine::Format("it nests deeper than {0} levels", Engine::MAX_STORED_JSON_DEPTH));
  // With exceptions off, malformed text comes back as a discarded value, which the next line turns
  // into a refusal.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("it is not valid JSON");
  if (!doc.is_object()) return fail("it is not a JSON object");

  Player player;
  // One row per stored member. `expected` and `range` only word the messages; the limits
  // themselves are in the readers, so a changed limit needs its text changed too. The readers
  // capture nothing, which lets them be plain function pointers in a constexpr table.
  struct Member {
    const char* name;
    const char* expected;
    const char* range;
    Read (*read)(const nlohmann::json&, Player&);
  };
  static constexpr Member MEMBERS[] = {
      {"CompletedLevels", "a whole number", "0 to 2147483647", [](const nlohmann::json& v, Player& p) {
         return ReadInt(v, p.CompletedLevels, 0);
       }},
      {"SessionCount", "a whole number", "1 to 2147483647", [](const nlohmann::json& v, Player& p) {
         return ReadInt(v, p.SessionCount, 1);
       }},
      {"IsTutorialComplete", "true or false", "", [](const nlohmann::json& v, Player& p) {
         if (!v.is_boolean()) return Read::WrongType;
         p.IsTutorialComplete = v.get<bool>();
         return Read::Ok;
       }},
      {"WeaponsNameList", "an array of strings", "", [](const nlohmann::json& v, Player& p) {
         return Checked(ReadNameList(v, p.WeaponsNameList));
       }},
      {"weaponNameRightHand", "a string", "", [](const nlohmann::json& v, Player& p) {
         return Checked(ReadHandName(v, p.weaponNameRightHand_));
       }},
      {"weaponNameLeftHand", "a string", "", [](const nlohmann::json& v, Player& p) {
         return Checked(ReadHandName(v, p.weaponNameLeftHand_));
       }},
      {"weaponProgress", "a number", "0 to 1000000000", [](const nlohmann::json& v, Player& p) {
         return ReadProgress(v, p.weaponProgress_);
       }},
  };
  std::vector<std::string> outOfRange;
  // Members are visited in table order, so with several wrong types the first in the table is the
  // one reported.
  for (const Member& member : MEMBERS) {
    auto it = doc.find(member.name);
    if (it == doc.end()) continue;
    switch (member.read(*it, player)) {
      case Read::Ok:
        break;
      case Read::WrongType:
        return fail(Engine::Format("\"{0}\" is not {1}", member.name, member.expected));
      case Read::OutOfRange:
        // A stored count of -3 gives: "CompletedLevels" -3 is not within 0 to 2147483647. Reading
        // then goes on with the next member.
        outOfRange.push_back(Engine::Format("\"{0}\" {1} is not within {2}", member.name, it->dump(), member.range));
        break;
    }
  }
  // Replaces the caller's list, even with an empty one, so lines from an earlier read do not
  // linger.
  if (fallbacks != nullptr) *fallbacks = std::move(outOfRange);
  return player;
}

}  // namespace Corvane::Model
