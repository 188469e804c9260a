/*
 * Turns render settings into JSON content and back. The first half hand-writes Read and Write for
 * the types with a shorthand or special ownership: number ranges, gradients, meshes and materials.
 * The second half lists the names of enum values and the fields of the plain records and
 * components, with the limits a number must keep. The halves lean on each other: a component's
 * material or mesh field goes through the hand-written traits, and those hand object forms back to
 * the field lists. Reading a material by path also leaves an entry in a process-wide table, which
 * writing looks up later to give the path again.
 */
#include "engine/render/RenderReflection.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ContentValues.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Errors.h"

namespace Engine {

namespace {

// Where each material named by path came from, so a material field can be written back as that
// path rather than as a copy of its values. Entries of materials that have gone are replaced when
// their address comes round again.
struct MaterialPath {
  // Weak, so the table never keeps a material alive. It also lets Write tell a live material from
  // a dead one whose address has been taken over.
  std::weak_ptr<const Material> material;
  std::string path;
};

// The table is built on first use and lives until the process ends. RememberPath fills it and the
// material Write consults it.
std::unordered_map<const Material*, MaterialPath>& MaterialPaths() {
  static std::unordered_map<const Material*, MaterialPath> paths;
  return paths;
}

void RememberPath(const std::shared_ptr<const Material>& material, const std::string& path) {
  auto& paths = MaterialPaths();
  // The sweep runs only once the table holds more than 256 entries, and drops only those whose
  // material is gone. With 300 entries of which 250 are dead, 50 stay and the new one makes 51; if
  // all 300 live, the table simply grows to 301.
  if (paths.size() > 256) std::erase_if(paths, [](const auto& entry) { return entry.second.material.expired(); });
  // Assigning rather than inserting replaces a dead material's entry at the same address, and a
  // material read again under another path takes the latest one.
  paths[material.get()] = {material, path};
}

// Each kind's own defaults, so {"type": "Plane"} is the 10 by 10 plane code gets.
PrimitiveDescription DefaultsOf(PrimitiveType type) {
  // A new kind needs a case here as well as a name in the PrimitiveType list below; without the
  // case it would silently get the box defaults after the switch.
  switch (type) {
    case PrimitiveType::Box: return PrimitiveDescription::Box();
    case PrimitiveType::Sphere: return PrimitiveDescription::Sphere();
    case PrimitiveType::Cylinder: return PrimitiveDescription::Cylinder();
    case PrimitiveType::Capsule: return PrimitiveDescription::Capsule();
    case PrimitiveType::Plane: return PrimitiveDescription::Plane();
    case PrimitiveType::Quad: return PrimitiveDescription::Quad();
  }
  return PrimitiveDescription::Box();
}

}  // namespace

// --- value types ---------------------------------------------------------------------------------

void FieldTraits<ParticleRange>::Read(ParticleRange& v, const Json& j, ReadContext& c) {
  // Filled apart from v, which is assigned only after the min and max check has passed.
  ParticleRange range;
  // One value sets both ends, so 3 becomes the range 3 to 3, which Pick returns without drawing a
  // random number. Strings are left to ReadFloat to accept or refuse.
  if (j.is_number() || j.is_string()) {
    range = ParticleRange(ContentValues::ReadFloat(j, c));
  } else if (j.is_array()) {
    // The loop below indexes items 0 and 1, so it counts on Fail not returning for a list of
    // another length.
    if (j.size() != 2) c.Fail("expected [min, max], found a list of " + std::to_string(j.size()) + " items");
    for (size_t i = 0; i < 2; ++i) {
      auto scope = c.Index(i);
      (i == 0 ? range.min : range.max) = ContentValues::ReadFloat(j[i], c);
    }
  } else if (j.is_object()) {
    // An end that isn't written stays 0: {"max": 2} gives 0 to 2, while {"min": 2} alone is
    // refused below because 2 is above 0.
    for (const auto& [key, value] : j.items()) {
      auto scope = c.Key(key);
      if (key == "min")
        range.min = ContentValues::ReadFloat(value, c);
      else if (key == "max")
        range.max = ContentValues::ReadFloat(value, c);
      else
        c.Fail("unknown key '" + key + "' of a range (expected min, max)");
    }
  } else {
    c.FailExpected("a number or [min, max]", j);
  }
  if (range.min > range.max) c.Fail("the range's min is above its max");
  v = range;
}

Json FieldTraits<ParticleRange>::Write(const ParticleRange& v, const WriteContext&) {
  // A constant goes back to the short form: 5 to 5 is written as 5, and 1 to 3 as [1, 3]. Read
  // takes both, so the range survives the round trip.
  if (v.min == v.max) return ContentValues::WriteFloat(v.min);
  return Json::array({ContentValues::WriteFloat(v.min), ContentValues::WriteFloat(v.max)});
}

void FieldTraits<Gradient>::Read(Gradient& v, const Json& j, ReadContext& c) {
  if (!j.is_array()) c.FailExpected("a list of gradient keys", j);
  std::vector<GradientKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    auto scope = c.Index(i);
    GradientKey key;
    const Json& item = j[i];
    // A key may be the pair [time, color] or whatever GradientKey's own description reads, and one
    // list may mix the two.
    if (item.is_array()) {
      if (item.size() != 2) c.Fail("expected a key [time, color], found a list of " + std::to_string(item.size()) + " items");
      {
        // The braces around this end the scope of item 0 before that of item 1 opens; otherwise
        // the second would be nested inside the first.
        auto inner = c.Index(0);
        key.time = ContentValues::ReadFloat(item[0], c);
      }
      auto inner = c.Index(1);
      key.color = ContentValues::ReadRgba(item[1], c);
    } else {
      FieldTraits<GradientKey>::Read(key, item, c);
    }
    keys.push_back(key);
  }
  // The keys are handed over together, after each has been read, so the gradient keeps its old
  // ones until then. An empty list is passed on as no keys.
  v.SetKeys(std::move(keys));
}

