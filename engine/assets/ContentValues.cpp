/*
 * Turns JSON values into the engine's numbers, strings, vectors, rotations, colours, boxes, curves
 * and layer sets, and writes most of them back as JSON. The readers check kind, size and range
 * before converting, and report a bad value through the ReadContext, whose Key and Index scopes
 * mark the member or item being read. Compound readers are built on the scalar ones: ReadVec3 goes
 * through ReadFloats to ReadFloat, then ReadDouble, so range rules live in one place. The writers
 * choose forms that the matching readers accept. The name helpers at the end build suggestions for
 * misspelt names by edit distance.
 */
#include "engine/assets/ContentValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Layers.h"

namespace Engine::ContentValues {

namespace {

// Declared ahead because ReadCurveKey uses it, while its body needs ReadAnyDouble and ToFloat,
// which come later. Both unnamed namespaces are the same one within this file.
float ReadTangent(const Json& json, ReadContext& context);

const Json& Member(const Json& object, std::string_view key) {
  // A shared null stands for an absent member, so the function can return a reference in both
  // cases. The caller therefore cannot tell an absent member from one written as null.
  static const Json missing;
  auto it = object.find(key);
  return it == object.end() ? missing : *it;
}

// Reads the numbers of a fixed-size list, or of an object with the given member names.
template <size_t N>
std::array<float, N> ReadFloats(const Json& json, ReadContext& context, const char* (&names)[N], const char* what) {
  std::array<float, N> out{};
  if (json.is_array()) {
    if (json.size() != N) context.Fail(std::string("expected ") + what + ", found a list of " + std::to_string(json.size()) + " numbers");
    for (size_t i = 0; i < N; ++i) {
      auto scope = context.Index(i);
      out[i] = ReadFloat(json[i], context);
    }
    return out;
  }
  if (json.is_object()) {
    // Unknown members are looked for before missing ones, so {"X": 1, "y": 2} is reported as
    // having an unknown 'X', the actual typo, instead of lacking 'x'.
    for (const auto& member : json.items()) {
      const std::string& key = member.key();
      if (std::none_of(std::begin(names), std::end(names), [&key](const char* n) { return key == n; })) {
        auto scope = context.Key(key);
        context.Fail("unknown member '" + key + "' of " + what);
      }
    }
    for (size_t i = 0; i < N; ++i) {
      auto scope = context.Key(names[i]);
      const Json& v = Member(json, names[i]);
      if (v.is_null()) context.Fail(std::string("missing member '") + names[i] + "' of " + what);
      out[i] = ReadFloat(v, context);
    }
    return out;
  }
  // Reached for a value that is neither list nor object. No return follows, so this function, like
  // the other readers, depends on FailExpected never returning.
  context.FailExpected(what, json);
}

// Returns 0 to 15, or -1 for a character that is no hex digit; callers must test for -1 before
// using the value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// In list form the tangents come as a pair or not at all, so three items are refused. In object
// form each member is optional, and one left out keeps the value CurveKey starts with.
CurveKey ReadCurveKey(const Json& json, ReadContext& context) {
  CurveKey key;
  if (json.is_array()) {
    if (json.size() != 2 && json.size() != 4)
      context.Fail("expected a curve key [time, value] or [time, value, inTangent, outTangent], found a list of " +
                   std::to_string(json.size()) + " items");
    // The order of the slots is the order of the list form. Items 0 and 1 must be finite, while
    // items 2 and 3 go through ReadTangent and may be infinite.
    float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (size_t i = 0; i < json.size(); ++i) {
      auto scope = context.Index(i);
      *slots[i] = i < 2 ? ReadFloat(json[i], context) : ReadTangent(json[i], context);
    }
    return key;
  }
  if (json.is_object()) {
    for (const auto& [name, value] : json.items()) {
      auto scope = context.Key(name);
      if (name == "time")
        key.time = ReadFloat(value, context);
      else if (name == "value")
        key.value = ReadFloat(value, context);
      else if (name == "inTangent")
        key.inTangent = ReadTangent(value, context);
      else if (name == "outTangent")
        key.outTangent = ReadTangent(value, context);
      else
        context.Fail("unknown member '" + name + "' of a curve key");
    }
    return key;
  }
  context.FailExpected("a curve key", json);
}

int LayerFromJson(const Json& json, ReadContext& context) {
  if (json.is_string()) {
    const auto& name = json.get_ref<const std::string&>();
    int layer = Layers::NameToLayer(name);
    if (layer < 0) context.Fail("unknown layer '" + name + "'");
    return layer;
  }
  // The range check comes before the cast, so the value is a layer index from 0 to COUNT - 1 when
  // it becomes an int.
  if (json.is_number()) return static_cast<int>(ReadSigned(json, context, 0, Layers::COUNT - 1));
  context.FailExpected("a layer name or number", json);
}

// Levenshtein distance ignoring case, kept in a single row: after round i, row[j] is the cost of
// turning the first i characters of a into the first j of b. "sped" to "speed" gives 1, "Speed" to
// "speed" gives 0.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's row[j - 1], which the inner loop has overwritten by the time
    // column j needs it.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      // The cast to unsigned char is needed because std::tolower is undefined for negative values,
      // which bytes outside ASCII can have as plain char.
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      // The cheapest of dropping a character of a, inserting one of b, or replacing one with the
      // other, which is free when they match.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool ReadBool(const Json& json, ReadContext& context) {
  if (!json.is_boolean()) context.FailExpected("true or false", json);
  return json.get<bool>();
}

namespace {

// A number, or one of the names of the values no JSON number spells.
double ReadAnyDouble(const Json& json, ReadContext& context) {
  // Integers pass too and are converted to double.
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) {
    const auto& s = json.get_ref<const std::string&>();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
  }
  context.FailExpected("a number", json);
}

float ToFloat(double v, const Json& json, ReadContext& context) {
  // Only finite values are tested, so an infinite tangent passes through unchanged. The test has
  // to precede the cast, since converting a double beyond the float range is undefined: 1e39 fails
  // here.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
    context.Fail("expected a number within the range of a float, found " + json.dump());
  return static_cast<float>(v);
}

// A curve tangent may be infinite (the curve steps there), never NaN.
float ReadTangent(const Json& json, ReadContext& context) {
  double v = ReadAnyDouble(json, context);
  if (std::isnan(v)) context.Fail("expected a number or \"Infinity\" / \"-Infinity\" (a step), found \"NaN\"");
  return ToFloat(v, json, context);
}

}  // namespace

