#pragma once
// SequencePlayer: the tutorial's hint animation, a flip-book. Every picture in a folder of the
// built-in assets becomes a frame, in the loader's (name) order, and the frames are shown on
// targetImage in a loop at fps frames a second, from the player's first frame on. A folder with
// no pictures removes the player's node: the hint simply is not there.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ui/widgets/GameAssetSourceFolder.h"

namespace Corvane::SequenceMaker {

class SequencePlayer : public Engine::Component {
  ENGINE_REFLECTED(SequencePlayer);

 public:
  void OnStart() override;

  // The frames of the folder, one sprite per picture file (".png", ".jpg", ...), in name order.
  // Engine::ArgumentOutOfRangeError for an unknown source folder.
  std::vector<Engine::Sprite> GetSprites() const;

  GameAssetSourceFolder SourceFolder() const { return sourceFolder_; }
  void SetSourceFolder(GameAssetSourceFolder folder) { sourceFolder_ = folder; }
  const std::string& TutorialFolderName() const { return tutorialFolderName_; }
  void SetTutorialFolderName(std::string name) { tutorialFolderName_ = std::move(name); }
  int Fps() const { return fps_; }
  void SetFps(int fps) { fps_ = fps; }
  Engine::Image* TargetImage() const { return targetImage_.Get(); }
  void SetTargetImage(Engine::Image* image) { targetImage_ = image; }

 private:
  Engine::Routine Play();

  GameAssetSourceFolder sourceFolder_ = GameAssetSourceFolder::BuiltInAssets;
  std::string tutorialFolderName_;
  int fps_ = 12;
  Engine::Ref<Engine::Image> targetImage_;
};

}  // namespace Corvane::SequenceMaker
