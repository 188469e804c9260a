#pragma once
// SoundSwitch: one of the settings popup's two switches, Sound (every effect) or Music. A tap
// flips it: the preferences store keeps the new state and the game's sound follows at once. The
// label and the button's colour show the state.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Corvane::UI::Components {

enum class SoundSwitchKind { Sound, Music };

class SoundSwitch : public Engine::Component {
  ENGINE_REFLECTED(SoundSwitch);

 public:
  bool IsOn() const;
  // Flips the switch, as a tap does.
  void Toggle();

  SoundSwitchKind Kind() const { return kind_; }
  Engine::Button* GetButton() const { return button_.Get(); }

  void OnEnable() override;
  void OnDisable() override;
  // Takes the button and the image of its own node when content leaves them empty.
  void OnCheckContent() override;

 private:
  void Refresh();

  SoundSwitchKind kind_ = SoundSwitchKind::Sound;
  Engine::Ref<Engine::Button> button_;
  Engine::Ref<Engine::Image> image_;
  Engine::Ref<Engine::Text> label_;
  std::string onText_ = "ON";
  std::string offText_ = "OFF";
  Engine::Rgba onColor_ = Engine::Rgba(0.24f, 0.86f, 0.52f, 1.0f);
  Engine::Rgba offColor_ = Engine::Rgba(0.55f, 0.58f, 0.66f, 1.0f);
  bool subscribed_ = false;
};

}  // namespace Corvane::UI::Components