Json FieldTraits<Gradient>::Write(const Gradient& v, const WriteContext& c) {
  Json out = Json::array();
  // Keys are written through GradientKey's description, not as pairs, so content that used the
  // pair form comes back in the longer one.
  for (const GradientKey& key : v.Keys()) out.push_back(FieldTraits<GradientKey>::Write(key, c));
  return out;
}

void FieldTraits<std::shared_ptr<const Mesh>>::Read(std::shared_ptr<const Mesh>& v, const Json& j, ReadContext& c) {
  // Null means no mesh, which is also what Write gives for an empty pointer.
  if (j.is_null()) return v.reset();
  PrimitiveDescription description;
  if (j.is_string()) {
    PrimitiveType type{};
    FieldTraits<PrimitiveType>::Read(type, j, c);
    description = DefaultsOf(type);
  } else if (j.is_object()) {
    PrimitiveType type = PrimitiveType::Box;
    // The kind is read ahead of the other fields because it decides their defaults. An object
    // without a type is a box.
    if (auto it = j.find("type"); it != j.end()) {
      auto scope = c.Key("type");
      FieldTraits<PrimitiveType>::Read(type, *it, c);
    }
    description = DefaultsOf(type);
    // Runs over the kind's defaults, so only the fields written in the content change. It meets
    // "type" a second time, with the same value.
    DescriptionOf<PrimitiveDescription>().ReadFields(&description, j, c);
  } else {
    c.FailExpected("a primitive kind or description", j);
  }
  try {
    // The field limits look at one number at a time; this checks the finished description,
    // defaults included. Its exceptions are turned into content failures, so the author is told
    // where in the content the trouble is.
    description.Validate();
  } catch (const ArgumentOutOfRangeError& e) {
    // "size.x" -> the "size" of the description, when it was written.
    std::string field = e.ParamName().substr(0, e.ParamName().find('.'));
    // The failure is pinned to a field only if the content wrote it. "size.x" is cut at the dot to
    // "size", while a name without a dot stays whole. A bad value that was not written, or a mesh
    // given as a plain kind name, is reported against the mesh itself.
    if (j.is_object() && j.contains(field)) {
      auto scope = c.Key(field);
      c.Fail(e.what());
    }
    c.Fail(e.what());
  } catch (const ArgumentError& e) {
    c.Fail(e.what());
  }
  v = Mesh::Primitive(description);
}

