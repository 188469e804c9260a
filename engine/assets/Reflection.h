#pragma once
// Describing a component or record for content, once per class:
//
//   // Mover.h
//   class Mover : public Engine::Component {
//     ENGINE_REFLECTED(Mover);          // anywhere in the body; grants the describer access
//    private:
//     float speed_ = 1.0f;
//     Engine::Ref<Engine::SceneNode> target_;
//   };
//
//   // Mover.cpp, inside Mover's namespace
//   ENGINE_REFLECT(Mover) {             // registers "Mover" and describes it
//     type.Base<MoverBase>();           // when the base is described too
//     type.Field("speed", &Mover::speed_);
//     type.Field("target", &Mover::target_);
//   }
//
// A class template describes itself inline, `ENGINE_REFLECTED(Setting<T>) { type.Field(...); }`,
// and each instantiation that content names is registered with ENGINE_REGISTER_TYPE. A type that
// is only ever reached as a field (a record held by value or as a base) is described on first
// use; the ones content names by "type" or "$type" must be registered.
//
// Registrations run at static initialisation. A static library drops object files nothing
// refers to, so a library whose classes are only named by content links whole (WHOLE_ARCHIVE).
//
// Enums: ENGINE_REFLECT_ENUM(ChunkType, {ChunkType::None, "None"}, {ChunkType::Chapter, "Chapter"});
#include "engine/assets/AssetPathAttribute.h"
#include "engine/assets/HeaderAttribute.h"
#include "engine/assets/LayerNumberAttribute.h"
#include "engine/assets/NumberRange.h"
#include "engine/assets/PropertyAttribute.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeRegistry.h"

#define ENGINE_REFLECTION_CONCAT_(a, b) a##b
#define ENGINE_REFLECTION_CONCAT(a, b) ENGINE_REFLECTION_CONCAT_(a, b)
#define ENGINE_REFLECTION_UNIQUE(prefix) ENGINE_REFLECTION_CONCAT(prefix, __COUNTER__)

// In the class body: the describing function, a friend found through TypeBuilder<T>.
#define ENGINE_REFLECTED(...) friend void EngineDescribe([[maybe_unused]] ::Engine::TypeBuilder<__VA_ARGS__>& type)

// In the class's .cpp, in its namespace, followed by the describing function's body.
#define ENGINE_REFLECT_NAMED(T, name)                                                      \
  static const ::Engine::TypeRegistrar<T> ENGINE_REFLECTION_UNIQUE(engineTypeRegistrar_){name}; \
  void EngineDescribe([[maybe_unused]] ::Engine::TypeBuilder<T>& type)
#define ENGINE_REFLECT(T) ENGINE_REFLECT_NAMED(T, ::Engine::TypeRegistry::ShortName(#T))

// Registration only, for a type described inline (class templates, classes in headers).
#define ENGINE_REGISTER_TYPE_NAMED(name, ...) \
  static const ::Engine::TypeRegistrar<__VA_ARGS__> ENGINE_REFLECTION_UNIQUE(engineTypeRegistrar_) { name }
#define ENGINE_REGISTER_TYPE(...) \
  ENGINE_REGISTER_TYPE_NAMED(::Engine::TypeRegistry::ShortName(#__VA_ARGS__), __VA_ARGS__)

#define ENGINE_REFLECT_ENUM(E, ...) \
  static const ::Engine::EnumRegistrar<E> ENGINE_REFLECTION_UNIQUE(engineEnumRegistrar_)(::Engine::TypeRegistry::ShortName(#E), {__VA_ARGS__})
