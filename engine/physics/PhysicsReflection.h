#pragma once
// How content names the physics components: BoxShape, SphereShape, CapsuleShape (all
// with isTrigger and center) and Body, with CapsuleDirection by name.
//
// The descriptions register at start-up from PhysicsReflection.cpp. PhysicsWorld's constructor
// calls RegisterPhysicsContent, which keeps that object file in every program that uses physics
// even though templates only name the components by string.
namespace Engine {

// Makes sure the physics components are described; cheap and safe to call again.
void RegisterPhysicsContent();

}  // namespace Engine
