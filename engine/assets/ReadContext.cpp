/*
 * Tracks where in a JSON file a value is being read, and turns content paths into nodes and nodes
 * back into paths. Key and Index append one segment to a single shared path string and return a
 * scope that cuts it off again, so nested scopes must end in reverse order. Fail reports whatever
 * path stands at that moment. FindInTree serves reading, PathOf writing.
 */
#include "engine/assets/ReadContext.h"

#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/WriteContext.h"
#include "engine/core/SceneNode.h"

namespace Engine {

ReadContext::ReadContext(std::string file, std::string basePath) : file_(std::move(file)), path_(std::move(basePath)) {}

ReadContext::PathScope ReadContext::Key(std::string_view key) {
  // Taken before the slash is added: key "a/b" under "/fields" gives "/fields/a~1b", and the scope
  // cuts back to "/fields".
  size_t restore = path_.size();
  path_ += '/';
  // JSON pointer escaping: "~" is "~0", "/" is "~1".
  for (char c : key) {
    if (c == '~')
      path_ += "~0";
    else if (c == '/')
      path_ += "~1";
    else
      path_ += c;
  }
  // The caller must keep this in a named variable, since a discarded temporary would undo the step
  // at once.
  return PathScope(*this, restore);
}

ReadContext::PathScope ReadContext::Index(size_t index) {
  size_t restore = path_.size();
  path_ += '/';
  path_ += std::to_string(index);
  return PathScope(*this, restore);
}

void ReadContext::Fail(std::string_view detail) const { throw ContentError(file_, path_, std::string(detail)); }

void ReadContext::FailExpected(std::string_view expected, const Json& found) const {
  Fail("expected " + std::string(expected) + ", found " + Describe(found));
}

std::string ReadContext::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a value of another kind";
  }
}

SceneNode* ReadContext::FindInTree(SceneNode* root, SceneNode* self, std::string_view path) {
  if (root == nullptr || path.empty()) return nullptr;
  SceneNode* found;
  if (path == "/")
    found = root;
  else if (path.front() == '/')
    found = root->Find(path.substr(1));
  else if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../"))
    found = self != nullptr ? self->Find(path) : nullptr;
  else
    found = root->Find(path);
  // A reference never leaves its template: what lies above the root differs per instance.
  return found != nullptr && found->IsChildOf(root) ? found : nullptr;
}

std::string WriteContext::PathOf(const SceneNode* target) const {
  if (target == nullptr || root_ == nullptr) return {};
  // Tested before the root, so a component on the root node refers to its own node as ".", not
  // "/".
  if (target == self_) return ".";
  if (target == root_) return "/";
  std::vector<const SceneNode*> chain;
  const SceneNode* n = target;
  for (; n != nullptr && n != root_; n = n->Parent()) chain.push_back(n);
  // The climb passed the topmost node without meeting the root, so the target lies outside this
  // tree and gets the empty path.
  if (n == nullptr) return {};
  std::string path;
  // The chain runs from target to root, so it is walked backwards: C under B under the root gives
  // "B/C".
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

}  // namespace Engine
