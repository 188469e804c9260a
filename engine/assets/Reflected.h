#pragma once
// Reflected<T>: T carries ENGINE_REFLECTED(T) in its body, so it has a description the loader
// can find (registered statically from its .cpp, or on first use as a field type).
#include <concepts>

namespace Engine {

template <class T>
class TypeBuilder;
class TypeDescription;

// The hook ENGINE_REFLECTED declares is a hidden friend taking TypeBuilder<T>&, found by
// argument-dependent lookup; a derived class that forgot the macro does not match (a
// TypeBuilder<Derived> is no TypeBuilder<Base>).
template <class T>
concept Reflected = requires(TypeBuilder<T>& builder) { EngineDescribe(builder); };

// The description of T: the registered one, or one made now from T's describing function.
template <Reflected T>
const TypeDescription& DescriptionOf();

}  // namespace Engine
