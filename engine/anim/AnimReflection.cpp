#include "engine/anim/AnimReflection.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Errors.h"
#include "engine/core/JsonNesting.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Where each loaded controller came from, so a controller field can be written back as its path.
// Entries of controllers that have gone are replaced when their address comes round again.
std::unordered_map<const AnimationGraph*, std::pair<std::weak_ptr<const AnimationGraph>, std::string>>& ControllerPaths() {
  static std::unordered_map<const AnimationGraph*, std::pair<std::weak_ptr<const AnimationGraph>, std::string>> paths;
  return paths;
}

void RememberPath(const std::shared_ptr<const AnimationGraph>& controller, std::string path) {
  auto& paths = ControllerPaths();
  if (paths.size() > 64) std::erase_if(paths, [](const auto& entry) { return entry.second.first.expired(); });
  paths[controller.get()] = {controller, std::move(path)};
}

// The file relative to the assets directory, as errors name it ("Animations/Door.json").
std::string KeyOf(const fs::path& file) { return file.lexically_relative(Assets::RootDirectory()).generic_string(); }

// Reads an animation file and checks its "$type"; returns the document without it, which is what
// the FromJson readers take.
Json ReadAnimationFile(const fs::path& file, const std::string& key, std::string_view typeName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MissingAssetError(key, "the file cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  Json json;
  try {
    json = Json::parse(text.str(), JsonNesting::Guard<Json>(), false, true);
  } catch (const JsonNestingError& e) {
    throw ContentError(key, {}, std::string("invalid JSON: ") + e.what());
  }
  if (json.is_discarded()) throw ContentError(key, {}, "invalid JSON");
  ReadContext context(key);
  if (!json.is_object()) context.FailExpected("an object with a \"$type\"", json);
  auto typeIt = json.find("$type");
  if (typeIt == json.end() || *typeIt != typeName) {
    auto scope = context.Key("$type");
    context.Fail("expected \"" + std::string(typeName) + "\"");
  }
  json.erase(typeIt);
  return json;
}

// The animation readers word their errors "<source>: <json path>: <what>"; content errors keep
// the three apart.
template <class F>
auto AsContentError(const std::string& key, F&& read) {
  try {
    return read();
  } catch (const ArgumentError& e) {
    std::string_view message = e.what();
    std::string prefix = key + ": ";
    if (message.starts_with(prefix)) {
      message.remove_prefix(prefix.size());
      if (size_t colon = message.find(": "); colon != std::string_view::npos) {
        std::string path(message.substr(0, colon));
        throw ContentError(key, path == "/" ? std::string() : path, std::string(message.substr(colon + 2)));
      }
    }
    throw ContentError(key, {}, e.what());
  }
}

std::shared_ptr<const AnimationClip> LoadClipFile(const fs::path& file) {
  std::string key = KeyOf(file);
  Json json = ReadAnimationFile(file, key, "AnimationClip");
  // A clip named by its file: "Animations/Door/Open.json" is "Open" unless it says otherwise.
  std::string name = fs::path(key).stem().string();
  return AsContentError(key, [&] {
    auto clip = AnimationClip::FromJson(json, key);
    if (!json.contains("name")) std::const_pointer_cast<AnimationClip>(clip)->SetName(name);
    return clip;
  });
}

std::shared_ptr<const AnimationGraph> LoadControllerFile(const fs::path& file) {
  std::string key = KeyOf(file);
  Json json = ReadAnimationFile(file, key, "AnimationGraph");
  // Clips kept in their own files, by asset path. A missing one is reported where the state
  // names it.
  auto resolveClip = [](std::string_view clipPath) -> std::shared_ptr<const AnimationClip> {
    try {
      return Assets::Load<AnimationClip>(clipPath);
    } catch (const MissingAssetError& e) {
      throw ArgumentError(e.Detail());
    }
  };
  auto controller = AsContentError(key, [&] { return AnimationGraph::FromJson(json, key, resolveClip); });
  RememberPath(controller, AssetPath::Stem(key));
  return controller;
}

}  // namespace

ENGINE_REFLECT_ENUM(AnimatorUpdateMode, {AnimatorUpdateMode::GameTime, "GameTime"},
                    {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});

ENGINE_REFLECT(AnimationGraph) {}
ENGINE_REFLECT(AnimationClip) {}

// The controller lands in its field as it is read; Animator::OnCheckContent takes it up.
ENGINE_REFLECT(Animator) {
  type.Field("controller", &Animator::controller_);
  type.Field("speed", &Animator::speed_);
  type.Field("applyRootMotion", &Animator::applyRootMotion_);
  type.Field("updateMode", &Animator::updateMode_);
}

std::string AssetPathOf(const AnimationGraph& controller) {
  auto& paths = ControllerPaths();
  auto it = paths.find(&controller);
  if (it == paths.end() || it->second.first.lock().get() != &controller) return {};
  return it->second.second;
}

void RegisterAnimContent() {
  DescriptionOf<Animator>();
  Assets::RegisterLoader<AnimationGraph>({".json"}, LoadControllerFile);
  Assets::RegisterLoader<AnimationClip>({".json"}, LoadClipFile);
}

namespace {
// At start-up, so controllers load before the first animator exists (the content validation).
const bool registeredAtStartUp = (RegisterAnimContent(), true);
}  // namespace

}  // namespace Engine