Json FieldTraits<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& v, const WriteContext& c) {
  // A mesh that carries no primitive description has no content form here and is written as null,
  // so reading it back gives no mesh.
  if (!v || !v->Description()) return nullptr;
  return DescriptionOf<PrimitiveDescription>().WriteFields(&*v->Description(), c);
}

void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const Json& j, ReadContext& c) {
  if (j.is_object()) {
    // Each inline object makes a material of its own, shared with no other field even if the
    // values match. It gets no path entry, so Write spells out its fields.
    auto material = std::make_shared<Material>();
    DescriptionOf<Material>().ReadRecord(material.get(), j, c);
    v = std::move(material);
    return;
  }
  // Null goes on to the asset reference along with strings.
  if (!j.is_null() && !j.is_string()) c.FailExpected("the path of a Material asset or a material", j);
  AssetRef<Material> asset;
  FieldTraits<AssetRef<Material>>::Read(asset, j, c);
  std::shared_ptr<const Material> shared = asset.Shared();
  // Has to come before the move below, which empties `shared`. A reference that yields no material
  // leaves no entry.
  if (shared) RememberPath(shared, asset.Path());
  // Shared on purpose: renderers of one material draw as one batch.
  v = std::const_pointer_cast<Material>(std::move(shared));
}

Json FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, const WriteContext& c) {
  if (!v) return nullptr;
  auto& paths = MaterialPaths();
  // Finding the address is not enough: an inline material may sit where a dead one used to be. The
  // lock then gives null, which differs from v, and the fields are written instead. On a match the
  // path is returned without looking at the material's present values, so changes made to it in
  // code are not written.
  if (auto it = paths.find(v.get()); it != paths.end() && it->second.material.lock() == v) return it->second.path;
  return DescriptionOf<Material>().WriteFields(v.get(), c);
}

// --- descriptions ----------------------------------------------------------------------------------

ENGINE_REFLECT_ENUM(CameraClearFlags, {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::DepthOnly, "DepthOnly"},
                    {CameraClearFlags::Nothing, "Nothing"});
// These strings are what content files hold, so renaming one here changes which files can be read.
ENGINE_REFLECT_ENUM(BlendMode, {BlendMode::Opaque, "Opaque"}, {BlendMode::Transparent, "Transparent"},
                    {BlendMode::Additive, "Additive"});
ENGINE_REFLECT_ENUM(PrimitiveType, {PrimitiveType::Box, "Box"}, {PrimitiveType::Sphere, "Sphere"},
                    {PrimitiveType::Cylinder, "Cylinder"}, {PrimitiveType::Capsule, "Capsule"}, {PrimitiveType::Plane, "Plane"},
                    {PrimitiveType::Quad, "Quad"});
