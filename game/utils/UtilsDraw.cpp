/*
 * Breaks a box into twelve line segments and hands them to the shared debug line drawer. Both
 * drawing methods get their segments from one helper, whose array order also decides which colour
 * each edge gets in the timed drawing.
 */
#include "game/utils/UtilsDraw.h"

#include <array>

#include "engine/debug/DebugLines.h"

namespace Corvane::Utils {

namespace {

struct Edge {
  Engine::Vec3 from;
  Engine::Vec3 to;
};

// The twelve edges in drawing order: bottom face, top face, verticals.
std::array<Edge, 12> EdgesOf(const Engine::Box3& b) {
  const Engine::Vec3 lo = b.Min();
  const Engine::Vec3 hi = b.Max();
  auto corner = [&](int i, float y) {
    // Around the face: (min x, min z), (max x, min z), (max x, max z), (min x, max z).
    static constexpr bool MAX_X[] = {false, true, true, false};
    static constexpr bool MAX_Z[] = {false, false, true, true};
    return Engine::Vec3(MAX_X[i] ? hi.x : lo.x, y, MAX_Z[i] ? hi.z : lo.z);
  };
  std::array<Edge, 12> edges;
  for (int i = 0; i < 4; ++i) {
    // The modulo closes the loop: i = 3 joins corner 3 (min x, max z) back to corner 0 (min x, min
    // z). That same pass fills slots 3, 7 and 11.
    edges[i] = {corner(i, lo.y), corner((i + 1) % 4, lo.y)};
    edges[4 + i] = {corner(i, hi.y), corner((i + 1) % 4, hi.y)};
    edges[8 + i] = {corner(i, lo.y), corner(i, hi.y)};
  }
  return edges;
}

}  // namespace

void UtilsDraw::DrawBoundsGizmos(const Engine::Box3& b, const Engine::Rgba& color) {
  Engine::IDebugLines& lines = Engine::DebugLines::Get();
  if (!lines.KeepsEditorLines()) return;
  for (const Edge& e : EdgesOf(b)) {
    Engine::Rgba previous = lines.EditorColor();
    lines.SetEditorColor(color);
    lines.DrawEditorLine(e.from, e.to);
    lines.SetEditorColor(previous);
  }
}

void UtilsDraw::DrawBounds(const Engine::Box3& b, float delay) {
  using Engine::Rgba;
  // Matched by index to the array from EdgesOf, so reordering the edges there changes the colours
  // here. Slots 1 and 5 are both red: a bottom edge and the one above it share a colour.
  static constexpr Rgba COLORS[12] = {Rgba::Blue(),  Rgba::Red(),  Rgba::Yellow(), Rgba::Magenta(),
                                      Rgba::Blue(),  Rgba::Red(),  Rgba::Yellow(), Rgba::Magenta(),
                                      Rgba::White(), Rgba::Gray(), Rgba::Green(),  Rgba::Cyan()};
  Engine::IDebugLines& lines = Engine::DebugLines::Get();
  std::array<Edge, 12> edges = EdgesOf(b);
  for (size_t i = 0; i < edges.size(); ++i) lines.DrawLine(edges[i].from, edges[i].to, COLORS[i], delay);
}

}  // namespace Corvane::Utils
