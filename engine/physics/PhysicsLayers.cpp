/*
 * Holds one process-wide table of which layers meet, a row of bits per layer, and a version number
 * that is raised when the table is written. A layers file replaces names and table together after
 * it has been checked in full; single pairs can also be switched from code. Pairs are written into
 * both layers' rows, so a reader needs just one row. PhysicsWorld's Sync() compares the version
 * with the one it last saw and refreshes its filters when they differ, so a new write to the table
 * must raise it too.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Errors.h"
#include "engine/core/JsonNesting.h"
#include "engine/core/Layers.h"

#ifndef CORVANE_DEFAULT_ASSETS_DIR
#define CORVANE_DEFAULT_ASSETS_DIR "assets"
#endif

namespace Engine {

namespace {

using Matrix = std::array<uint32_t, Layers::COUNT>;  // row a: bit b set when a and b meet

Matrix AllMeet() {
  Matrix m;
  m.fill(0xFFFFFFFFu);
  return m;
}

// A function-local static is built on first use, so code that runs during static initialisation
// already finds the full table.
Matrix& TheMatrix() {
  static Matrix matrix = AllMeet();
  return matrix;
}

uint64_t& TheVersion() {
  static uint64_t version = 1;
  return version;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::COUNT; }

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& where, const std::string& expected) {
  throw ArgumentError(file.string() + ": " + where + ": expected " + expected);
}

}  // namespace

void PhysicsLayers::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ArgumentError(file.string() + ": the layers file cannot be read");
  std::stringstream text;
  text << in.rdbuf();

  nlohmann::json doc;
  try {
    // The false turns exceptions off for syntax errors, which come back as a discarded value; the
    // nesting guard still throws, hence the separate catch.
    doc = nlohmann::json::parse(text.str(), JsonNesting::Guard<nlohmann::json>(), false);
  } catch (const JsonNestingError&) {
    Fail(file, "/", "a JSON document nested at most " + std::to_string(JsonNesting::LIMIT) + " levels deep");
  }
  if (doc.is_discarded()) Fail(file, "/", "a JSON document");
  if (!doc.is_object()) Fail(file, "/", "an object with \"layers\" and \"collisions\"");

  // Everything is read and checked before anything changes, so a bad file leaves the game's
  // layers as they were.
  std::array<std::string, Layers::COUNT> names{};
  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_object()) Fail(file, "/layers", "an object of layer names by number");
  for (const auto& [key, value] : layers->items()) {
    std::string where = "/layers/" + key;
    int number = -1;
    // The whole key has to be consumed: "8x" stops at the x and is refused, while "-1" parses but
    // fails the range check.
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (ec != std::errc() || end != key.data() + key.size() || !ValidLayer(number))
      Fail(file, where, "a layer number from 0 to 31");
    // An empty entry in names marks a layer without a name, so the file cannot use one as a name.
    if (!value.is_string() || value.get<std::string>().empty()) Fail(file, where, "a non-empty layer name");
    std::string name = value.get<std::string>();
    for (int other = 0; other < Layers::COUNT; ++other)
      if (names[other] == name) Fail(file, where, "a name not already given to layer " + std::to_string(other));
    names[number] = std::move(name);
  }
  auto numberOf = [&names](const std::string& name) {
    for (int i = 0; i < Layers::COUNT; ++i)
      if (names[i] == name) return i;
    return -1;
  };

  Matrix matrix{};
  auto collisions = doc.find("collisions");
  if (collisions == doc.end() || !collisions->is_array()) Fail(file, "/collisions", "an array of layer name pairs");
  for (size_t i = 0; i < collisions->size(); ++i) {
    const auto& pair = (*collisions)[i];
    std::string where = "/collisions/" + std::to_string(i);
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      Fail(file, where, "a pair of layer names");
    int a = numberOf(pair[0].get<std::string>());
    int b = numberOf(pair[1].get<std::string>());
    if (a < 0) Fail(file, where + "/0", "the name of a layer in \"layers\"");
    if (b < 0) Fail(file, where + "/1", "the name of a layer in \"layers\"");
    // Both rows are written to keep the table symmetric: for layers 8 and 9, row 8 gains 0x200 and
    // row 9 gains 0x100. A layer paired with itself sets the same bit twice.
    matrix[a] |= 1u << b;
    matrix[b] |= 1u << a;
  }

  Layers::Reset();
  // Reset() names layer 0 "Default"; clearing that lets a file with no "0" entry leave the layer
  // unnamed.
  Layers::SetName(0, {});
  for (int i = 0; i < Layers::COUNT; ++i)
    if (!names[i].empty()) Layers::SetName(i, names[i]);
  TheMatrix() = matrix;
  ++TheVersion();
}

std::filesystem::path PhysicsLayers::DefaultPath() {
  return std::filesystem::path(CORVANE_DEFAULT_ASSETS_DIR) / "Settings" / "Layers.json";
}

void PhysicsLayers::LoadContent() { Load(Assets::RootDirectory() / "Settings" / "Layers.json"); }

void PhysicsLayers::LoadDefault() { Load(DefaultPath()); }

bool PhysicsLayers::Collide(int a, int b) {
  // Checked before the shift, which is undefined for a negative count or one of 32 and more.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (TheMatrix()[a] & (1u << b)) != 0;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
  if (!ValidLayer(a)) throw ArgumentOutOfRangeError("a", "A layer must be in 0..31.");
  if (!ValidLayer(b)) throw ArgumentOutOfRangeError("b", "A layer must be in 0..31.");
  // A call that changes nothing leaves the version alone, so it does not make the worlds refresh
  // their filters.
  if (Collide(a, b) == collide) return;
  Matrix& m = TheMatrix();
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  ++TheVersion();
}

LayerSet PhysicsLayers::CollisionMask(int layer) {
  return ValidLayer(layer) ? LayerSet(TheMatrix()[layer]) : LayerSet::None();
}

void PhysicsLayers::Reset() {
  Layers::Reset();
  TheMatrix() = AllMeet();
  ++TheVersion();
}

uint64_t PhysicsLayers::Version() { return TheVersion(); }

}  // namespace Engine
