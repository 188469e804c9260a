#pragma once
// Groups the fields that follow under a caption in the developer panel ("Move to next chunk").
#include <string>

#include "engine/assets/PropertyAttribute.h"

namespace Engine {

class HeaderAttribute : public PropertyAttribute {
 public:
  explicit HeaderAttribute(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace Engine
