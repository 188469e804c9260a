/*
 * Follows debug lines from the call that draws them to the frame that drops them, using a
 * collector that runs as a system of the test's world. Draw calls append to one list, and stepping
 * the world renders it and removes the lines whose time is up. Game code reaches a collector
 * through DebugLines::Get(), which prefers an override, then the current world's collector, then a
 * sink that keeps nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/DebugLineCollector.h"
#include "engine/debug/DebugLines.h"
#include "support/TestWorld.h"

using namespace Engine;
using Corvane::Testing::WorldTest;

namespace {

class DebugLinesTest : public WorldTest {
 protected:
  // The base class is built first, so world exists when this initialiser runs.
  DebugLineCollector* lines = world.AddSystem<DebugLineCollector>(world);
};

TEST_F(DebugLinesTest, ALineStaysForItsDurationInRealTime) {
  lines->DrawLine({0, 0, 0}, {1, 0, 0}, Rgba::Red(), 0.5f);
  lines->DrawLine({0, 0, 0}, {0, 1, 0}, Rgba::Green());  // one frame
  ASSERT_EQ(lines->Lines().size(), 2u);
  EXPECT_EQ(lines->Lines()[0].to, Vec3(1, 0, 0));
  EXPECT_EQ(lines->Lines()[0].color, Rgba::Red());
  EXPECT_FALSE(lines->Lines()[0].editor);

  Frames(1);
  ASSERT_EQ(lines->Lines().size(), 1u) << "the one-frame line went after its render pass";
  EXPECT_EQ(lines->Lines()[0].color, Rgba::Red());

  // A paused game still lets debug lines go.
  Time::SetTimeScale(0.0f);
  // With the frame before the pause this makes 59, and the line goes on the 60th, so its age
  // counts unscaled time.
  Frames(58);
  EXPECT_EQ(lines->Lines().size(), 1u);
  Frames(1);
  EXPECT_TRUE(lines->Lines().empty());
}

TEST_F(DebugLinesTest, EveryLineGoesThroughARenderPassBeforeItGoes) {
  // Records how many lines the list holds during each render pass.
  struct RenderProbe : WorldSystem {
    DebugLineCollector* lines = nullptr;
    std::vector<size_t> seen;
    void OnRender() override { seen.push_back(lines->Lines().size()); }
  };
  // One line each frame from an update, and one from a destroyed hook, which runs after this
  // frame's render pass.
  struct Drawer : Component {
    DebugLineCollector* lines = nullptr;
    void OnUpdate() override { lines->DrawLine({}, {0, 0, 1}, Rgba::White()); }
    void OnDestroy() override { lines->DrawLine({}, {0, 1, 0}, Rgba::Red()); }
  };
  auto* probe = world.AddSystem<RenderProbe>();
  probe->lines = lines;
  Drawer* drawer = world.CreateNode("Drawer")->AddComponent<Drawer>();
  // Must be set before the first frame, since OnUpdate draws through it.
  drawer->lines = lines;
  Frames(2);
  EXPECT_EQ(probe->seen, (std::vector<size_t>{1, 1})) << "a frame's line is drawn in that frame only";
  EXPECT_TRUE(lines->Lines().empty());

  // Destroy only queues the node. Its OnDestroy runs after the next frame's render pass, so the
  // red line waits for the pass after that.
  world.Destroy(drawer->Node());
  Frames(1);
  ASSERT_EQ(lines->Lines().size(), 1u) << "drawn after rendering, so kept for the next pass";
  EXPECT_EQ(lines->Lines()[0].color, Rgba::Red());
  Frames(1);
  EXPECT_EQ(probe->seen.back(), 1u);
  EXPECT_TRUE(lines->Lines().empty());
}

TEST_F(DebugLinesTest, EditorLinesTakeTheCurrentEditorColourForOneFrame) {
  lines->SetShowEditorLines(true);
  EXPECT_EQ(lines->EditorColor(), Rgba::White());
  lines->SetEditorColor(Rgba::Cyan());
  lines->DrawEditorLine({0, 0, 0}, {0, 0, 2});
  lines->SetEditorColor(Rgba::Magenta());
  // Each line takes the colour current when it is drawn, so the first stays cyan after the change
  // to magenta.
  lines->DrawEditorLine({0, 0, 0}, {0, 0, 3});
  ASSERT_EQ(lines->Lines().size(), 2u);
  EXPECT_TRUE(lines->Lines()[0].editor);
  EXPECT_EQ(lines->Lines()[0].color, Rgba::Cyan());
  EXPECT_EQ(lines->Lines()[1].color, Rgba::Magenta());
  Frames(1);
  EXPECT_TRUE(lines->Lines().empty());
}

TEST_F(DebugLinesTest, EditorLinesAreKeptOnlyWhileShown) {
  EXPECT_FALSE(lines->KeepsEditorLines());
  lines->DrawEditorLine({0, 0, 0}, {0, 0, 2});
  lines->DrawLine({0, 0, 0}, {0, 0, 1}, Rgba::Red(), 0.0f);
  ASSERT_EQ(lines->Lines().size(), 1u) << "game-view lines are kept either way";
  EXPECT_FALSE(lines->Lines()[0].editor);

  // Editor lines drawn while hidden are dropped, not stored: showing them now does not bring back
  // the earlier one, and the list reaches two, not three.
  lines->SetShowEditorLines(true);
  EXPECT_TRUE(lines->KeepsEditorLines());
  lines->DrawEditorLine({0, 0, 0}, {0, 0, 2});
  ASSERT_EQ(lines->Lines().size(), 2u);
  EXPECT_TRUE(lines->Lines()[1].editor);

  World bare;  // no collector: the silent sink keeps nothing
  EXPECT_FALSE(DebugLines::Get().KeepsEditorLines());
}

TEST_F(DebugLinesTest, GameCodeReachesTheCurrentWorldsCollectorOrASilentSink) {
  EXPECT_EQ(&DebugLines::Get(), static_cast<IDebugLines*>(lines));
  DebugLines::Get().DrawLine({}, {1, 1, 1}, Rgba::Blue(), 1.0f);
  EXPECT_EQ(lines->Lines().size(), 1u);

  {
    World bare;  // the latest world is the current one; it has no collector
    IDebugLines& sink = DebugLines::Get();
    EXPECT_NE(&sink, static_cast<IDebugLines*>(lines));
    sink.DrawLine({}, {1, 0, 0}, Rgba::Red(), 1.0f);
    // Saved so the sink gets its former colour back when the check is done.
    Rgba before = sink.EditorColor();
    sink.SetEditorColor(Rgba::Green());
    EXPECT_EQ(sink.EditorColor(), Rgba::Green()) << "the colour is still state to set and restore";
    sink.SetEditorColor(before);
  }
  EXPECT_EQ(lines->Lines().size(), 1u);

  // Built directly, not added as a system, so Get() returns it only once it is the override.
  // SetOverride hands back the previous override, null here.
  DebugLineCollector other(world);
  EXPECT_EQ(DebugLines::SetOverride(&other), nullptr);
  EXPECT_EQ(&DebugLines::Get(), static_cast<IDebugLines*>(&other));
  // Cleared before other goes out of scope, or Get() would return a dangling reference.
  DebugLines::SetOverride(nullptr);
}

TEST_F(DebugLinesTest, ARunawayLoopCannotGrowTheListWithoutBound) {
  CapturingLogSink log;
  // The ten lines past MAX_LINES are dropped. A zero duration still means one frame, so a single
  // step then empties the full list.
  for (size_t i = 0; i < DebugLineCollector::MAX_LINES + 10; ++i) lines->DrawLine({}, {1, 0, 0}, Rgba::Red(), 0.0f);
  EXPECT_EQ(lines->Lines().size(), DebugLineCollector::MAX_LINES);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning, not one per dropped line";
  Frames(1);
  EXPECT_TRUE(lines->Lines().empty());
}

}  // namespace
