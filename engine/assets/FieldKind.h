#pragma once
// What kind of value a described field holds: the loader and the developer panel pick their
// encoding and their editor by it.

namespace Engine {

enum class FieldKind {
  Bool,
  Integer,
  Float,
  String,
  Enum,
  LayerNumber,        // an int field with a LayerNumberAttribute
  LayerSet,
  Vec2,
  Vec3,
  Quat,               // written as Euler degrees
  Rgba,
  Box3,
  Curve,
  List,               // std::vector<T> or std::array<T, N>
  Record,             // a described plain record held by value
  PolymorphicRecord,  // std::shared_ptr<Base> of a described record; the JSON names the type
  NodeRef,            // Ref<SceneNode>
  ComponentRef,       // Ref<T> for a component type T
  AssetRef,           // AssetRef<T> or TemplateRef<T>: another asset, by path
  Custom,             // a FieldTraits specialisation from another module
};

constexpr const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "Bool";
    case FieldKind::Integer: return "Integer";
    case FieldKind::Float: return "Float";
    case FieldKind::String: return "String";
    case FieldKind::Enum: return "Enum";
    case FieldKind::LayerNumber: return "LayerNumber";
    case FieldKind::LayerSet: return "LayerSet";
    case FieldKind::Vec2: return "Vec2";
    case FieldKind::Vec3: return "Vec3";
    case FieldKind::Quat: return "Quat";
    case FieldKind::Rgba: return "Rgba";
    case FieldKind::Box3: return "Box3";
    case FieldKind::Curve: return "Curve";
    case FieldKind::List: return "List";
    case FieldKind::Record: return "Record";
    case FieldKind::PolymorphicRecord: return "PolymorphicRecord";
    case FieldKind::NodeRef: return "NodeRef";
    case FieldKind::ComponentRef: return "ComponentRef";
    case FieldKind::AssetRef: return "AssetRef";
    case FieldKind::Custom: return "Custom";
  }
  return "?";
}

}  // namespace Engine