ENGINE_REFLECT_ENUM(ParticleSpace, {ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"});
// ParticleStopMode has no list because it is an argument of Stop, not a setting.
ENGINE_REFLECT_ENUM(ParticleStopAction, {ParticleStopAction::None, "None"}, {ParticleStopAction::Disable, "Disable"},
                    {ParticleStopAction::Destroy, "Destroy"});
ENGINE_REFLECT_ENUM(ParticleShapeType, {ParticleShapeType::Sphere, "Sphere"}, {ParticleShapeType::Cone, "Cone"},
                    {ParticleShapeType::Box, "Box"});
ENGINE_REFLECT_ENUM(ParticleRenderMode, {ParticleRenderMode::Billboard, "Billboard"}, {ParticleRenderMode::Mesh, "Mesh"});

ENGINE_REFLECT(ViewportRect) {
  type.Field("x", &ViewportRect::x);
  type.Field("y", &ViewportRect::y);
  type.Field("width", &ViewportRect::width);
  type.Field("height", &ViewportRect::height);
}

// Sizes may be 0 as far as these limits go; the mesh Read still calls Validate on the whole
// description afterwards.
ENGINE_REFLECT(PrimitiveDescription) {
  type.Field("type", &PrimitiveDescription::type);
  type.Field("size", &PrimitiveDescription::size, NumberRange::NonNegative());
  type.Field("radius", &PrimitiveDescription::radius, NumberRange::NonNegative());
  type.Field("height", &PrimitiveDescription::height, NumberRange::NonNegative());
  type.Field("segments", &PrimitiveDescription::segments, NumberRange::Between(1, 512));
  type.Field("rings", &PrimitiveDescription::rings, NumberRange::Between(1, 512));
}

ENGINE_REFLECT(Material) {
  type.Field("name", &Material::name);
  type.Field("color", &Material::color);
  type.Field("emission", &Material::emission);
  type.Field("rimColor", &Material::rimColor);
  type.Field("rimRange", &Material::rimRange, NumberRange::NonNegative());
  type.Field("blendMode", &Material::blendMode);
  type.Field("unlit", &Material::unlit);
  type.Field("mainTexture", &Material::mainTexture, AssetPathAttribute());
}

ENGINE_REFLECT(GradientKey) {
  type.Field("time", &GradientKey::time);
  type.Field("color", &GradientKey::color);
}

ENGINE_REFLECT(ParticleBurst) {
  // Checked on its own, not against the duration of the cycle, which belongs to another record.
  type.Field("time", &ParticleBurst::time, NumberRange::NonNegative());
  type.Field("count", &ParticleBurst::count, NumberRange::Between(0, 100000));
}

ENGINE_REFLECT(ParticleBasics) {
  type.Field("duration", &ParticleBasics::duration, NumberRange::Positive());
  type.Field("looping", &ParticleBasics::looping);
  // The ParticleRange fields carry no limit here; their own Read only makes sure that min is not
  // above max.
  type.Field("lifespan", &ParticleBasics::lifespan);
  type.Field("launchSpeed", &ParticleBasics::launchSpeed);
  type.Field("launchSize", &ParticleBasics::launchSize);
  type.Field("launchColor", &ParticleBasics::launchColor);
  type.Field("gravityScale", &ParticleBasics::gravityScale);
  type.Field("maxParticles", &ParticleBasics::maxParticles, NumberRange::Between(0, 100000));
  type.Field("simulateIn", &ParticleBasics::simulateIn);
  type.Field("playOnCreate", &ParticleBasics::playOnCreate);
  type.Field("stopAction", &ParticleBasics::stopAction);
}

ENGINE_REFLECT(ParticleEmission) {
  type.Field("enabled", &ParticleEmission::enabled);
  type.Field("ratePerSecond", &ParticleEmission::ratePerSecond, NumberRange::NonNegative());
  type.Field("rateOverDistance", &ParticleEmission::rateOverDistance, NumberRange::NonNegative());
  type.Field("bursts", &ParticleEmission::bursts);
}

ENGINE_REFLECT(ParticleSpawnShape) {
  type.Field("enabled", &ParticleSpawnShape::enabled);
  type.Field("shapeType", &ParticleSpawnShape::shapeType);
  type.Field("radius", &ParticleSpawnShape::radius, NumberRange::NonNegative());
  type.Field("angle", &ParticleSpawnShape::angle);
  type.Field("boxSize", &ParticleSpawnShape::boxSize);
}

ENGINE_REFLECT(ParticleColorByAge) {
  type.Field("enabled", &ParticleColorByAge::enabled);
  type.Field("color", &ParticleColorByAge::color);
}

ENGINE_REFLECT(ParticleSizeByAge) {
  type.Field("enabled", &ParticleSizeByAge::enabled);
  type.Field("size", &ParticleSizeByAge::size);
}

ENGINE_REFLECT(ParticleLook) {
  type.Field("renderMode", &ParticleLook::renderMode);
  // Goes through the material traits above, so it takes a path, null or an inline object; the mesh
  // field likewise takes a kind name, null or an object.
  type.Field("material", &ParticleLook::material);
  type.Field("mesh", &ParticleLook::mesh);
}

ENGINE_REFLECT(Camera) {
  // Both ends make no usable perspective: the tangent of half the angle is 0 at 0 degrees and has
  // no bound at 180.
  type.Field("fieldOfView", &Camera::fieldOfView, NumberRange::Inside(0, 180));
  type.Field("nearClipPlane", &Camera::nearClipPlane, NumberRange::Positive());
  type.Field("farClipPlane", &Camera::farClipPlane, NumberRange::Positive());
  type.Field("orthographic", &Camera::orthographic);
  type.Field("orthographicSize", &Camera::orthographicSize, NumberRange::Positive());
  type.Field("clearFlags", &Camera::clearFlags);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("depth", &Camera::depth);
  type.Field("cullingMask", &Camera::cullingMask);
  type.Field("isMain", &Camera::isMain);
  type.Field("rect", &Camera::rect);
}

ENGINE_REFLECT(DirectionalLight) {
  type.Field("color", &DirectionalLight::color);
  type.Field("intensity", &DirectionalLight::intensity, NumberRange::NonNegative());
  type.Field("castShadows", &DirectionalLight::castShadows);
}

ENGINE_REFLECT(Renderer) {
  type.Field("material", &Renderer::material);
  type.Field("visible", &Renderer::visible);
  type.Field("castShadows", &Renderer::castShadows);
  type.Field("receiveShadows", &Renderer::receiveShadows);
}

ENGINE_REFLECT(MeshView) {
  // Brings in the fields listed for Renderer, so material, visible and the shadow flags are
  // described once for both MeshView and Trail.
  type.Base<Renderer>();
  type.Field("mesh", &MeshView::mesh);
}

ENGINE_REFLECT(Trail) {
  type.Base<Renderer>();
  type.Field("time", &Trail::time, NumberRange::NonNegative());
  type.Field("minVertexDistance", &Trail::minVertexDistance, NumberRange::NonNegative());
  type.Field("widthCurve", &Trail::widthCurve);
  type.Field("widthMultiplier", &Trail::widthMultiplier);
  type.Field("colorGradient", &Trail::colorGradient);
  type.Field("emitting", &Trail::emitting);
  type.Field("autodestruct", &Trail::autodestruct);
}

// Only the settings modules are listed. Live particles, cycle time and the playing state stay out,
// so a written system carries its setup and not its progress.
ENGINE_REFLECT(ParticleEmitter) {
  type.Field("main", &ParticleEmitter::main);
  type.Field("emission", &ParticleEmitter::emission);
  type.Field("shape", &ParticleEmitter::shape);
  type.Field("colorByAge", &ParticleEmitter::colorByAge);
  type.Field("sizeByAge", &ParticleEmitter::sizeByAge);
  type.Field("renderer", &ParticleEmitter::renderer);
}

// The returned descriptions are dropped; the calls are made for their effect. Records that only
// serve as parts, such as ParticleBasics, and the Renderer base are not asked for by name, so a
// new render component needs its own line here.
void RegisterRenderContent() {
  DescriptionOf<Material>();
  DescriptionOf<Camera>();
  DescriptionOf<DirectionalLight>();
  DescriptionOf<MeshView>();
  DescriptionOf<Trail>();
  DescriptionOf<ParticleEmitter>();
}

}  // namespace Engine
