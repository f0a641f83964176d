/*
 * Ties the controls of the options screens to PlayerPrefs, which holds the lasting copy of each
 * choice. Every Start paints its controls from the stored values, and the OptionChil and slider
 * ones then add listeners, while the other clicks arrive through the MenuButton registrations. A
 * change goes the other way: it is shown, written and saved, and a sound or track change is then
 * passed on to the music managers if they exist. Scene references are checked before use, so a
 * panel may lack some of its parts.
 */
#include "game/flow/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/menu_button.h"
#include "game/show/music_and_sound_man.h"
#include "game/show/music_manager.h"
#include "game/state/game_speed.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace engine;

ENGINE_COMPONENT(OptionChil, ENGINE_FIELD(OptionChil, key), ENGINE_FIELD(OptionChil, bttn),
                 ENGINE_FIELD(OptionChil, go_On), ENGINE_FIELD(OptionChil, go_Off), ENGINE_FIELD(OptionChil, _status),
                 ENGINE_FIELD(OptionChil, onWhenUnset));
ENGINE_COMPONENT(OptionManager, ENGINE_FIELD(OptionManager, isJoyRight), ENGINE_FIELD(OptionManager, JoyLeft),
                 ENGINE_FIELD(OptionManager, JoyRight), ENGINE_FIELD(OptionManager, btnLeft),
                 ENGINE_FIELD(OptionManager, btnRight), ENGINE_FIELD(OptionManager, GUI_OPJoy),
                 ENGINE_FIELD(OptionManager, txtSide));
ENGINE_COMPONENT(AudioDisplayOptions, ENGINE_FIELD(AudioDisplayOptions, musicVolume),
                 ENGINE_FIELD(AudioDisplayOptions, soundVolume), ENGINE_FIELD(AudioDisplayOptions, txtTrack),
                 ENGINE_FIELD(AudioDisplayOptions, fullOn), ENGINE_FIELD(AudioDisplayOptions, fullOff),
                 ENGINE_FIELD(AudioDisplayOptions, tracks));
ENGINE_COMPONENT(SpeedgameScript, ENGINE_FIELD(SpeedgameScript, slider), ENGINE_FIELD(SpeedgameScript, txtInfo));

// The menu buttons' calls into OptionManager (MenuButton).
void DeclareOptionManagerMenuCalls() {
  MenuButton::RegisterAll<OptionManager>(
      "OptionManager", {MENU_CALL(OptionManager, clickOpJoy), MENU_CALL(OptionManager, clickBack),
                        MENU_CALL(OptionManager, clickActiveLeft), MENU_CALL(OptionManager, clickActiveRight)});
  // AudioDisplayOptions is registered here too, although the function is named after OptionManager
  // alone.
  MenuButton::RegisterAll<AudioDisplayOptions>(
      "AudioDisplayOptions", {MENU_CALL(AudioDisplayOptions, NextTrack), MENU_CALL(AudioDisplayOptions, PreviousTrack),
                              MENU_CALL(AudioDisplayOptions, ToggleFullScreen)});
}

namespace {
void Show(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SideText(Text* t, bool right) {
  if (t) t->text = right ? "JOYSTICK: RIGHT" : "JOYSTICK: LEFT";
}
}  // namespace

// ---- OptionChil ----

void OptionChil::Start() {
  // Only a stored 1 counts as on. The default applies just while the key is absent and is not
  // written back, so the key stays unset until the first click.
  _status = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) == 1 : onWhenUnset;
  ShowStatus();
  // The listeners hold a handle instead of a raw this, so a click that comes after the component
  // is gone does nothing.
  Handle<OptionChil> self(this);
  for (const Handle<Button>& b : bttn)
    if (b)
      b->onClick.AddListener([self] {
        if (self) self->OnClickButton();
      });
}

void OptionChil::ShowStatus() {
  Show(go_On, _status);
  Show(go_Off, !_status);
}

void OptionChil::OnClickButton() {
  _status = !_status;
  ShowStatus();
  PlayerPrefs::SetInt(key, _status ? 1 : 0);
  PlayerPrefs::Save();
  // Called after the store, so a preference read from inside changeInfo already has the new value.
  if (MusicAndSoundMan::Instance) MusicAndSoundMan::Instance->changeInfo();
}

// ---- OptionManager ----

void OptionManager::Start() {
  Show(GUI_OPJoy, false);
  // 0 means left and any other value right. The objects are shown crosswise: for 0, JoyRight and
  // btnLeft are active while JoyLeft and btnRight are hidden.
  const int v = PlayerPrefs::GetInt(keys::JoyLeft);
  isJoyRight = v != 0;
  Show(JoyRight, !isJoyRight);
  Show(btnLeft, !isJoyRight);
  Show(JoyLeft, isJoyRight);
  Show(btnRight, isJoyRight);
  SideText(txtSide.get(), isJoyRight);
}

void OptionManager::clickOpJoy() { Show(GUI_OPJoy, true); }
void OptionManager::clickBack() { Show(GUI_OPJoy, false); }

// Must leave the same objects active as Start does for a stored 0, or the panel would look
// different after a reload.
void OptionManager::clickActiveLeft() {
  Show(JoyLeft, false);
  Show(JoyRight, true);
  PlayerPrefs::SetInt(keys::JoyLeft, 0);
  PlayerPrefs::Save();
  isJoyRight = false;
  Show(btnLeft, true);
  Show(btnRight, false);
  SideText(txtSide.get(), false);
}

