#pragma once
// SoundDevice: the system's sound output, through SDL's audio (on the desktop the sound server
// or ALSA, in a browser its audio). SDL's thread calls the mixer for each buffer it needs; the
// mixer is the only thing that thread touches. SDL_AUDIODRIVER picks the driver ("dummy" and
// "disk" serve machines without a sound card).
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioMixer;

class SoundDevice {
 public:
  // Opens the default output at the mixer's rate, in stereo float (SDL converts if the hardware
  // wants otherwise) and starts it; nullptr with the reason in `why` when there is none.
  static std::unique_ptr<SoundDevice> Open(AudioMixer& mixer, std::string& why);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  const std::string& DriverName() const { return driver_; }
  // Frames of one device buffer.
  int BufferFrames() const { return bufferFrames_; }

 private:
  SoundDevice() = default;
  uint32_t device_ = 0;
  std::string driver_;
  int bufferFrames_ = 0;
};

}  // namespace Engine
