/*
 * Checks that a box is drawn as twelve line segments, both as editor outlines in a colour the
 * caller picks and as timed lines in fixed edge colours. Two tests read the lines back from a
 * collector in the test world and compare them with one shared edge list. The third puts a
 * recorder in place through the global override, to see the order of the calls rather than their
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug/DebugLineCollector.h"
#include "engine/debug/DebugLines.h"
#include "game/utils/UtilsDraw.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;
using Corvane::Utils::UtilsDraw;

namespace {

// Equality compares both ends in order, so an edge drawn backwards counts as a different segment.
struct Segment {
  Vec3 from;
  Vec3 to;
  bool operator==(const Segment&) const = default;
};

// Min (0, 0, 0), max (2, 4, 6).
const Box3 BOX(Vec3(1, 2, 3), Vec3(2, 4, 6));
// Corners are the centre plus or minus half the size: x is 1 ± 1, y is 2 ± 2, z is 3 ± 3. The
// order matters, since the timed test matches its colours to these edges by index.
const std::vector<Segment> EDGES = {
    // bottom face
    {{0, 0, 0}, {2, 0, 0}},
    {{2, 0, 0}, {2, 0, 6}},
    {{2, 0, 6}, {0, 0, 6}},
    {{0, 0, 6}, {0, 0, 0}},
    // top face
    {{0, 4, 0}, {2, 4, 0}},
    {{2, 4, 0}, {2, 4, 6}},
    {{2, 4, 6}, {0, 4, 6}},
    {{0, 4, 6}, {0, 4, 0}},
    // verticals
    {{0, 0, 0}, {0, 4, 0}},
    {{2, 0, 0}, {2, 4, 0}},
    {{2, 0, 6}, {2, 4, 6}},
    {{0, 0, 6}, {0, 4, 6}},
};

std::vector<Segment> SegmentsOf(const std::vector<DebugLine>& lines) {
  std::vector<Segment> out;
  for (const DebugLine& l : lines) out.push_back({l.from, l.to});
  return out;
}

class UtilsDrawTest : public WorldTest {
 protected:
  DebugLineCollector* lines = world.AddSystem<DebugLineCollector>(world);
};

TEST_F(UtilsDrawTest, GizmoBoundsAreTwelveEditorLinesInTheGivenColour) {
  // Cyan differs from the red being drawn, so the last check can tell a restored colour from one
  // left behind.
  lines->SetEditorColor(Rgba::Cyan());
  UtilsDraw::DrawBoundsGizmos(BOX, Rgba::Red());
  EXPECT_TRUE(lines->Lines().empty()) << "with the outlines off nothing is drawn";
  lines->SetShowEditorLines(true);
  UtilsDraw::DrawBoundsGizmos(BOX, Rgba::Red());
  EXPECT_EQ(SegmentsOf(lines->Lines()), EDGES);
  for (const DebugLine& l : lines->Lines()) {
    EXPECT_TRUE(l.editor);
    EXPECT_EQ(l.color, Rgba::Red());
  }
  EXPECT_EQ(lines->EditorColor(), Rgba::Cyan()) << "the caller's colour is back";
}

TEST_F(UtilsDrawTest, EachGizmoLineSetsAndRestoresTheColour) {
  struct Recorder : IDebugLines {
    std::vector<std::string> calls;
    Rgba color = Rgba::Black();
    void DrawLine(const Vec3&, const Vec3&, const Rgba&, float) override { calls.push_back("line"); }
    Rgba EditorColor() const override { return color; }
    void SetEditorColor(const Rgba& c) override {
      color = c;
      // A restore is recognised by the starting colour, black, so the box must be drawn in some
      // other colour for the two calls to be told apart.
      calls.push_back(c == Rgba::Black() ? "restore" : "set");
    }
    void DrawEditorLine(const Vec3&, const Vec3&) override { calls.push_back("draw"); }
  } recorder;
  DebugLines::SetOverride(&recorder);
  UtilsDraw::DrawBoundsGizmos(BOX, Rgba::Green());
  // The override is global and points at a local object, so it has to be removed before the
  // recorder goes out of scope.
  DebugLines::SetOverride(nullptr);

  std::vector<std::string> expected;
  // The colour is set and put back around each line, not once around the box, which makes 36 calls
  // for 12 edges.
  for (int i = 0; i < 12; ++i) expected.insert(expected.end(), {"set", "draw", "restore"});
  EXPECT_EQ(recorder.calls, expected);
}

TEST_F(UtilsDrawTest, TimedBoundsUseTheFixedEdgeColoursAndStayForTheDelay) {
  UtilsDraw::DrawBounds(BOX, 0.5f);
  EXPECT_EQ(SegmentsOf(lines->Lines()), EDGES);
  const Rgba colors[12] = {Rgba::Blue(),  Rgba::Red(),  Rgba::Yellow(), Rgba::Magenta(),
                           Rgba::Blue(),  Rgba::Red(),  Rgba::Yellow(), Rgba::Magenta(),
                           Rgba::White(), Rgba::Gray(), Rgba::Green(),  Rgba::Cyan()};
  for (size_t i = 0; i < lines->Lines().size(); ++i) {
    EXPECT_EQ(lines->Lines()[i].color, colors[i]) << "edge " << i;
    EXPECT_FALSE(lines->Lines()[i].editor);
  }
  // The 0.5 s delay spans 60 frames here: the lines outlive the 59th and are gone after the next.
  Frames(59);
  EXPECT_EQ(lines->Lines().size(), 12u);
  Frames(1);
  EXPECT_TRUE(lines->Lines().empty());
}

}  // namespace
