/*
 * Turns asset paths into shared, immutable objects: a path is normalised, resolved to a file key,
 * looked up, and loaded if it is not there yet. Assets is the entry for callers, AssetLinker the
 * entry for content being read, and both meet in LoadFresh, which nests when one file links
 * another. All of them work on one process-wide State holding the root, the cache, the loaders and
 * the running transaction. Finished assets wait in the transaction until the outermost load
 * succeeds and moves them to the cache. An asset still being read can be found as in progress,
 * which is how cycles are noticed.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/assets/AssetLinker.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ContentValues.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TemplateParser.h"
#include "engine/assets/TypeDescription.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/JsonNesting.h"
#include "engine/core/World.h"

#ifndef CORVANE_DEFAULT_ASSETS_DIR
#define CORVANE_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::shared_ptr<const void> holder;  // the object of its exact class
  std::type_index type = typeid(void);
  const TypeDescription* record = nullptr;  // for config records
};

// How files of a registered type are read: the extensions in the order they are tried, and a
// function from the full path to the object.
struct Loader {
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<const void>(const fs::path&)> load;
};

// One load and everything it pulls in. Nothing reaches the cache before the outermost load has
// finished, so a failure anywhere leaves the cache as it was.
struct Transaction {
  // LoadFresh calls now running, one inside the other; zero means no load is in progress.
  int depth = 0;
  std::map<std::string, Entry> done;        // finished, waiting for the outermost load
  std::map<std::string, Entry> inProgress;  // started, not finished: a link here closes a cycle
  std::vector<std::string> stack;           // files in progress, outermost first
  // Run by the outermost load after its file is read and before the commit, so a check that throws
  // keeps the whole load out of the cache.
  std::vector<std::function<void()>> checks;
};

struct State {
  fs::path root = CORVANE_DEFAULT_ASSETS_DIR;
  std::map<std::string, Entry, std::less<>> cache;  // key: file relative to the root ("Chunks/A.json")
  std::unordered_map<std::type_index, Loader> loaders;
  Transaction transaction;
  bool validating = false;
};

// Built on first use, so a loader registered during static initialisation finds it ready. No lock
// guards the contents; callers on several threads must take turns.
State& S() {
  static State state;
  return state;
}

bool IsJsonType(std::type_index type) {
  return type == std::type_index(typeid(Template)) || TypeRegistry::Find(type) != nullptr;
}

std::string KindName(std::type_index type) {
  if (type == std::type_index(typeid(Template))) return "template";
  return TypeRegistry::NameOf(type);
}

std::string EntryKind(const Entry& e) {
  if (e.record != nullptr) return ContentValues::Article(e.record->Name()) + " record";
  if (e.type == std::type_index(typeid(Template))) return "a template";
  return ContentValues::Article(TypeRegistry::NameOf(e.type));
}

// A registered loader wins over the JSON route, and a type with neither throws. The reference may
// point into the loader table, so do not hold it across a registration.
const std::vector<std::string>& ExtensionsOf(std::type_index type) {
  static const std::vector<std::string> json{".json"};
  if (auto it = S().loaders.find(type); it != S().loaders.end()) return it->second.extensions;
  if (IsJsonType(type)) return json;
  throw InvalidOperationError("No asset loader knows the type " + TypeRegistry::NameOf(type));
}

// Symbolic links are resolved here because IsInside compares against a canonical root.
fs::path CanonicalRoot() {
  std::error_code ec;
  fs::path root = fs::canonical(S().root, ec);
  if (ec) throw MissingAssetError(S().root.string(), "the assets directory '" + S().root.string() + "' does not exist");
  return root;
}

std::string Normalized(std::string_view path) {
  std::string out, error;
  if (!AssetPath::Normalize(path, out, error)) throw ContentError(std::string(path), {}, error);
  return out;
}

// The files an asset path may name for a type, in the order they are looked for.
std::vector<std::string> CandidateKeys(std::type_index type, const std::string& normalized) {
  const auto& extensions = ExtensionsOf(type);
  std::vector<std::string> candidates;
  // For a template "Chunks/A.json" stays as it is, while "Chunks/A" and "Chunks/v1.2" gain
  // ".json", since ".2" is not a known extension. A type with several extensions gives one
  // candidate for each.
  if (std::find(extensions.begin(), extensions.end(), AssetPath::Extension(normalized)) != extensions.end())
    candidates.push_back(normalized);
  else
    for (const auto& e : extensions) candidates.push_back(normalized + e);
  return candidates;
}

// The file an asset path names for a type: the key of the cache.
std::string ResolveKey(std::type_index type, const std::string& normalized) {
  std::vector<std::string> candidates = CandidateKeys(type, normalized);
  fs::path root = CanonicalRoot();
  for (const auto& candidate : candidates) {
    fs::path file = S().root / candidate;
    std::error_code ec;
    // A missing candidate lets the next one be tried, but an existing one that leads outside ends
    // the search with an error. A directory of that name is passed over.
    if (!fs::exists(file, ec)) continue;
    if (!AssetPath::IsInside(root, file))
      throw ContentError(candidate, {}, "the asset path '" + normalized + "' leads outside the assets directory");
    if (!fs::is_regular_file(file, ec)) continue;
    return candidate;
  }
  std::string looked;
  for (const auto& c : candidates) looked += (looked.empty() ? "" : ", ") + c;
  throw MissingAssetError(normalized, "no asset at '" + normalized + "' (looked for " + looked + ")");
}

// The pointer leads into a map: later insertions leave it valid, but erasing the entry or ending
// the transaction does not.
const Entry* FindFinished(const std::string& key) {
  State& s = S();
  if (auto it = s.cache.find(key); it != s.cache.end()) return &it->second;
  if (auto it = s.transaction.done.find(key); it != s.transaction.done.end()) return &it->second;
  return nullptr;
}

// Templates and records are entered here once the object exists and before its content is read, so
// what is found may be half filled. Files of registered loaders are not entered.
const Entry* FindInProgress(const std::string& key) {
  auto& inProgress = S().transaction.inProgress;
  auto it = inProgress.find(key);
  return it == inProgress.end() ? nullptr : &it->second;
}

// A finished asset for the path without touching the disk: a cached path is answered from
// memory (the first candidate that is cached; the disk is only asked on a miss).
const Entry* FindFinishedFor(std::type_index type, const std::string& normalized, std::string* key) {
  for (const auto& candidate : CandidateKeys(type, normalized)) {
    if (const Entry* e = FindFinished(candidate)) {
      *key = candidate;
      return e;
    }
  }
  return nullptr;
}

// The entry's object seen as `type`; nullptr (with `why`) when it is not one.
std::shared_ptr<const void> Adjust(const Entry& e, std::type_index type, std::string& why) {
  if (e.type == type) return e.holder;
  if (e.record != nullptr) {
    // The result shares ownership with the holder but points at the base part of the record, whose
    // address may differ. Holding the base view therefore keeps the whole record alive.
    if (const TypeDescription* wanted = TypeRegistry::Find(type); wanted != nullptr && e.record->DerivesFrom(*wanted))
      return std::shared_ptr<const void>(e.holder, e.record->Upcast(e.holder.get(), *wanted));
  }
  why = "expected " + ContentValues::Article(KindName(type)) + ", found " + EntryKind(e);
  return nullptr;
}

Json ReadJsonFile(const std::string& key) {
  std::ifstream in(S().root / key, std::ios::binary);
  if (!in) throw MissingAssetError(key, "the file cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str(), JsonNesting::Guard<Json>(), true, true);
  } catch (const JsonNestingError& e) {
    throw ContentError(key, {}, std::string("invalid JSON: ") + e.what());
  } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double
    std::string what = e.what();
    if (auto bracket = what.find("] "); what.starts_with("[json.exception") && bracket != std::string::npos)
      what = what.substr(bracket + 2);
    throw ContentError(key, {}, "invalid JSON: " + what);
  }
}

void CheckBuild(const Template& target) {
  // The scratch world is made current while it lives, then the game's world is current again.
  World scratch;
  TemplateBuilder::Check(target, scratch);
}

// Parses a template (from a file or inline) into `target`, then checks it.
void ReadTemplate(Template& target, ReadContext& context) {
  TemplateParser::Parse(target, context);
  CheckBuild(target);
}

// Gives failures of the record's own check a file. A ContentError already names one and passes
// unchanged, a ContentCheckError has just a JSON path and a detail, and other exceptions are
// reported for the file as a whole.
void RunRecordValidate(const TypeDescription& type, void* self, const std::string& key) {
  try {
    type.Validate(self);
  } catch (const ContentError&) {
    throw;
  } catch (const ContentCheckError& e) {
    throw ContentError(key, e.JsonPath(), e.Detail());
  } catch (const std::exception& e) {
    throw ContentError(key, {}, "OnCheckContent of " + type.Name() + " failed: " + e.what());
  }
}

// Loads one file; what it needs loads within the same transaction.
Entry LoadFile(std::type_index type, const std::string& key, const std::string& assetPath) {
  State& s = S();
  Transaction& t = s.transaction;
  // Undoes the bookkeeping on return and on exceptions alike. Nested loads end before this one, so
  // the last name on the stack is again its own. Erasing a key that was not entered does nothing.
  struct InProgress {
    Transaction& t;
    const std::string& key;
    ~InProgress() {
      t.inProgress.erase(key);
      t.stack.pop_back();
    }
  } guard{t, key};
  t.stack.push_back(key);

  Entry entry;
  if (auto loader = s.loaders.find(type); loader != s.loaders.end()) {
    try {
      entry.holder = loader->second.load(s.root / key);
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      throw ContentError(key, {}, e.what());
    }
    // A loader may report failure by returning null as well as by throwing; both become a
    // ContentError for the file.
    if (!entry.holder) throw ContentError(key, {}, "the file could not be loaded as a " + KindName(type));
    entry.type = type;
    // From here a second link to the file within the same load finds this object instead of
    // reading the file again.
    t.done[key] = entry;
    return entry;
  }

  Json json = ReadJsonFile(key);
  ReadContext context(key);
  if (!json.is_object()) context.FailExpected("an object with a \"$type\"", json);
  auto typeIt = json.find("$type");
  if (typeIt == json.end()) context.Fail("the file has no \"$type\" (\"Template\" or the name of a record type)");
  std::string typeName;
  {
    // While the scope lives, errors are reported at the "$type" key; it ends before the rest of
    // the file is read.
    auto scope = context.Key("$type");
    typeName = ContentValues::ReadString(*typeIt, context);
  }

  if (typeName == "Template") {
    if (type != std::type_index(typeid(Template))) {
      auto scope = context.Key("$type");
      context.Fail("expected " + ContentValues::Article(KindName(type)) + ", found a template");
    }
    // The template takes over the parsed JSON, so json and typeIt must not be used below; typeName
    // is a copy.
    auto target = std::make_shared<Template>(assetPath, key, std::make_shared<const Json>(std::move(json)));
    entry.holder = target;
    entry.type = typeid(Template);
    // Must come before the content is read. If A links B and B links A, reading B finds A here;
    // without the entry, A would be loaded again without end.
    t.inProgress[key] = entry;
    ReadTemplate(*target, context);
    t.done[key] = entry;
    return entry;
  }

  const TypeDescription* record;
  {
    auto scope = context.Key("$type");
    record = TypeRegistry::Find(typeName);
    if (record == nullptr) context.Fail("unknown type '" + typeName + "'" + ContentValues::DidYouMean(typeName, TypeRegistry::Names()));
    if (record->IsComponent()) context.Fail("'" + typeName + "' is a component; components live in templates");
    if (record->IsAbstract()) context.Fail("the record type '" + typeName + "' is abstract");
    if (type == std::type_index(typeid(Template))) context.Fail("expected a template, found " + ContentValues::Article(typeName) + " record");
    // A record derived from the wanted type is accepted. The entry keeps the exact class, and
    // Adjust makes the base view for whoever asks.
    const TypeDescription* wanted = TypeRegistry::Find(type);
    if (wanted == nullptr || !record->DerivesFrom(*wanted))
      context.Fail("expected " + ContentValues::Article(KindName(type)) + ", found " + ContentValues::Article(typeName) +
                   " record");
  }
  std::shared_ptr<void> object = record->CreateRecord();
  entry.holder = object;
  entry.type = record->CppType();
  entry.record = record;
  // Entered before its fields are read for the same reason as a template: a field may lead back to
  // this file.
  t.inProgress[key] = entry;
  record->ReadFields(object.get(), json, context, true);
  // The record's own fields are complete here, but an asset linked back through a cycle may still
  // be loading; AfterLoad is there for checks that need it finished.
  RunRecordValidate(*record, object.get(), key);
  t.done[key] = entry;
  return entry;
}

// Loads a file that is neither cached nor in progress. The outermost load commits everything
// it loaded once all of it (and the checks asked for meanwhile) succeeded.
Entry LoadFresh(std::type_index type, const std::string& key, const std::string& assetPath) {
  State& s = S();
  Transaction& t = s.transaction;
  // Taken before the depth is raised, so it is true just for the call that started the
  // transaction.
  bool outermost = t.depth == 0;
  ++t.depth;
  try {
    Entry entry = LoadFile(type, key, assetPath);
    if (outermost) {
      // The depth is still above zero, so an asset loaded by a check joins this transaction and is
      // committed with the rest.
      for (size_t i = 0; i < t.checks.size(); ++i) t.checks[i]();
      for (auto& [k, e] : t.done) s.cache.insert_or_assign(k, std::move(e));
      // Resets the depth as well, so this branch needs no decrement.
      t = Transaction{};
    } else {
      --t.depth;
    }
    return entry;
  } catch (...) {
    // An inner failure just steps out one level and passes the exception on; what to do with the
    // finished files stays with the outermost call, which drops them all.
    if (outermost)
      t = Transaction{};
    else
      --t.depth;
    throw;
  }
}

// Gives "Chunks/A.json at /children/0", or the file name alone at the root of the document.
std::string WhereLinked(const ReadContext& context) {
  return context.File() + (context.JsonPath().empty() ? std::string() : " at " + context.JsonPath());
}

}  // namespace

// --- Assets ----------------------------------------------------------------------------------

void Assets::SetRootDirectory(const fs::path& directory) {
  // Keys are relative to the root, so a change halfway would mix files of two directories under
  // one set of keys. The cache is emptied below for the same reason.
  if (S().transaction.depth > 0) throw InvalidOperationError("The assets directory cannot change during a load");
  S().root = directory;
  S().cache.clear();
}

const fs::path& Assets::RootDirectory() { return S().root; }

// Looks among finished assets first, then among those in progress, and loads last. A hook that
// asks for the asset being loaded gets that same object, possibly before all its fields are read.
std::shared_ptr<const void> Assets::LoadErased(std::type_index type, std::string_view path) {
  std::string normalized = Normalized(path);
  std::string key;
  const Entry* found = FindFinishedFor(type, normalized, &key);
  if (found == nullptr) {
    key = ResolveKey(type, normalized);
    found = FindInProgress(key);  // asked for by a hook while it loads
  }
  // Declared outside the branch because found may point to it until Adjust has run.
  Entry fresh;
  if (found == nullptr) {
    // The asset path comes from the resolved key, so "Chunks/A" and "Chunks/A.json" both give an
    // asset named "Chunks/A".
    fresh = LoadFresh(type, key, AssetPath::Stem(key));
    found = &fresh;
  }
  std::string why;
  std::shared_ptr<const void> asset = Adjust(*found, type, why);
  if (!asset) throw ContentError(key, {}, why);
  return asset;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view path) { return Load<Template>(path); }

// Tells whether a load would find an asset of this kind, without loading it. A malformed path or
// one that leads outside still throws; a missing file gives false.
bool Assets::ExistsErased(std::type_index type, std::string_view path) {
  std::string normalized = Normalized(path);
  std::string key;
  if (const Entry* cached = FindFinishedFor(type, normalized, &key)) {
    std::string why;
    return Adjust(*cached, type, why) != nullptr;
  }
  try {
    key = ResolveKey(type, normalized);
  } catch (const MissingAssetError&) {
    return false;
  }
  // For these types the extension settles it; the file is not opened.
  if (S().loaders.count(type) != 0) return true;
  // A JSON asset is of T's kind when its "$type" says so; a file that does not parse is there
  // (loading it reports why).
  Json json;
  try {
    json = ReadJsonFile(key);
  } catch (const ContentError&) {
    return true;
  }
  auto typeIt = json.is_object() ? json.find("$type") : json.end();
  // A file without a usable "$type" counts as present, so that loading it can report the fault.
  if (!json.is_object() || typeIt == json.end() || !typeIt->is_string()) return true;
  const std::string& typeName = typeIt->get_ref<const std::string&>();
  if (type == std::type_index(typeid(Template))) return typeName == "Template";
  const TypeDescription* record = TypeRegistry::Find(typeName);
  const TypeDescription* wanted = TypeRegistry::Find(type);
  return record != nullptr && wanted != nullptr && record->DerivesFrom(*wanted);
}

namespace {
// Cache keys that a path (with or without extension) stands for.
std::vector<std::string> KeysFor(std::string_view path) {
  // One path can stand for several keys: "Textures/Hero" matches both "Textures/Hero.png" and
  // "Textures/Hero.json". Only the cache is searched, so assets of a load still running are not
  // found.
  std::string normalized = Normalized(path);
  std::vector<std::string> keys;
  for (const auto& [key, entry] : S().cache)
    if (key == normalized || AssetPath::Stem(key) == normalized) keys.push_back(key);
  return keys;
}
}  // namespace

bool Assets::IsLoaded(std::string_view path) { return !KeysFor(path).empty(); }

int Assets::LoadedCount() { return static_cast<int>(S().cache.size()); }

// Gives up the cache's own reference. Objects held elsewhere live on, and the next load of the
// path makes a second, separate object.
bool Assets::Release(std::string_view path) {
  auto keys = KeysFor(path);
  for (const auto& key : keys) S().cache.erase(key);
  return !keys.empty();
}

int Assets::UnloadUnused() {
  int dropped = 0;
  // Dropping one asset can free another that was already passed. If "Z" holds "A" and nobody else
  // holds either, the first pass skips "A" and drops "Z", the second drops "A", the third finds
  // nothing, and the result is 2.
  for (bool again = true; again;) {
    again = false;
    for (auto it = S().cache.begin(); it != S().cache.end();) {
      // A count of one is the cache's own reference. Views made by Adjust share the count, while
      // weak links do not add to it.
      if (it->second.holder.use_count() == 1) {
        it = S().cache.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

// Loaders, the root and a running transaction stay as they are, and objects held elsewhere remain
// alive.
void Assets::Clear() { S().cache.clear(); }

std::vector<std::string> Assets::List(std::string_view folder, bool recursive) {
  std::string normalized, error;
  // An empty folder is allowed here and means the whole assets directory.
  if (!AssetPath::Normalize(folder, normalized, error, true)) throw ContentError(std::string(folder), {}, error);
  fs::path root = CanonicalRoot();
  fs::path directory = S().root / normalized;
  std::error_code ec;
  // A folder that does not exist gives an empty list, whereas a missing assets directory has
  // already thrown above.
  if (!fs::is_directory(directory, ec)) return {};
  if (!normalized.empty() && !AssetPath::IsInside(root, directory))
    throw ContentError(normalized, {}, "the folder '" + normalized + "' lies outside the assets directory");

  // Sorts the result and merges files that differ just in extension: "Hero.png" and "Hero.json"
  // are listed once as "Hero".
  std::set<std::string> paths;
  auto add = [&](const fs::directory_entry& e) {
    std::string name = e.path().filename().string();
    if (name.empty() || name.front() == '.') return;
    if (!e.is_regular_file(ec) || !AssetPath::IsInside(root, e.path())) return;
    // Relative to the root as configured, not the canonical one, because the walked paths start
    // with the configured root.
    std::string relative = e.path().lexically_relative(S().root).generic_string();
    paths.insert(AssetPath::Stem(relative));
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(directory, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename().string().starts_with(".")) {
        // Keeps the walk out of hidden directories, whose files may have ordinary names.
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      add(*it);
    }
  } else {
    for (auto it = fs::directory_iterator(directory, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) add(*it);
  }
  return {paths.begin(), paths.end()};
}

void Assets::RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions,
                                  std::function<std::shared_ptr<const void>(const fs::path&)> load) {
  // Accepts "png" as well as ".png" and stores ".png", the form that AssetPath::Extension returns
  // and lookups compare with.
  for (auto& e : extensions)
    if (!e.empty() && e.front() != '.') e.insert(e.begin(), '.');
  // Registering a type again replaces its loader; assets already cached stay.
  S().loaders[type] = Loader{std::move(extensions), std::move(load)};
}

void Assets::UnregisterLoaderErased(std::type_index type) { S().loaders.erase(type); }

bool Assets::HasLoaderFor(const std::string& extension, std::type_index* type) {
  // The table is unordered, so when two types share an extension, which of them is returned is not
  // fixed.
  for (const auto& [t, loader] : S().loaders) {
    if (std::find(loader.extensions.begin(), loader.extensions.end(), extension) != loader.extensions.end()) {
      *type = t;
      return true;
    }
  }
  return false;
}

bool Assets::IsValidating() { return S().validating; }
void Assets::SetValidating(bool validating) { S().validating = validating; }

// --- AssetLinker -----------------------------------------------------------------------------

AssetDependencies::Link AssetLinker::LinkPath(std::type_index type, std::string_view path, ReadContext& context) {
  std::string normalized, error;
  if (!AssetPath::Normalize(path, normalized, error)) context.Fail(error);
  AssetDependencies* dependencies = context.Dependencies();
  if (dependencies != nullptr) {
    // The same type and path seen before gives the very same object, with no look at the cache or
    // the disk. The mark is set on a copy, so the stored link keeps known as false.
    if (const AssetDependencies::Link* known = dependencies->Find(type, normalized)) {
      AssetDependencies::Link link = *known;
      link.known = true;
      return link;
    }
  }

  AssetDependencies::Link link;
  link.path = normalized;
  try {
    std::string key;
    std::string why;
    const Entry* finished = FindFinishedFor(type, normalized, &key);
    if (finished == nullptr) key = ResolveKey(type, normalized);
    if (finished != nullptr) {
      link.strong = Adjust(*finished, type, why);
    } else if (const Entry* loading = FindInProgress(key)) {
      // The loading entry holds the object for now. A strong link here would let two assets that
      // link each other keep both alive for good.
      link.weak = Adjust(*loading, type, why);  // a cycle: do not keep it alive from here
      if (link.weak.expired()) link.weak.reset();
    } else {
      Entry entry = LoadFresh(type, key, AssetPath::Stem(key));
      link.strong = Adjust(entry, type, why);
    }
    // Both are empty when Adjust refused the type, and why then holds the reason.
    if (!link.strong && link.weak.expired()) context.Fail(why + " at '" + normalized + "'");
  } catch (const MissingAssetError& e) {
    context.Fail(e.Detail());
  } catch (const ContentError& e) {
    // An error already at this location passes unchanged. One from inside the linked file keeps
    // its own place and gains the linking one at each level: a fault in C reached through B from A
    // ends with "(linked from B.json ...) (linked from A.json ...)".
    if (e.File() == context.File() && e.JsonPath() == context.JsonPath()) throw;
    throw ContentError(e.File(), e.JsonPath(), e.Detail() + " (linked from " + WhereLinked(context) + ")");
  }
  // Reached after success alone, so a failed link is not remembered.
  if (dependencies != nullptr) dependencies->Add(type, normalized, link);
  return link;
}

AssetDependencies::Link AssetLinker::LinkInlineTemplate(const Json& json, ReadContext& context) {
  // Inline templates are known by where they are written, so each instance of the template
  // that holds one links the same object.
  std::string key = "#" + context.File() + "#" + context.JsonPath();
  AssetDependencies* dependencies = context.Dependencies();
  if (dependencies != nullptr) {
    if (const AssetDependencies::Link* known = dependencies->Find(typeid(Template), key)) {
      AssetDependencies::Link link = *known;
      link.known = true;
      return link;
    }
  }
  // The empty path marks the template as inline. It does not enter the cache; the link and the
  // dependencies keep it alive.
  auto target = std::make_shared<Template>(std::string(), context.File(), std::make_shared<const Json>(json), context.JsonPath());
  // Starts at the same file and JSON path, so errors inside the inline template point to their
  // place in the enclosing file.
  ReadContext inner(context.File(), context.JsonPath());
  ReadTemplate(*target, inner);
  AssetDependencies::Link link;
  link.strong = target;
  if (dependencies != nullptr) dependencies->Add(typeid(Template), key, link);
  return link;
}

std::shared_ptr<const Template> AssetLinker::NestedTemplate(std::string_view path, ReadContext& context) {
  std::string normalized, error;
  if (!AssetPath::Normalize(path, normalized, error)) context.Fail(error);
  std::type_index type = typeid(Template);
  try {
    std::string key;
    const Entry* entry = FindFinishedFor(type, normalized, &key);
    if (entry == nullptr) key = ResolveKey(type, normalized);
    // A reference can be weak, but an instance needs the finished template, so meeting one in
    // progress is an error here.
    if (entry == nullptr && FindInProgress(key) != nullptr) {
      std::string cycle;
      const auto& stack = S().transaction.stack;
      // Starts at the repeated file, leaving out those that merely led to it: with the stack Main,
      // A, B and B instancing A, the message reads "A.json -> B.json -> A.json".
      for (auto it = std::find(stack.begin(), stack.end(), key); it != stack.end(); ++it) cycle += *it + " -> ";
      context.Fail("the template instances form a cycle: " + cycle + key);
    }
    Entry fresh;
    if (entry == nullptr) {
      fresh = LoadFresh(type, key, AssetPath::Stem(key));
      entry = &fresh;
    }
    std::string why;
    auto asset = Adjust(*entry, type, why);
    if (!asset) context.Fail(why + " at '" + normalized + "'");
    return std::static_pointer_cast<const Template>(asset);
  } catch (const MissingAssetError& e) {
    context.Fail(e.Detail());
  } catch (const ContentError& e) {
    // Same rule as in LinkPath, with the instancing place added instead.
    if (e.File() == context.File() && e.JsonPath() == context.JsonPath()) throw;
    throw ContentError(e.File(), e.JsonPath(), e.Detail() + " (instanced from " + WhereLinked(context) + ")");
  }
}

void AssetLinker::AfterLoad(std::function<void()> check) {
  // At depth zero there is no unfinished asset to wait for, so the check runs at once and what it
  // throws goes straight to the caller.
  if (S().transaction.depth > 0)
    S().transaction.checks.push_back(std::move(check));
  else
    check();
}

}  // namespace Engine
