/*
 * Shows and flips one of two stored preferences, chosen by kind_. The component holds no on/off
 * state of its own: IsOn asks the preferences each time, and Refresh paints label and image from
 * that answer. The click subscription lasts only while the component is enabled.
 */
#include "game/ui/menu/SoundSwitch.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/utils/SoundPrefs.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT_ENUM(SoundSwitchKind, {SoundSwitchKind::Sound, "Sound"}, {SoundSwitchKind::Music, "Music"});

ENGINE_REFLECT(SoundSwitch) {
  type.Field("kind", &SoundSwitch::kind_);
  type.Field("button", &SoundSwitch::button_);
  type.Field("image", &SoundSwitch::image_);
  type.Field("label", &SoundSwitch::label_);
  type.Field("onText", &SoundSwitch::onText_);
  type.Field("offText", &SoundSwitch::offText_);
  type.Field("onColor", &SoundSwitch::onColor_);
  type.Field("offColor", &SoundSwitch::offColor_);
}

bool SoundSwitch::IsOn() const {
  return kind_ == SoundSwitchKind::Sound ? Utils::SoundPrefs::IsSoundOn() : Utils::SoundPrefs::IsMusicOn();
}

void SoundSwitch::Toggle() {
  // The new state is worked out from the stored one, so a change made elsewhere since the last
  // refresh is still flipped correctly.
  const bool on = !IsOn();
  if (kind_ == SoundSwitchKind::Sound)
    Utils::SoundPrefs::SetSoundOn(on, GetWorld());
  else
    Utils::SoundPrefs::SetMusicOn(on, GetWorld());
  Refresh();
}

void SoundSwitch::OnEnable() {
  // subscribed_ keeps a repeated enable from subscribing twice, which would make one tap flip the
  // switch and flip it back.
  if (Engine::Button* button = button_.Get(); button != nullptr && !subscribed_) {
    button->OnClick.Subscribe(this, &SoundSwitch::Toggle);
    subscribed_ = true;
  }
  // Runs even without a button, so the display catches up with changes made while the switch was
  // disabled.
  Refresh();
}

void SoundSwitch::OnDisable() {
  if (Engine::Button* button = button_.Get(); button != nullptr && subscribed_) button->OnClick.Unsubscribe(this, &SoundSwitch::Toggle);
  // Cleared even when the button is gone, so the next enable can subscribe again.
  subscribed_ = false;
}

void SoundSwitch::OnCheckContent() {
  if (!button_) button_ = GetComponent<Engine::Button>();
  if (!image_) image_ = GetComponent<Engine::Image>();
}

void SoundSwitch::Refresh() {
  const bool on = IsOn();
  if (Engine::Text* label = label_.Get()) label->SetText(on ? onText_ : offText_);
  if (Engine::Image* image = image_.Get()) image->SetColor(on ? onColor_ : offColor_);
}

}  // namespace Corvane::UI::Components
