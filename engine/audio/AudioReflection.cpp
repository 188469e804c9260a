#include "engine/audio/AudioReflection.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundListener.h"

namespace Engine {

void RegisterAudioContent() {
  static const bool registered = [] {
    DescriptionOf<SoundListener>();
    Assets::RegisterLoader<SoundClip>({".wav", ".ogg"}, [](const std::filesystem::path& file) {
      return std::make_shared<const SoundClip>(SoundClip::FromFile(file));
    });
    return true;
  }();
  (void)registered;
}

namespace {
// At start-up, so the content check knows clips before any sound system exists.
const bool registeredAtStartUp = (RegisterAudioContent(), true);
}  // namespace

}  // namespace Engine
