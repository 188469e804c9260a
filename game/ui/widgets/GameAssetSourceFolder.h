#pragma once
// Where a tutorial flip-book's pictures come from.
namespace Corvane::SequenceMaker {

enum class GameAssetSourceFolder {
  // The pictures shipped in the application's assets directory, loadable by path.
  BuiltInAssets = 0,
};

}  // namespace Corvane::SequenceMaker
