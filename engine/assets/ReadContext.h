#pragma once
// ReadContext: where a value being read from content sits (file and JSON pointer, for errors),
// and what its references resolve against: the node tree of the template being built and the
// assets the template has already linked.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/assets/Json.h"

namespace Engine {

class SceneNode;
class AssetDependencies;

class ReadContext {
 public:
  explicit ReadContext(std::string file, std::string basePath = {});
  // Points the context at another file and place, reusing its storage (a builder reading many
  // components in a row).
  void MoveTo(std::string_view file, std::string_view basePath) {
    file_.assign(file);
    path_.assign(basePath);
  }

  const std::string& File() const { return file_; }
  // JSON pointer of the value being read ("/components/0/fields/speed").
  const std::string& JsonPath() const { return path_; }

  // Steps into a member or an element for as long as the scope lives.
  class PathScope {
   public:
    ~PathScope() { context_.path_.resize(restore_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    friend class ReadContext;
    PathScope(ReadContext& context, size_t restore) : context_(context), restore_(restore) {}
    ReadContext& context_;
    size_t restore_;
  };
  [[nodiscard]] PathScope Key(std::string_view key);
  [[nodiscard]] PathScope Index(size_t index);

  // Throws a ContentError at the current location.
  [[noreturn]] void Fail(std::string_view detail) const;
  // "expected <what>, found <a description of value>".
  [[noreturn]] void FailExpected(std::string_view expected, const Json& found) const;
  // "a string", "a number", "null", ... for messages.
  static std::string Describe(const Json& value);

  // Node and component references resolve inside this tree: paths from `root`, or from `self`
  // (the node of the component being read) for "." and "..". Outside a tree (config records)
  // such references cannot be written.
  void SetTree(SceneNode* root, SceneNode* self) {
    root_ = root;
    self_ = self;
  }
  bool InTree() const { return root_ != nullptr; }
  SceneNode* TreeRoot() const { return root_; }
  SceneNode* Self() const { return self_; }
  // The node a content path names, or nullptr. "" names nothing; "/" the root; "." the own
  // node; "./A", "../B" start from the own node; anything else starts from the root.
  static SceneNode* FindInTree(SceneNode* root, SceneNode* self, std::string_view path);
  SceneNode* FindNode(std::string_view path) const { return FindInTree(root_, self_, path); }

  // The assets already linked by the template or record being read; references look here first
  // and add what they load, so an instance links the very objects its template was checked with.
  AssetDependencies* Dependencies() const { return dependencies_; }
  void SetDependencies(AssetDependencies* dependencies) { dependencies_ = dependencies; }

 private:
  std::string file_;
  std::string path_;
  SceneNode* root_ = nullptr;
  SceneNode* self_ = nullptr;
  AssetDependencies* dependencies_ = nullptr;
};

}  // namespace Engine