void OptionManager::clickActiveRight() {
  Show(JoyRight, false);
  Show(JoyLeft, true);
  PlayerPrefs::SetInt(keys::JoyLeft, 1);
  PlayerPrefs::Save();
  isJoyRight = true;
  Show(btnRight, true);
  Show(btnLeft, false);
  SideText(txtSide.get(), true);
}

// ---- AudioDisplayOptions ----

void AudioDisplayOptions::Start() {
  Handle<AudioDisplayOptions> self(this);
  const std::pair<Slider*, const char*> sliders[] = {{musicVolume.get(), keys::MusicVolume},
                                                     {soundVolume.get(), keys::SoundVolume}};
  for (const auto& entry : sliders) {
    Slider* slider = entry.first;
    const char* key = entry.second;
    if (!slider) continue;
    // Set without notifying, so that opening the panel does not store the volume again.
    slider->SetValueWithoutNotify(MusicAndSoundMan::StoredVolume(key));
    slider->onValueChanged.AddListener([self, key](float v) {
      if (self) self->StoreVolume(key, v);
    });
  }
  SetTrack(PlayerPrefs::GetInt(keys::MusicTrack));
  ShowFullScreen();
}

void AudioDisplayOptions::Update() {
  if (Screen::fullScreen() != shownFull_) ShowFullScreen();
}

void AudioDisplayOptions::StoreVolume(const char* key, float v) {
  // Kept to whole hundredths within 0 to 1: a slider at 0.456 stores 0.46.
  PlayerPrefs::SetFloat(key, std::clamp(std::round(v * 100) / 100, 0.f, 1.f));
  PlayerPrefs::Save();
  if (MusicAndSoundMan::Instance) MusicAndSoundMan::Instance->changeInfo();
}

std::string AudioDisplayOptions::TrackName(int track) {
  return track <= 0 ? "SHUFFLE" : "TRACK " + std::to_string(track);
}

void AudioDisplayOptions::SetTrack(int track) {
  if (track < 0 || track > tracks) track = 0;  // a number no track has: shuffle
  // The label is written before the early return below, because Start calls this with the track
  // already stored and still needs the text.
  if (txtTrack) txtTrack->text = TrackName(track);
  // Without this, opening the panel would restart the music.
  if (PlayerPrefs::GetInt(keys::MusicTrack) == track) return;
  PlayerPrefs::SetInt(keys::MusicTrack, track);
  PlayerPrefs::Save();
  if (MusicManager::Instance) MusicManager::Instance->playClipBG();  // heard at once
}

// The choices form a ring of tracks + 1 values, shuffle being 0. With 3 tracks, next from 3 gives
// 4 % 4 = 0, and previous from 0 gives 3 % 4 = 3; adding tracks steps back by one without going
// negative.
void AudioDisplayOptions::NextTrack() { SetTrack((PlayerPrefs::GetInt(keys::MusicTrack) + 1) % (tracks + 1)); }
void AudioDisplayOptions::PreviousTrack() { SetTrack((PlayerPrefs::GetInt(keys::MusicTrack) + tracks) % (tracks + 1)); }

void AudioDisplayOptions::ToggleFullScreen() {
  Screen::SetFullScreen(!Screen::fullScreen());  // the app stores it as F11's change
  ShowFullScreen();
}

void AudioDisplayOptions::ShowFullScreen() {
  // Remembered so that Update repaints only when the state differs from what is shown.
  shownFull_ = Screen::fullScreen();
  Show(fullOn.get(), shownFull_);
  Show(fullOff.get(), !shownFull_);
}

// ---- SpeedgameScript ----

float SpeedgameScript::RoundSpeed(float v) {
  // Rounds the decimal the player sees, not its binary neighbour: 0.35f lies a hair below 0.35
  // and still counts as a tie.
  const double tenths = static_cast<double>(v) * 10.0;
  const double below = std::floor(tenths);
  double r = std::round(tenths);
  // std::round sends ties away from zero, so ties are settled here by the even neighbour. 0.25
  // gives tenths 2.5 and below 2, which is even, so 0.2; 0.35f gives about 3.4999999 and below 3,
  // which is odd, so 4 and 0.4.
  if (std::fabs(tenths - below - 0.5) < 1e-4) r = std::fmod(below, 2.0) == 0 ? below : below + 1;
  return static_cast<float>(r / 10.0);
}

std::string SpeedgameScript::Caption(float v) {
  char buf[32];
  // Tries more significant digits until the text reads back as the same float; nine are enough for
  // any finite float. 0.8f stops at the first pass with "0.8", where its exact value would print a
  // long tail.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return std::string("gamespeed: ") + buf;
}

void SpeedgameScript::Start() {
  const float stored = StoredGameSpeed();
  if (slider) {
    slider->SetValueWithoutNotify(stored);
    Handle<SpeedgameScript> self(this);
    slider->onValueChanged.AddListener([self](float) {
      if (self) self->onChangeValue();
    });
  }
  if (txtInfo) txtInfo->text = Caption(stored);
}

void SpeedgameScript::onChangeValue() {
  if (!slider) return;
  // The slider keeps its unrounded position; the caption and the preference share the rounded
  // value, so the player reads exactly what is stored.
  const float v = RoundSpeed(slider->value);
  if (txtInfo) txtInfo->text = Caption(v);
  PlayerPrefs::SetFloat(keys::GameSpeed, v);
  PlayerPrefs::Save();
}

}  // namespace game
