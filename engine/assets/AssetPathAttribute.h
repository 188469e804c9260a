#pragma once
// A string field carrying this attribute holds an asset path (a texture, a font file, a folder):
// the loader refuses a path that would leave the assets directory ('..', an absolute path, '\')
// as it does for asset references, so whatever joins it onto the assets directory later stays
// inside. An empty string is allowed (none). Other strings (a font family name) pass as they are.
#include "engine/assets/PropertyAttribute.h"

namespace Engine {

class AssetPathAttribute : public PropertyAttribute {};

}  // namespace Engine
