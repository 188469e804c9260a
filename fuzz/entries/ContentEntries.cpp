// Content: templates, config records and chunk assets, written into the scratch copy of the
// assets folder and loaded through the asset cache as the game loads them.
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzWorkspace.h"
#include "game/chunks/Chunk.h"
#include "game/chunks/ChunkAssetData.h"
#include "game/config/GameConfig.h"

namespace Corvane::Fuzzing {

namespace {

constexpr float FRAME = 1.0f / 120.0f;

// A refusal is the loader coping; with CORVANE_FUZZ_LOG=1 it shows what it said.
void Refused(const Engine::ContentError& e) { Engine::Log::Info(std::string("Refused: ") + e.what()); }

// Writes the input as the content file `path` (".json" added) of the scratch assets and makes
// the cache forget what it held there; forgets it again when done.
class ContentFile {
 public:
  ContentFile(std::string path, std::string_view input) : path_(std::move(path)) {
    FuzzWorkspace& workspace = FuzzWorkspace::Get();
    std::filesystem::path file = workspace.Assets() / (path_ + ".json");
    std::filesystem::create_directories(file.parent_path());
    Engine::Assets::Release(path_);
    FuzzWorkspace::WriteFile(file, input);
  }
  ~ContentFile() { Engine::Assets::Release(path_); }
  ContentFile(const ContentFile&) = delete;
  ContentFile& operator=(const ContentFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The record type the file names in "$type" when it is one a file can hold; else the game's
// main config (the loader then says what is wrong with the file).
std::type_index RecordTypeNamedIn(std::string_view input) {
  Engine::Json json = Engine::Json::parse(input, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (json.is_object()) {
    auto it = json.find("$type");
    if (it != json.end() && it->is_string()) {
      const Engine::TypeDescription* type = Engine::TypeRegistry::Find(it->get_ref<const std::string&>());
      if (type != nullptr && !type->IsComponent() && !type->IsAbstract()) return type->CppType();
    }
  }
  Engine::DescriptionOf<Configuration::GameConfig>();
  return typeid(Configuration::GameConfig);
}

}  // namespace

void LoadTemplate(std::string_view input) {
  ContentFile file("Fuzz/Template", input);
  std::shared_ptr<const Engine::Template> loaded;
  try {
    loaded = Engine::Assets::Load<Engine::Template>(file.Path());
  } catch (const Engine::ContentError& e) {
    Refused(e);  // with the file and the JSON path named
    return;
  }
  // What loaded builds: in a world like the game's, with its first frame.
  Engine::World world;
  world.AddSystem<Engine::UiSystem>(world);
  loaded->InstantiateIn(world);
  world.Step(FRAME);
}

void LoadConfigRecord(std::string_view input) {
  ContentFile file("Fuzz/Record", input);
  try {
    Engine::Assets::LoadErased(RecordTypeNamedIn(input), file.Path());
  } catch (const Engine::ContentError& e) {
    Refused(e);
  }
}

void LoadChunk(std::string_view input) {
  // The stream loads "Chunks/<id>" and instantiates the chunk under the chunk root.
  ContentFile file("Chunks/FuzzInput", input);
  std::shared_ptr<const ChunksSystem::ChunkAssetData> asset;
  try {
    asset = Engine::Assets::Load<ChunksSystem::ChunkAssetData>(file.Path());
  } catch (const Engine::ContentError& e) {
    Refused(e);
    return;
  }
  if (!asset->Chunk()) return;  // the stream reports an asset without a chunk
  Engine::World world;
  Engine::SceneNode* root = world.CreateNode("ChunksRoot");
  Engine::SceneNode* node = asset->Chunk()->InstantiateIn(world, root);
  if (node->GetComponent<ChunksSystem::Chunk>() == nullptr) throw FuzzFault("a chunk asset loaded without a Chunk at its root");
  world.Step(FRAME);
}

}  // namespace Corvane::Fuzzing
