/*
 * Connects the mixer to SDL's audio: Open starts the subsystem, opens a device whose callback
 * pulls stereo float from the mixer, and unpauses it last. The callback holds a bare pointer to
 * the mixer, so the mixer must outlive the device object.
 */
#include "engine/audio/SoundDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"

namespace Engine {

namespace {

void FillBuffer(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<AudioMixer*>(user);
  // A frame is two floats, 8 bytes, so a 4096-byte buffer asks the mixer for 512 frames.
  mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::Open(AudioMixer& mixer, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("SDL audio could not start: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.OutputRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms at 44.1 kHz
  want.callback = FillBuffer;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // The last argument allows no change to the format, so FillBuffer can rely on stereo float.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    why = std::string("no sound output could be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SoundDevice> device(new SoundDevice());
  device->device_ = id;
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver != nullptr ? driver : "";
  device->bufferFrames_ = have.samples;
  SDL_PauseAudioDevice(id, 0);
  return device;
}

SoundDevice::~SoundDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Engine
