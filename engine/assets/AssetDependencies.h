#pragma once
// AssetDependencies: the assets a template or record links by path, keyed by (type, path).
// A template keeps what its check-build linked, so every instance gets the very same objects
// and they stay loaded for as long as the template lives. A link back to an asset that was
// still loading when it was met (a cycle of references) is weak, so cycles never leak.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace Engine {

class AssetDependencies {
 public:
  struct Link {
    std::string path;                    // the normalised asset path ("" for an inline asset)
    std::shared_ptr<const void> strong;  // the asset, adjusted to the requested type
    std::weak_ptr<const void> weak;      // set instead of strong for a link back into a cycle
    bool known = false;                  // found among the dependencies (checked when first linked)
  };

  const Link* Find(std::type_index type, const std::string& key) const {
    auto it = links_.find({type, key});
    return it == links_.end() ? nullptr : &it->second;
  }
  void Add(std::type_index type, std::string key, Link link) { links_.insert_or_assign({type, std::move(key)}, std::move(link)); }
  size_t Count() const { return links_.size(); }

 private:
  std::map<std::pair<std::type_index, std::string>, Link> links_;
};

}  // namespace Engine
