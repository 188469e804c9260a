#pragma once
// How content names the tween module: PathTweenComponent with its way points and playback
// settings; Ease and RepeatMode by name ("OutQuad", "BackAndForth").
//
// The descriptions register at start-up from TweenReflection.cpp. TweenManager's constructor
// calls RegisterTweenContent, which keeps that object file in every program that plays tweens
// even though templates only name the component by string.
#include "engine/assets/TypeBuilder.h"
#include "engine/tween/PathTweenComponent.h"

namespace Engine {

// Makes sure the tween module's types are described; cheap and safe to call again.
void RegisterTweenContent();

// PathTweenComponent's fields are public, so it is described from outside the class.
void EngineDescribe(TypeBuilder<PathTweenComponent>& type);

}  // namespace Engine
