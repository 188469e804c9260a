/*
 * Captures pictures from a camera at a fixed interval and writes them out as numbered PNG files.
 * StartCapture launches a routine that fills textures_, StopCapture ends it and returns the
 * pictures, and SaveSequence can then store them. A capture has to be started before it can be
 * stopped.
 */
#include "game/ui/widgets/SequenceMaker.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/render/gl/RenderCapture.h"

namespace Corvane::SequenceMaker {

// Nothing of the capture is content: the maker is driven from code (a developer tool).
ENGINE_REFLECT(SequenceMaker) {}

void SequenceMaker::StartCapture(float waitTimer, Engine::Camera* renderCamera) {
  if (renderCamera == nullptr) throw Engine::ArgumentError("A capture needs a camera.");
  // A capture still running is dropped, so two routines never fill textures_ together.
  StopAllRoutines();
  capture_ = {};
  captureStarted_ = true;
  capture_ = StartRoutine(CaptureSequence(waitTimer, Engine::Ref<Engine::Camera>(renderCamera)));
}

std::vector<Engine::Picture> SequenceMaker::StopCapture() {
  StopAllRoutines();
  capture_ = {};
  if (!captureStarted_ || textures_.empty()) throw Engine::InvalidOperationError("No capture has been started.");
  // A second stop without a new start throws, even if textures_ still holds pictures.
  captureStarted_ = false;
  // The first picture is left out: after four captures three are returned, after one none.
  textures_.erase(textures_.begin());
  return textures_;
}

Engine::Routine SequenceMaker::CaptureSequence(float waitTimer, Engine::Ref<Engine::Camera> renderCamera) {
  textures_ = {};
  for (;;) {
    // The camera may go while the capture runs; the capture then simply has no more pictures.
    Engine::Camera* camera = renderCamera.Get();
    if (camera == nullptr) co_return;
    textures_.push_back(RenderToTexture(*camera));
    co_await Engine::WaitSeconds{waitTimer};
  }
}

Engine::Picture SequenceMaker::RenderToTexture(Engine::Camera& renderCamera) {
  return Engine::RenderCapture::RenderToPicture(renderCamera);
}

std::string SequenceMaker::FrameName(int index, int count, const std::string& prefix) {
  const std::string number = std::to_string(index + 1);
  // Numbers are padded to the width of the count, at least two digits, so names sort in order:
  // index 4 gives 05 of 20 pictures and 005 of 120.
  const size_t width = std::max<size_t>(2, std::to_string(std::max(count, 1)).size());
  return prefix + std::string(width > number.size() ? width - number.size() : 0, '0') + number;
}

std::vector<std::filesystem::path> SequenceMaker::SaveSequence(const std::vector<Engine::Picture>& pictures,
                                                               const std::filesystem::path& folder,
                                                               const std::string& prefix) {
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(folder, ec);
  if (ec) throw Engine::InvalidOperationError("Cannot make the folder '" + folder.string() + "': " + ec.message());
  std::vector<std::filesystem::path> files;
  const int count = static_cast<int>(pictures.size());
  for (int i = 0; i < count; ++i) {
    std::filesystem::path file = folder / (FrameName(i, count, prefix) + ".png");
    pictures[static_cast<size_t>(i)].WritePng(file);
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace Corvane::SequenceMaker
