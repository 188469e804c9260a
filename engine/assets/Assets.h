#pragma once
// Assets: loading content by path relative to the assets directory, with a cache.
//
//   auto config = Assets::Load<GameConfig>("Configs/Game");        // a config record
//   auto chunk  = Assets::Load<Template>("Chunks/Level1_Chapter2");  // a template
//
// The ".json" extension may be left out. The same path gives the same object for as long as it
// stays cached; Release forgets one path, UnloadUnused forgets every asset nobody else holds.
// Objects are shared read-only: holders keep theirs after a release, and the next load reads
// the file again.
//
// A load is all or nothing: when an asset, or anything it references, fails, the load throws a
// ContentError and nothing it loaded is cached. Everything runs on the main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Reflected.h"
#include "engine/assets/TypeBuilder.h"

namespace Engine {

class Template;

class Assets {
 public:
  // The assets directory: CORVANE_DEFAULT_ASSETS_DIR until set (tests, --validate). Setting it
  // empties the cache.
  static void SetRootDirectory(const std::filesystem::path& directory);
  static const std::filesystem::path& RootDirectory();

  // A Template, a config record (a described type, or a described base of the record the file
  // names), or a type with a registered loader. Throws ContentError.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path) {
    if constexpr (Reflected<T>) DescriptionOf<T>();  // so the record's kinds can be told apart
    return std::static_pointer_cast<const T>(LoadErased(typeid(T), path));
  }
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);

  // Whether a file of T's kind answers the path inside the assets directory, without building
  // it: a cached asset answers from memory; a JSON file is of T's kind when its "$type" names T
  // or a kind of T (a file that does not parse counts as there: loading it says why). Throws
  // ContentError for a path that breaks the path rules or leads outside the assets directory.
  template <class T>
  static bool Exists(std::string_view path) {
    return ExistsErased(typeid(T), path);
  }
  static bool ExistsErased(std::type_index type, std::string_view path);

  // Whether the path (with or without extension) is in the cache.
  static bool IsLoaded(std::string_view path);
  static int LoadedCount();
  // Forgets the cached asset(s) at the path; returns whether there was one.
  static bool Release(std::string_view path);
  // Forgets every cached asset that nothing outside the cache holds (repeatedly, so an asset
  // held only by another released one goes too); returns how many went.
  static int UnloadUnused();
  static void Clear();

  // The asset paths in a folder ("Tutorial/Frames" -> "Tutorial/Frames/Frame01", ...), without
  // extensions, in name order; with `recursive`, those of its subfolders too. A missing folder
  // lists nothing.
  static std::vector<std::string> List(std::string_view folder, bool recursive = false);

  // Another module teaches the loader a file type: Load<T>("Tutorial/Frames/Frame01") then looks
  // for these extensions (".png") and hands the file to `load`.
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions,
                             std::function<std::shared_ptr<const T>(const std::filesystem::path& file)> load) {
    RegisterLoaderErased(typeid(T), std::move(extensions),
                         [load = std::move(load)](const std::filesystem::path& file) -> std::shared_ptr<const void> {
                           return load(file);
                         });
  }

  template <class T>
  static void UnregisterLoader() {
    UnregisterLoaderErased(typeid(T));
  }

  // Whether a registered loader takes files with this extension (".png"), and for which type.
  static bool HasLoaderFor(const std::string& extension, std::type_index* type);

  // True while the content validation runs (AssetValidator), for components that only report
  // under --validate.
  static bool IsValidating();

  // The asset of C++ type `type` at `path`, as a pointer to exactly that type.
  static std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);

 private:
  friend class AssetValidator;
  static void RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions,
                                   std::function<std::shared_ptr<const void>(const std::filesystem::path&)> load);
  static void UnregisterLoaderErased(std::type_index type);
  static void SetValidating(bool validating);
};

}  // namespace Engine
