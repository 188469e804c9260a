/*
 * Checks that a LayerAttribute on a reflected int field lets JSON give the layer by name as well
 * as by number. One field carries the attribute and one does not, so the difference in reading
 * comes from the attribute alone.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TypeDescription.h"
#include "engine/core/Layers.h"
#include "game/utils/Attributes/LayerAttribute.h"

namespace LayerAttributeTest {

struct LayerHolder {
  ENGINE_REFLECTED(LayerHolder);
  int layer = 0;
  int count = 0;
};

ENGINE_REFLECT(LayerHolder) {
  type.Field("layer", &LayerHolder::layer, Corvane::Utils::Attributes::LayerAttribute{});
  type.Field("count", &LayerHolder::count);
}

TEST(LayerAttribute, AnIntFieldMarkedAsALayerTakesLayerNames) {
  Engine::Layers::SetName(9, "Enemy");
  const Engine::TypeDescription* d = Engine::TypeRegistry::Find<LayerHolder>();
  ASSERT_NE(d, nullptr);
  // Reads into a fresh holder on every call, so no value carries over from one JSON text to the
  // next.
  auto read = [&](const char* json) {
    LayerHolder h;
    Engine::ReadContext context("LayerHolder.json");
    d->ReadRecord(&h, Engine::Json::parse(json), context);
    return h;
  };
  EXPECT_EQ(read(R"({"layer": "Enemy"})").layer, 9);
  EXPECT_EQ(read(R"({"layer": 3})").layer, 3);
  // Only the marked field reads names; an unknown layer name is a content error.
  EXPECT_THROW(read(R"({"count": "Enemy"})"), Engine::ContentError);
  EXPECT_THROW(read(R"({"layer": "Nowhere"})"), Engine::ContentError);
  // Layer names are global state; without this, "Enemy" would still be known to tests that run
  // later.
  Engine::Layers::Reset();
}

}  // namespace LayerAttributeTest
