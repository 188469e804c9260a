#pragma once
// SequenceMaker: records a tutorial flip-book from a camera. StartCapture takes a picture of the
// camera at once and then one every waitTimer seconds; StopCapture ends it and hands back the
// pictures, without the first one (taken the instant the capture started, before the scene had
// moved). SaveSequence writes them as numbered PNG files whose name order is the capture order,
// so the folder plays back as is through SequencePlayer.
//
// Headless (no GL renderer) every picture is black, at the screen's size.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Picture.h"

namespace Corvane::SequenceMaker {

class SequenceMaker : public Engine::Component {
  ENGINE_REFLECTED(SequenceMaker);

 public:
  // Starts a new capture (forgetting the previous pictures), one picture every waitTimer seconds
  // of game time. The component must be active.
  void StartCapture(float waitTimer, Engine::Camera* renderCamera);
  // Ends the capture and returns its pictures in capture order, less the first.
  // Engine::InvalidOperationError when no capture has been started.
  std::vector<Engine::Picture> StopCapture();

  // One picture of what the camera sees, at the screen's size in pixels.
  static Engine::Picture RenderToTexture(Engine::Camera& renderCamera);

  // Writes the pictures into `folder` (made if missing) as <prefix>01.png, <prefix>02.png, ...,
  // the number zero-padded to at least two digits and to as many as the count needs, so that
  // name order is capture order. Returns the files written, in order.
  // Engine::InvalidOperationError when a file cannot be written.
  static std::vector<std::filesystem::path> SaveSequence(const std::vector<Engine::Picture>& pictures,
                                                         const std::filesystem::path& folder,
                                                         const std::string& prefix = "Frame");
  // The name of the index-th frame (from 0) of a sequence of `count`: FrameName(2, 12) is "Frame03".
  static std::string FrameName(int index, int count, const std::string& prefix = "Frame");

  // The pictures of the current or last capture, the first one included.
  const std::vector<Engine::Picture>& Textures() const { return textures_; }
  bool IsCapturing() const { return !capture_.IsNone(); }

 private:
  Engine::Routine CaptureSequence(float waitTimer, Engine::Ref<Engine::Camera> renderCamera);

  std::vector<Engine::Picture> textures_;
  bool captureStarted_ = false;
  Engine::RoutineHandle capture_;
};

}  // namespace Corvane::SequenceMaker