double ReadDouble(const Json& json, ReadContext& context) {
  double v = ReadAnyDouble(json, context);
  // Refuses the names "Infinity", "-Infinity" and "NaN" that ReadAnyDouble lets through; only
  // curve tangents accept an infinity.
  if (!std::isfinite(v)) context.Fail("expected a finite number, found " + json.dump());
  return v;
}

float ReadFloat(const Json& json, ReadContext& context) { return ToFloat(ReadDouble(json, context), json, context); }

int64_t ReadSigned(const Json& json, ReadContext& context, int64_t min, int64_t max) {
  auto outOfRange = [&]() {
    context.Fail("expected an integer in " + std::to_string(min) + ".." + std::to_string(max) + ", found " + json.dump());
  };
  if (json.is_number_unsigned()) {
    // A non-negative number arrives as unsigned: it is out of range below a positive minimum as
    // well as above the maximum (and always when the whole range is negative).
    uint64_t v = json.get<uint64_t>();
    // max < 0 is tested first because a negative max cast to unsigned becomes huge: -1 would turn
    // into 18446744073709551615 and let any v pass. min is cast only when positive for the same
    // reason.
    if (max < 0 || v > static_cast<uint64_t>(max) || (min > 0 && v < static_cast<uint64_t>(min))) outOfRange();
    return static_cast<int64_t>(v);
  }
  if (json.is_number_integer()) {
    int64_t v = json.get<int64_t>();
    if (v < min || v > max) outOfRange();
    return v;
  }
  if (json.is_number_float()) {
    double d = json.get<double>();
    // Whole numbers written with a point or an exponent are accepted, so 3.0 reads as 3 and 1e2 as
    // 100, while 3.5 fails. NaN fails here as well, being unequal to itself.
    if (std::trunc(d) != d) context.Fail("expected an integer, found " + json.dump());
    if (d < static_cast<double>(min) || d > static_cast<double>(max)) outOfRange();
    return static_cast<int64_t>(d);
  }
  context.FailExpected("an integer", json);
}

uint64_t ReadUnsigned(const Json& json, ReadContext& context, uint64_t max) {
  auto outOfRange = [&]() { context.Fail("expected an integer in 0.." + std::to_string(max) + ", found " + json.dump()); };
  if (json.is_number_unsigned()) {
    uint64_t v = json.get<uint64_t>();
    if (v > max) outOfRange();
    return v;
  }
  if (json.is_number_integer()) {  // a signed integer (nlohmann keeps non-negative ones unsigned only when parsed)
    int64_t v = json.get<int64_t>();
    // The sign is tested before the cast, which would otherwise turn -1 into the largest uint64_t.
    if (v < 0 || static_cast<uint64_t>(v) > max) outOfRange();
    return static_cast<uint64_t>(v);
  }
  if (json.is_number_float()) {
    double d = json.get<double>();
    if (std::trunc(d) != d) context.Fail("expected an integer, found " + json.dump());
    if (d < 0.0 || d > static_cast<double>(max)) outOfRange();
    return static_cast<uint64_t>(d);
  }
  context.FailExpected("an integer", json);
}

