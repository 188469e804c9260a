/*
 * Plays a folder of pictures as a looping flip-book. When the component starts, one routine
 * collects the folder's sprites and then steps through that fixed list, so pictures added later
 * are not picked up.
 */
#include "game/ui/widgets/SequencePlayer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

namespace Corvane::SequenceMaker {

ENGINE_REFLECT_ENUM(GameAssetSourceFolder, {GameAssetSourceFolder::BuiltInAssets, "BuiltInAssets"});

ENGINE_REFLECT(SequencePlayer) {
  type.Field("sourceFolder", &SequencePlayer::sourceFolder_);
  type.Field("tutorialFolderName", &SequencePlayer::tutorialFolderName_, Engine::AssetPathAttribute());
  // Play divides by this value, so it must not be 0.
  type.Field("fps", &SequencePlayer::fps_, Engine::NumberRange::Between(1, 240));
  type.Field("targetImage", &SequencePlayer::targetImage_);
}

namespace {

// The file types the renderer can show as a sprite; anything else in the folder (notes, configs)
// is not a frame.
constexpr std::array<std::string_view, 5> PICTURE_EXTENSIONS{".png", ".jpg", ".jpeg", ".tga", ".bmp"};

bool IsPicture(const std::filesystem::path& root, const std::string& assetPath) {
  std::error_code ec;
  return std::any_of(PICTURE_EXTENSIONS.begin(), PICTURE_EXTENSIONS.end(), [&](std::string_view ext) {
    // The listed path is tried with each extension in turn. The error code overload makes a failed
    // lookup count as no picture instead of throwing.
    return std::filesystem::is_regular_file(root / (assetPath + std::string(ext)), ec);
  });
}

}  // namespace

std::vector<Engine::Sprite> SequencePlayer::GetSprites() const {
  if (sourceFolder_ != GameAssetSourceFolder::BuiltInAssets)
    throw Engine::ArgumentOutOfRangeError("sourceFolder", "Unknown source folder of the frame pictures.");
  const std::filesystem::path& root = Engine::Assets::RootDirectory();
  std::vector<Engine::Sprite> sprites;
  for (std::string& path : Engine::Assets::List(tutorialFolderName_))
    if (IsPicture(root, path)) sprites.emplace_back(std::move(path));
  return sprites;
}

void SequencePlayer::OnStart() { StartRoutine(Play()); }

Engine::Routine SequencePlayer::Play() {
  const std::vector<Engine::Sprite> sprites = GetSprites();
  if (sprites.empty()) {
    // Returning here also keeps the loop below from indexing an empty list.
    GetWorld()->Destroy(Node());
    co_return;
  }
  // At 12 fps each picture stays for 1/12 s, about 0.083 s.
  const double frameSeconds = 1.0 / static_cast<double>(fps_);
  size_t counter = 0;
  for (;;) {
    // With three sprites the counter shows 0, 1, 2, then reaches 3 and wraps to 0.
    if (counter >= sprites.size()) counter = 0;
    // The target is looked up again for each picture; while there is none, the counter still
    // advances.
    if (Engine::Image* image = targetImage_.Get()) image->SetSprite(sprites[counter]);
    ++counter;
    co_await Engine::WaitUnscaledSeconds{frameSeconds};  // the interface's clock
  }
}

}  // namespace Corvane::SequenceMaker
