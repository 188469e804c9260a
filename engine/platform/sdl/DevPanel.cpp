/*
 * Draws a developer overlay as one Dear ImGui window with tabs and decides which SDL events are
 * kept from the game. ProcessEvent and Draw share visible_: while it is false, neither calls ImGui
 * and only the toggle key has an effect. The capture flags that ProcessEvent reads were worked out
 * by ImGui's NewFrame in an earlier Draw, so input is judged against the panel as it was last
 * shown.
 */
#include "engine/platform/sdl/DevPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/DevPanelRegistry.h"
#include "engine/render/gl/GlRenderer.h"

namespace Engine {

namespace {

// Only what starts something is taken from the game: presses, the wheel, typing. Releases and
// motion always reach it too, so a drag that began in the game and ends over the panel still
// ends (the input state ignores a release it never saw pressed).
bool IsMousePress(Uint32 type) { return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEWHEEL; }

// SDL reports a typed character as a key press and as text input, so both have to be held back.
bool IsKeyPress(Uint32 type) { return type == SDL_KEYDOWN || type == SDL_TEXTINPUT; }

void DrawRendererPage(const RenderStats& stats) {
  const ImGuiIO& io = ImGui::GetIO();
  // The frame time is derived from the rate, 1000 / 50 = 20 ms at 50 frames a second, and is shown
  // as 0 while the rate is still zero.
  ImGui::Text("%.1f frames a second (%.2f ms)", io.Framerate, io.Framerate > 0.0f ? 1000.0f / io.Framerate : 0.0f);
  ImGui::Text("Screen %d x %d pixels, %.0f dpi", Screen::Width(), Screen::Height(), Screen::Dpi());
  ImGui::Separator();
  ImGui::Text("Draw calls      %d", stats.drawCalls);
  ImGui::Text("Cameras         %d", stats.cameras);
  ImGui::Text("Mesh instances  %d (%d culled)", stats.meshInstances, stats.culled);
  ImGui::Text("Blob shadows    %d", stats.blobShadows);
  ImGui::Text("Particles       %d", stats.particles);
  ImGui::Text("Trail vertices  %d", stats.ribbonVertices);
  ImGui::Text("UI vertices     %d", stats.uiVertices);
  ImGui::Text("Debug lines     %d", stats.debugLines);
}

}  // namespace

DevPanel::DevPanel(SDL_Window* window, void* glContext, GlslDialect dialect) {
  // ImGui keeps its current context in a global, so a non-null one means ImGui is already in use.
  if (ImGui::GetCurrentContext() != nullptr) throw InvalidOperationError("Only one developer panel can exist at a time");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini left in the working folder
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
      !ImGui_ImplOpenGL3_Init(dialect == GlslDialect::Es300 ? "#version 300 es" : "#version 330 core")) {
    ImGui::DestroyContext();
    throw NotSupportedError("Could not start the developer panel (Dear ImGui's SDL2 and OpenGL3 back ends)");
  }
}

DevPanel::~DevPanel() {
  // The back ends keep their data with the ImGui context and free GL objects, so they go before
  // it, while the GL context is still current.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevPanel::ProcessEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKQUOTE) {
    // Repeats of a held key are taken as well but do not toggle, or the panel would flicker while
    // the key is down.
    if (event.key.repeat == 0) Toggle();
    return true;
  }
  if (!visible_) return false;
  // ImGui gets each event while the panel is open, even those the game also receives, so its own
  // button and key state stays right.
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  return (IsMousePress(event.type) && io.WantCaptureMouse) || (IsKeyPress(event.type) && io.WantCaptureKeyboard);
}

void DevPanel::Draw(const RenderStats& stats) {
  if (!visible_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();

  ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(340.0f, 300.0f), ImGuiCond_FirstUseEver);
  // Begin clears visible_ when the close box is clicked. End is due even when Begin returns false,
  // hence its place outside this block.
  if (ImGui::Begin("Developer (` to close)", &visible_)) {
    if (ImGui::BeginTabBar("pages")) {
      if (ImGui::BeginTabItem("Renderer")) {
        DrawRendererPage(stats);
        ImGui::EndTabItem();
      }
      // A copy: a page may register or remove pages while it draws.
      const std::vector<DevPanelPage> pages = DevPanelRegistry::Pages();
      for (const DevPanelPage& page : pages) {
        // Titles may repeat; the token keeps the ImGui ids of two pages with the same title apart.
        ImGui::PushID(page.token);
        if (ImGui::BeginTabItem(page.title.c_str())) {
          // An exception leaving here would skip EndTabItem, PopID and End and leave ImGui's
          // stacks unbalanced.
          try {
            page.draw();
          } catch (const std::exception& e) {
            ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "This page failed: %s", e.what());
            // Compared by title, so a page that fails frame after frame is logged once, until a
            // page with another title fails.
            if (failedPage_ != page.title) Log::Error("The developer panel page '" + page.title + "' failed: " + e.what());
            failedPage_ = page.title;
          }
          ImGui::EndTabItem();
        }
        ImGui::PopID();
      }
      ImGui::EndTabBar();
    }
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Engine