// The reference points into the JSON value itself, so it is valid only while that value lives and
// stays unchanged.
const std::string& ReadString(const Json& json, ReadContext& context) {
  if (!json.is_string()) context.FailExpected("a string", json);
  return json.get_ref<const std::string&>();
}

// Non-finite values are written as the names ReadAnyDouble knows, because nlohmann would dump them
// as null.
Json WriteDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

Json WriteFloat(float value) {
  if (!std::isfinite(value)) return WriteDouble(value);
  // The shortest decimal that reads back as this float, handed to JSON as a double.
  char buffer[32];
  // A plain conversion of 0.1f to double would be written as 0.10000000149011612; going through
  // the shortest text gives 0.1.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  // std::to_chars adds no terminating zero, so result.ptr marks where the text ends.
  std::from_chars(buffer, result.ptr, shortest);
  return shortest;
}

Vec2 ReadVec2(const Json& json, ReadContext& context) {
  static const char* names[] = {"x", "y"};
  auto v = ReadFloats(json, context, names, "a Vec2 [x, y]");
  return {v[0], v[1]};
}

Vec3 ReadVec3(const Json& json, ReadContext& context) {
  static const char* names[] = {"x", "y", "z"};
  auto v = ReadFloats(json, context, names, "a Vec3 [x, y, z]");
  return {v[0], v[1], v[2]};
}

Quat ReadEuler(const Json& json, ReadContext& context) {
  static const char* names[] = {"x", "y", "z"};
  auto v = ReadFloats(json, context, names, "a rotation in Euler degrees [x, y, z]");
  return Quat::Euler(v[0], v[1], v[2]);
}

Rgba ReadRgba(const Json& json, ReadContext& context) {
  if (json.is_string()) {
    const auto& s = json.get_ref<const std::string&>();
    // Seven or nine characters leave an even number of digits after the '#', so s[i + 1] in the
    // loop below stays inside the string.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Alpha starts at 255, so "#RRGGBB" is opaque.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; ok && i < s.size(); i += 2) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      ok = hi >= 0 && lo >= 0;
      // Positions 1, 3, 5 and 7 map to bytes 0 to 3. "#FF8000" gives 15 * 16 + 15 = 255, then 128
      // and 0. After a bad digit the number stored is meaningless, but the loop stops and the
      // check below fails.
      bytes[(i - 1) / 2] = hi * 16 + lo;
    }
    if (!ok) context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    return Rgba::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  if (json.is_array()) {
    if (json.size() != 3 && json.size() != 4)
      context.Fail("expected a colour [r, g, b] or [r, g, b, a], found a list of " + std::to_string(json.size()) + " numbers");
    // A list of three numbers leaves alpha at 1. The components are not limited to 0..1 here, so
    // 2.5 is accepted.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < json.size(); ++i) {
      auto scope = context.Index(i);
      c[i] = ReadFloat(json[i], context);
    }
    return {c[0], c[1], c[2], c[3]};
  }
  context.FailExpected("a colour [r, g, b, a] or \"#RRGGBB\"", json);
}

Box3 ReadBox3(const Json& json, ReadContext& context) {
  if (!json.is_object()) context.FailExpected("a box {\"center\": [..], \"extents\": [..]}", json);
  bool hasCenter = json.contains("center"), hasExtents = json.contains("extents"), hasSize = json.contains("size");
  bool hasMin = json.contains("min"), hasMax = json.contains("max");
  for (const auto& [key, value] : json.items()) {
    if (key != "center" && key != "extents" && key != "size" && key != "min" && key != "max") {
      auto scope = context.Key(key);
      context.Fail("unknown member '" + key + "' of a box");
    }
  }
  // json.at needs the member to exist, so vec is called only for keys whose presence has been
  // established.
  auto vec = [&](const char* key) {
    auto scope = context.Key(key);
    return ReadVec3(json.at(key), context);
  };
  if (hasMin || hasMax) {
    // min and max must come together and cannot be mixed with the other form, which could
    // contradict them.
    if (!(hasMin && hasMax) || hasCenter || hasExtents || hasSize)
      context.Fail("a box is written as center and extents (or size), or as min and max");
    return Box3::FromMinMax(vec("min"), vec("max"));
  }
  if (hasExtents && hasSize) context.Fail("a box has extents or a size, not both");
  // Members left out keep the values Box3 starts with, so an empty object gives a default box.
  Box3 box;
  if (hasCenter) box.center = vec("center");
  if (hasExtents) box.extents = vec("extents");
  if (hasSize) box.SetSize(vec("size"));
  return box;
}

