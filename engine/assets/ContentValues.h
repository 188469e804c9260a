#pragma once
// The JSON encodings of the engine's value types, shared by the field traits, the template
// reader and the developer panel. Readers throw a ContentError at the context's location.
//   float      1.5 (finite; a curve tangent may also be "Infinity" / "-Infinity", a step)
//   Vec2/Vec3  [x, y] / [x, y, z] (or {"x":..,"y":..,"z":..})
//   Quat       Euler degrees [x, y, z], applied z, then x, then y
//   Rgba       [r, g, b] / [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   Box3       {"center": [..], "extents": [..]}, {"center", "size"} or {"min", "max"}
//   Curve      a list of keys [time, value] or [time, value, inTangent, outTangent]
//              (or {"time", "value", "inTangent", "outTangent"})
//   LayerSet   a list of layer names or numbers, or the 32-bit mask as a number (-1: all)
//   layer      a layer name or a number 0..31
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/ReadContext.h"
#include "engine/math/Box3.h"
#include "engine/math/Curve.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Engine::ContentValues {

bool ReadBool(const Json& json, ReadContext& context);
double ReadDouble(const Json& json, ReadContext& context);
float ReadFloat(const Json& json, ReadContext& context);
int64_t ReadSigned(const Json& json, ReadContext& context, int64_t min, int64_t max);
uint64_t ReadUnsigned(const Json& json, ReadContext& context, uint64_t max);
const std::string& ReadString(const Json& json, ReadContext& context);
Json WriteDouble(double value);
// Floats go out in their shortest exact form (0.1f as 0.1, not 0.100000001).
Json WriteFloat(float value);

Vec2 ReadVec2(const Json& json, ReadContext& context);
Vec3 ReadVec3(const Json& json, ReadContext& context);
Quat ReadEuler(const Json& json, ReadContext& context);
Rgba ReadRgba(const Json& json, ReadContext& context);
Box3 ReadBox3(const Json& json, ReadContext& context);
Curve ReadCurve(const Json& json, ReadContext& context);
LayerSet ReadLayerSet(const Json& json, ReadContext& context);
int ReadLayerNumber(const Json& json, ReadContext& context);
Json WriteVec2(const Vec2& v);
Json WriteVec3(const Vec3& v);
Json WriteEuler(const Quat& q);
Json WriteRgba(const Rgba& c);
Json WriteBox3(const Box3& b);
Json WriteCurve(const Curve& c);
Json WriteLayerSet(LayerSet set);
Json WriteLayerNumber(int layer);

// "a Marker", "an Enemy": a type name with its article, for messages.
std::string Article(std::string_view name);

// The name among `names` nearest to `wanted` by edit distance when it is close enough to be a
// likely typo; empty otherwise. Error messages offer it as "did you mean ...".
std::string ClosestName(std::string_view wanted, const std::vector<std::string>& names);
// " (did you mean 'x'?)" or "".
std::string DidYouMean(std::string_view wanted, const std::vector<std::string>& names);

}  // namespace Engine::ContentValues
