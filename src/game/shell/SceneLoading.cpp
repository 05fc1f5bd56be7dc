#include "game/shell/SceneLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Const.h"
#include "game/core/Manager.h"
#include "game/ui/popup/Phrase.h"

#include <cmath>
#include <string>

namespace Velmo {

namespace {

// The bar is taken as full at this value, so rounding never keeps the
// screen up for a frame more than it needs.
constexpr float FULL = 0.99f;

// A whole number with group separators, as "{0:N0}" writes it in English.
std::string GroupedWholeNumber(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace

std::string SceneLoading::FormatPercent(float value) {
  // Halves round away from zero, as the platform's number formatting does.
  const double percent = static_cast<double>(value) * 100.0;
  return GroupedWholeNumber(std::llround(percent)) + " %";
}

bool SceneLoading::IsUp() {
  const Manager* hub = engine::FindObjectOfType<Manager>(true);
  const SceneLoading* loading = hub ? hub->SceneLoading.get() : nullptr;
  return loading && loading->isShowing() && loading->gameObject()->activeInHierarchy();
}

void SceneLoading::Show(float showSeconds) {
  _progress = 0;
  _maxProgress = 0;
  SetSlider(0);
  gameObject()->SetActive(true);
  if (engine::Animator* animator = Animator.get()) {
    animator->ResetTrigger(TRIGGER_FADE_OUT);
    animator->SetTrigger(TRIGGER_FADE_IN);
  }
  if (_routine.IsRunning()) StopTask(_routine);
  _routine = StartTask(LoadingRoutine(showSeconds));
}

void SceneLoading::SetMaxProgress(float maxProgress) {
  _maxProgress = engine::math::Clamp01(maxProgress);
}

void SceneLoading::AddMaxProgress(float addProgress) {
  _maxProgress = engine::math::Clamp01(_maxProgress + addProgress);
}

void SceneLoading::SetSlider(float value) {
  if (engine::Image* bar = Slider.get()) bar->SetFillAmount(value);
  if (engine::Text* text = ProgressText.get()) text->SetText(FormatPercent(value));
  RefreshCaption();
}

void SceneLoading::RefreshCaption() {
  engine::Text* caption = CaptionText.get();
  if (!caption || CaptionPhrase.empty() || !caption->text().empty()) return;
  Phrase::Set(caption, CaptionPhrase);
}

engine::Task SceneLoading::LoadingRoutine(float seconds) {
  co_await engine::WaitForSeconds(Const::DUR_FADEIN);
  // One frame's share of the whole bar, fixed from here on: the bar then
  // takes about `seconds` to fill at a steady frame rate. The frame that
  // measures it moves nothing.
  float step = seconds > 0 ? engine::Time::deltaTime() / seconds : 1.0f;
  // A frozen clock would hold the screen up for ever; fall back to 60 frames a second.
  if (step <= 0) step = 1.0f / (60.0f * seconds);
  co_await engine::NextFrame();
  while (_progress < FULL) {
    if (_progress != _maxProgress) {
      _progress = engine::math::Clamp(_progress + step, 0.0f, _maxProgress);
      SetSlider(_progress);
    }
    co_await engine::NextFrame();
  }
  if (engine::Animator* animator = Animator.get()) animator->SetTrigger(TRIGGER_FADE_OUT);
  co_await engine::WaitForSeconds(Const::DUR_FADEOUT);
  _routine = {};
  // Last: hiding the object ends this task.
  gameObject()->SetActive(false);
}

}  // namespace Velmo
