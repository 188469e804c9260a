#pragma once
// PropertyAttribute: extra knowledge attached to a described field, read by the loader and by
// the developer panel (a header to group fields under, "this int is a layer number", ...).
// Attributes are plain objects; a field keeps its own copies.

namespace Engine {

class PropertyAttribute {
 public:
  virtual ~PropertyAttribute() = default;
};

}  // namespace Engine
