// Cost of templates: instantiating a chunk-sized tree (111 nodes, 222 components with values
// and references) and loading it from disk (parse, check-build, OnCheckContent).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Measures three costs of a template asset: building its nodes in a world, loading it afresh, and
// fetching it again once cached. Two reflected component types supply plain values and references,
// and a generated JSON tree names their fields. The tree is written to a temporary directory,
// which each benchmark sets as the asset root before loading. The asset cache is shared by the
// benchmarks, so what each one releases or clears decides what the next load measures.
class Spinner : public Component {
  ENGINE_REFLECTED(Spinner);

 public:
  float speed = 0.0f;
  Vec3 axis;
  std::vector<int> steps;
};
// These strings are the keys that Node() writes under "fields"; rename them in both places.
ENGINE_REFLECT(Spinner) {
  type.Field("speed", &Spinner::speed);
  type.Field("axis", &Spinner::axis);
  type.Field("steps", &Spinner::steps);
}

class Pointer : public Component {
  ENGINE_REFLECTED(Pointer);

 public:
  Ref<SceneNode> target;
  Ref<Spinner> spinner;
  Rgba tint;
};
ENGINE_REFLECT(Pointer) {
  type.Field("target", &Pointer::target);
  type.Field("spinner", &Pointer::spinner);
  type.Field("tint", &Pointer::tint);
}

// Every node gets one Spinner and one Pointer. The Pointer's spinner is ".", while its target
// varies: "/" for the root and the rows, ".." for the cells.
Json Node(const std::string& name, const std::string& target) {
  return Json{{"name", name},
              {"position", {1, 0, 2}},
              {"components",
               {{{"type", "Spinner"}, {"fields", {{"speed", 2.5}, {"axis", {0, 1, 0}}, {"steps", {1, 2, 3}}}}},
                {{"type", "Pointer"}, {"fields", {{"target", target}, {"spinner", "."}, {"tint", "#FF8000"}}}}}}};
}

// A root with 10 children of 10 children each.
const std::filesystem::path& BenchAssets() {
  // A static initialised by a lambda, so the file is written on the first call only and later
  // calls just return the path.
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / "corvane-bench-assets";
    std::filesystem::create_directories(d);
    Json root = Node("Chunk", "/");
    root["$type"] = "Template";
    for (int i = 0; i < 10; ++i) {
      Json child = Node("Row" + std::to_string(i), "/");
      for (int k = 0; k < 10; ++k) child["children"].push_back(Node("Cell" + std::to_string(k), ".."));
      // Added only after its cells, because the row is copied into the root.
      root["children"].push_back(child);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // load reads it.
    std::ofstream(d / "Chunk.json") << root.dump(1);
    return d;
  }();
  return dir;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  Assets::SetRootDirectory(BenchAssets());
  auto chunk = Assets::Load<Template>("Chunk");
  World world;
  for (auto _ : state) {
    SceneNode* root = chunk->Instantiate({0, 0, 40}, Quat::Identity());
    benchmark::DoNotOptimize(root);
    // Keeps the world from growing with each iteration; the destruction is part of the measured
    // time.
    world.DestroyNow(root);
  }
  // 1 root + 10 rows + 100 cells; a fixed number that must follow the loops in BenchAssets().
  state.counters["nodes"] = 111;
  Assets::Clear();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_LoadTemplate(benchmark::State& state) {
  Assets::SetRootDirectory(BenchAssets());
  World world;
  for (auto _ : state) {
    auto chunk = Assets::Load<Template>("Chunk");
    benchmark::DoNotOptimize(chunk);
    // Drops the cached entry so the next iteration loads from disk again; otherwise this would
    // measure the same thing as BM_CachedLoad.
    Assets::Release("Chunk");
  }
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMicrosecond);

void BM_CachedLoad(benchmark::State& state) {
  Assets::SetRootDirectory(BenchAssets());
  auto chunk = Assets::Load<Template>("Chunk");
  // The load above has already filled the cache, so only the repeated lookup is timed.
  for (auto _ : state) benchmark::DoNotOptimize(Assets::Load<Template>("Chunk"));
  Assets::Clear();
}
BENCHMARK(BM_CachedLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