Curve ReadCurve(const Json& json, ReadContext& context) {
  if (!json.is_array()) context.FailExpected("a curve (a list of keys)", json);
  std::vector<CurveKey> keys;
  keys.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    auto scope = context.Index(i);
    keys.push_back(ReadCurveKey(json[i], context));
  }
  return Curve(std::move(keys));
}

LayerSet ReadLayerSet(const Json& json, ReadContext& context) {
  if (json.is_number()) {
    // A negative mask is read as signed and its bit pattern kept: -1 sets all 32 bits, -2 all but
    // bit 0. The unsigned test comes first because is_number_integer is also true for unsigned
    // values, and a very large one would turn negative as int64_t.
    if (!json.is_number_unsigned() && json.is_number_integer() && json.get<int64_t>() < 0)
      return LayerSet(static_cast<uint32_t>(ReadSigned(json, context, std::numeric_limits<int32_t>::min(), -1)));
    return LayerSet(static_cast<uint32_t>(ReadUnsigned(json, context, std::numeric_limits<uint32_t>::max())));
  }
  if (!json.is_array()) context.FailExpected("a list of layer names or a layer mask", json);
  LayerSet set;
  for (size_t i = 0; i < json.size(); ++i) {
    auto scope = context.Index(i);
    // Names and numbers may be mixed in one list, since each item is resolved on its own.
    set = set.With(LayerFromJson(json[i], context));
  }
  return set;
}

int ReadLayerNumber(const Json& json, ReadContext& context) { return LayerFromJson(json, context); }

Json WriteVec2(const Vec2& v) { return Json::array({WriteFloat(v.x), WriteFloat(v.y)}); }
Json WriteVec3(const Vec3& v) { return Json::array({WriteFloat(v.x), WriteFloat(v.y), WriteFloat(v.z)}); }
// The angles are recomputed from the quaternion, which keeps no count of full turns, so they can
// differ from the ones the content was written with.
Json WriteEuler(const Quat& q) { return WriteVec3(q.EulerAngles()); }
Json WriteRgba(const Rgba& c) { return Json::array({WriteFloat(c.r), WriteFloat(c.g), WriteFloat(c.b), WriteFloat(c.a)}); }
Json WriteBox3(const Box3& b) { return Json{{"center", WriteVec3(b.center)}, {"extents", WriteVec3(b.extents)}}; }

Json WriteCurve(const Curve& c) {
  Json keys = Json::array();
  for (const CurveKey& k : c.Keys()) {
    // The short form relies on CurveKey's tangents starting at 0, because ReadCurveKey leaves them
    // untouched for a two-item key. Infinite tangents take the long form and are written as names.
    if (k.inTangent == 0.0f && k.outTangent == 0.0f)
      keys.push_back(Json::array({WriteFloat(k.time), WriteFloat(k.value)}));
    else
      keys.push_back(Json::array({WriteFloat(k.time), WriteFloat(k.value), WriteFloat(k.inTangent), WriteFloat(k.outTangent)}));
  }
  return keys;
}

Json WriteLayerSet(LayerSet set) {
  // Names when every layer in the set has one; the mask otherwise.
  Json names = Json::array();
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    if (!set.Contains(layer)) continue;
    std::string name = Layers::LayerToName(layer);
    // One unnamed layer discards the names gathered so far and the whole set is written as a
    // number. An empty set never gets here and is written as an empty list.
    if (name.empty()) return set.bits;
    names.push_back(name);
  }
  return names;
}

Json WriteLayerNumber(int layer) {
  std::string name = Layers::LayerToName(layer);
  // The name is used only if it leads back to the same layer. If layers 3 and 9 shared a name that
  // resolves to 3, layer 9 would be written as the number 9.
  if (name.empty() || Layers::NameToLayer(name) != layer) return layer;
  return name;
}

std::string Article(std::string_view name) {
  bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(name);
}

std::string ClosestName(std::string_view wanted, const std::vector<std::string>& names) {
  std::string best;
  // The limit is two edits, or a third of the length for longer names: 4 characters allow 2, 12
  // allow 4. The + 1 goes with the strict comparison below, which also keeps the earlier name on a
  // tie.
  size_t bestDistance = std::max<size_t>(2, wanted.size() / 3) + 1;
  for (const auto& name : names) {
    size_t d = EditDistance(wanted, name);
    if (d < bestDistance) {
      bestDistance = d;
      best = name;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view wanted, const std::vector<std::string>& names) {
  std::string closest = ClosestName(wanted, names);
  // The hint carries its own leading space and is empty when no name is close enough, so it can be
  // appended to a message without a test.
  return closest.empty() ? std::string() : " (did you mean '" + closest + "'?)";
}

}  // namespace Engine::ContentValues
