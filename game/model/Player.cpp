/*
 * Converts the player record to its stored JSON text and back, and ties loading and saving to the
 * preferences store and the analytics profile. Reading walks a table that pairs a member name with
 * a typed reader. A reader answers false on a mismatch and leaves its output alone, so the loop
 * over the table can word the problem. Writing lets the JSON library produce six members and then
 * appends the progress as hand-made text.
 */
#include "game/model/Player.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "game/analytics/Analytics.h"
#include "game/config/WeaponsConfig.h"
#include "game/utils/Prefs.h"

namespace Corvane::Model {

namespace {

// The shortest text that reads back as the same float, always with a decimal point, so the
// stored progress reads as a number with a fraction (105.0, 12.5) to any reader.
std::string FloatText(float value) {
  // Infinity and NaN have no spelling in JSON, so writing one would make the whole stored record
  // unreadable.
  if (!std::isfinite(value)) throw Engine::ArgumentError("The weapon progress must be a finite number");
  // Fixed notation is longest at the extremes of float: the largest value takes 39 digits and the
  // smallest, 1e-45, takes 47 characters, so 64 leaves room for a sign.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) throw Engine::ArgumentError("The weapon progress cannot be written");
  std::string text(buf, end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// The library keeps parsed non-negative integers as unsigned and negative ones as signed. The
// unsigned case goes first because is_number_integer is true for both, and a huge unsigned value
// read as int64_t could wrap into range. 2147483647 is accepted, 2147483648 is refused, and so is
// 3.0, which counts as a float.
bool ReadInt(const nlohmann::json& value, int& out) {
  if (value.is_number_unsigned()) {
    auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (!value.is_number_integer()) return false;
  auto v = value.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

// Whole numbers pass too, so 105 and 105.0 read as the same progress.
bool ReadFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  auto v = static_cast<float>(value.get<double>());
  if (!std::isfinite(v)) return false;  // beyond what a float holds
  out = v;
  return true;
}

// A hand name may also be null: that is how a record without a weapon in the hand reads in
// writers that keep "none" apart from an empty name.
bool ReadHandName(const nlohmann::json& value, std::string& out) {
  if (value.is_null()) {
    out.clear();
    return true;
  }
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

// Names gather in a local list first, so a non-string halfway through leaves `out` as it was. An
// empty array is valid and gives an empty list.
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

// A first launch goes through Save, so creating the record also sends an analytics profile report;
// loading an existing one sends none.
Player Player::Load() {
  if (std::optional<Player> stored = Utils::Prefs::LoadPlayer()) return *stored;
  Player player;
  player.Save();
  return player;
}

void Player::Save() {
  Utils::Prefs::SavePlayer(*this);
  AnalyticsSystems::Analytics::UpdateProfile(*this);
}

const Configuration::WeaponConfigDTO& Player::GetWeaponConfigByName(
    std::string_view weaponName, const Configuration::WeaponsConfig& weaponsConfig) const {
  return weaponsConfig.GetWeaponDataByName(weaponName);
}

std::string Player::ToJson() const {
  // ordered_json keeps the members in the order given here; the plain json type would sort them by
  // name.
  nlohmann::ordered_json doc = {
      {"CompletedLevels", CompletedLevels},
      {"SessionCount", SessionCount},
      {"IsTutorialComplete", IsTutorialComplete},
      {"WeaponsNameList", WeaponsNameList},
      {"weaponNameRightHand", weaponNameRightHand_},
      {"weaponNameLeftHand", weaponNameLeftHand_},
  };
  std::string text;
  // dump() checks the encoding of strings as it writes them and throws type_error on bytes that
  // are not UTF-8.
  try {
    text = doc.dump();
  } catch (const nlohmann::json::type_error&) {
    throw Engine::ArgumentError("A weapon name of the player record is not UTF-8 text");
  }
  // The float goes in by hand: the JSON library would write 105.0 as 105.
  text.pop_back();  // the closing brace
  // The leading comma is valid only because members already stand before it:
  // {...,"weaponNameLeftHand":""} loses its brace and ends as ...,"weaponProgress":12.5}.
  text += ",\"weaponProgress\":";
  text += FloatText(weaponProgress_);
  text += '}';
  return text;
}

// `problem` is written only on failure; after a success it still holds whatever the caller had in
// it.
std::optional<Player> Player::FromJson(std::string_view json, std::string* problem) {
  auto fail = [&](std::string what) -> std::optional<Player> {
    if (problem != nullptr) *problem = std::move(what);
    return std::nullopt;
  };
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // before any other use of the document.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("it is not valid JSON");
  if (!doc.is_object()) return fail("it is not a JSON object");

  // Members are read into this local record, so a failure at a later member never hands out a
  // half-filled one.
  Player player;
  struct Member {
    const char* name;
    const char* expected;
    bool (*read)(const nlohmann::json&, Player&);
  };
  // The lambdas capture nothing, so they convert to plain function pointers and the table can be
  // constexpr. Being written inside a member function, they may reach the private fields. Table
  // order also decides which problem is reported when several members are wrong.
  static constexpr Member MEMBERS[] = {
      {"CompletedLevels", "a 32-bit whole number", [](const nlohmann::json& v, Player& p) {
         return ReadInt(v, p.CompletedLevels);
       }},
      {"SessionCount", "a 32-bit whole number", [](const nlohmann::json& v, Player& p) {
         return ReadInt(v, p.SessionCount);
       }},
      {"IsTutorialComplete", "true or false", [](const nlohmann::json& v, Player& p) {
         if (!v.is_boolean()) return false;
         p.IsTutorialComplete = v.get<bool>();
         return true;
       }},
      {"WeaponsNameList", "an array of strings", [](const nlohmann::json& v, Player& p) {
         return ReadNameList(v, p.WeaponsNameList);
       }},
      {"weaponNameRightHand", "a string", [](const nlohmann::json& v, Player& p) {
         return ReadHandName(v, p.weaponNameRightHand_);
       }},
      {"weaponNameLeftHand", "a string", [](const nlohmann::json& v, Player& p) {
         return ReadHandName(v, p.weaponNameLeftHand_);
       }},
      {"weaponProgress", "a number", [](const nlohmann::json& v, Player& p) {
         return ReadFloat(v, p.weaponProgress_);
       }},
  };
  // A stored "SessionCount":"2" stops here with the problem text "SessionCount" is not a 32-bit
  // whole number, the name in quotes.
  for (const Member& member : MEMBERS) {
    auto it = doc.find(member.name);
    if (it == doc.end()) continue;
    if (!member.read(*it, player)) return fail(Engine::Format("\"{0}\" is not {1}", member.name, member.expected));
  }
  return player;
}

}  // namespace Corvane::Model
