#pragma once
// ReferenceLog: the one line content validation logs when it fills a missing reference of an
// enemy component. The wording differs a little between components ("has be set", "has be
// setting", "has be setted"); each passes its own format, with {0} what was set, {1} the node's
// path and {2} the wall-clock minutes:seconds.fffff of the moment.
#include <string>

namespace Engine {
class SceneNode;
}

namespace Corvane::Gameplay::Enemies {

class ReferenceLog {
 public:
  static constexpr const char* SET_FORMAT = "<color=#1B8BB5>{0} has be set for \"{1}\"</color> {2}";
  static constexpr const char* SETTING_FORMAT = "<color=#1B8BB5>{0} has be setting for \"{1}\"</color> {2}";
  static constexpr const char* SETTED_FORMAT = "<color=#1B8BB5>{0} has be setted for \"{1}\"</color> {2}";

  // Logs the format (at info level) for `what` on `node`.
  static void Filled(const char* format, const std::string& what, const Engine::SceneNode* node);
  // "mm:ss.fffff" of the wall clock.
  static std::string Stamp();
};

}  // namespace Corvane::Gameplay::Enemies
