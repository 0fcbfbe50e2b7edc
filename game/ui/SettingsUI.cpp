/*
 * Connects the volume sliders to the sound manager and the gear and close buttons to a popup that
 * holds the game paused. Opening copies the current volumes into the sliders, while dragging one
 * sends its value back and refreshes its percentage. The screen sits on the back stack while the
 * popup is open, so Back closes it the same way as the button. Closing works only while the gear
 * layer is shown, so close the popup before calling Hide.
 */
#include "game/ui/SettingsUI.h"

#include "engine/core/Format.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/GameManager.h"
#include "game/fx/SoundManager.h"

namespace Korvane {

using Management::GameManager;

void SettingsUI::OnCreate() {
  canvas = Object().GetComponent<Canvas>();
  Bind();
}

void SettingsUI::Bind() {
  // The handlers read soundManager when they fire, so it may be assigned after OnCreate; without
  // it the percentages still follow the sliders.
  if (masterSlider)
    masterSlider->OnValueChanged.Add([this](float v) {
      if (soundManager) soundManager->SetMasterVolume(v);
      UpdateMasterText();
    });
  if (musicSlider)
    musicSlider->OnValueChanged.Add([this](float v) {
      if (soundManager) soundManager->SetMusicVolume(v);
      UpdateMusicText();
    });
  if (sfxSlider)
    sfxSlider->OnValueChanged.Add([this](float v) {
      if (soundManager) soundManager->SetSFXVolume(v);
      UpdateSfxText();
    });
  if (settingsButton) settingsButton->OnClick.Add([this] { ShowSettings(); });
  if (closeButton) closeButton->OnClick.Add([this] { HideSettings(); });
}

void SettingsUI::Show() {
  if (canvas) canvas->Show();
}

void SettingsUI::Hide() {
  if (canvas) canvas->Hide();
}

bool SettingsUI::Shown() const { return canvas && canvas->IsShown(); }

bool SettingsUI::DisplayingSettings() const { return Shown() && popupCanvas && popupCanvas->IsShown(); }

TouchReceiver* SettingsUI::GraphicRaycaster() const { return canvas ? canvas->Receiver() : nullptr; }

void SettingsUI::ShowSettings() {
  if (!Shown()) return;
  BackStack::Push(this);
  if (soundManager) {
    // Set without notifying, so opening the popup does not write the volumes back through the
    // handlers. The handlers also refresh the texts, hence the explicit updates below.
    if (masterSlider) masterSlider->SetValueWithoutNotify(soundManager->GetMasterVolume());
    if (musicSlider) musicSlider->SetValueWithoutNotify(soundManager->GetMusicVolume());
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(soundManager->GetSfxVolume());
  }
  UpdateMasterText();
  UpdateMusicText();
  UpdateSfxText();
  if (popupCanvas) popupCanvas->Show();
  if (!GameManager::IsPaused()) GameManager::Pause();
}

// Keeps the back stack from holding a disabled screen.
void SettingsUI::OnDisable() { BackStack::Remove(this); }

bool SettingsUI::OnBack() {
  // Returning false reports that Back was not used here.
  if (!DisplayingSettings()) return false;
  HideSettings();
  return true;
}

void SettingsUI::HideSettings() {
  if (!Shown()) return;
  BackStack::Remove(this);
  if (popupCanvas) popupCanvas->Hide();
  if (GameManager::IsPaused()) GameManager::Play();
}

namespace {
void ShowPercent(Text* text, const Slider* slider) {
  if (!text || !slider) return;
  char buf[16];
  Format::Percent(buf, sizeof buf, slider->Value());
  text->SetText(buf);
}
}  // namespace

void SettingsUI::UpdateMasterText() { ShowPercent(masterPercentText, masterSlider); }
void SettingsUI::UpdateMusicText() { ShowPercent(musicPercentText, musicSlider); }
void SettingsUI::UpdateSfxText() { ShowPercent(sfxPercentText, sfxSlider); }

}  // namespace Korvane
