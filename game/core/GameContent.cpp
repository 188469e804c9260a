/*
 * Loads the game scene and refuses one whose node tree holds no Meta, then folds that same check
 * into the engine's content report. Validate runs the engine's validator first and LoadScene
 * second, turning an exception from the scene into one more report entry unless an equal one is
 * already there. The tree search follows template instances, so a Meta placed inside an instanced
 * template counts too.
 */
#include "game/core/GameContent.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/core/Meta.h"

namespace Corvane::Core::GameContent {

namespace {

// Whether a node of the tree, or of a template it instances, carries a component of `type`.
bool Holds(const Engine::TemplateNode& root, const Engine::TypeDescription& type) {
  // Nodes still to visit. The last child is taken first, which does not matter since only
  // existence is asked.
  std::vector<const Engine::TemplateNode*> open{&root};
  while (!open.empty()) {
    const Engine::TemplateNode* node = open.back();
    open.pop_back();
    if (node->instanceOf) {
      open.push_back(&node->instanceOf->Root());
      continue;
    }
    for (const Engine::TemplateComponent& c : node->components)
      if (c.type != nullptr && c.type->DerivesFrom(type)) return true;
    for (const Engine::TemplateNode& child : node->children) open.push_back(&child);
  }
  return false;
}

}  // namespace

std::shared_ptr<const Engine::Template> LoadScene() {
  auto scene = Engine::Assets::Load<Engine::Template>(SCENE);
  if (!Holds(scene->Root(), Engine::DescriptionOf<Meta>()))
    throw Engine::ContentError(scene->File(), {},
                               "the game scene has no Meta (the application controller): nothing would start the game");
  return scene;
}

Engine::ValidationReport Validate() {
  Engine::ValidationReport report = Engine::AssetValidator::Run();
  auto add = [&report](Engine::ValidationProblem problem) {
    // Equal means all four of severity, file, path and message; a problem that differs in one is
    // kept.
    const bool known = std::any_of(report.problems.begin(), report.problems.end(), [&](const Engine::ValidationProblem& p) {
      return p.severity == problem.severity && p.file == problem.file && p.jsonPath == problem.jsonPath &&
             p.message == problem.message;
    });
    if (!known) report.problems.push_back(std::move(problem));
  };
  Engine::CapturingLogSink quiet;
  try {
    LoadScene();
  } catch (const Engine::ContentError& e) {
    // Caught ahead of the general handler, which has only what() to report and would lose the JSON
    // path.
    add({Engine::LogLevel::Error, e.File(), e.JsonPath(), e.Detail()});
  } catch (const std::exception& e) {
    add({Engine::LogLevel::Error, std::string(SCENE) + ".json", {}, e.what()});
  }
  Engine::Assets::Clear();
  return report;
}

}  // namespace Corvane::Core::GameContent
