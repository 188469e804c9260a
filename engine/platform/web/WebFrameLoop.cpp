#include "engine/platform/web/WebFrameLoop.h"

#include <emscripten.h>

#include <memory>

#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebStorage.h"

namespace Engine {

namespace {

struct LoopState {
  WebFrameLoop::Callbacks callbacks;
  bool held = false;
  bool ended = false;
  bool shown = false;
};

void Tick(void* arg) {
  auto* state = static_cast<LoopState*>(arg);
  if (state->ended) {
    // The run's saves are kept already; the end waits for their lasting copies.
    if (WebStorage::IsCatchingUp()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<LoopState> owned(state);
    if (owned->callbacks.ended) owned->callbacks.ended();
    return;
  }
  if (WebPage::IsHidden()) {
    state->held = true;
    return;
  }
  if (state->held) {
    state->held = false;
    if (state->callbacks.resumed) state->callbacks.resumed();
  }
  state->ended = !state->callbacks.frame();
  if (state->ended && state->callbacks.ending) state->callbacks.ending();
  if (!state->shown) {
    state->shown = true;
    WebPage::ReportReady();  // the first frame is on the canvas
  }
}

}  // namespace

void WebFrameLoop::Start(Callbacks callbacks) {
  auto* state = new LoopState{std::move(callbacks)};
  // 0 frames a second: the browser's animation frames; no simulated infinite loop, so the
  // caller returns normally and its objects stay alive.
  emscripten_set_main_loop_arg(Tick, state, 0, 0);
}

}  // namespace Engine
