#pragma once
// Saves a preferences store at the end of every frame in which it changed, so a crash or a
// killed app never costs the player more than the frame it happened in. The app adds it to the
// world after opening the global store: world.AddSystem<PrefsAutoSaver>(PrefsStore::Global()).
#include "engine/core/World.h"

namespace Engine {

class PrefsStore;

class PrefsAutoSaver : public WorldSystem {
 public:
  explicit PrefsAutoSaver(PrefsStore& store) : store_(store) {}
  void OnFrameEnd() override;

 private:
  PrefsStore& store_;
};

}  // namespace Engine
