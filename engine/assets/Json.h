#pragma once
// The JSON value type of content. Objects keep the order of the file, so errors come in file
// order and written records keep their declaration order.
#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::ordered_json;

}  // namespace Engine
