/*
 * Fills in the consent question, opens the popup and forwards the answer to a stored callback.
 */
#include "game/ui/popup/PopupConsent.h"

#include "game/core/Const.h"
#include "game/ui/popup/Phrase.h"

#include <string>
#include <utility>

namespace Velmo {

PopupConsent* PopupConsent::SetDefault() {
  std::string question = Phrase::Get("Consent/AskConsent");
  static constexpr std::string_view NAME = "{name}";
  for (size_t at = question.find(NAME); at != std::string::npos; at = question.find(NAME, at)) {
    question.replace(at, NAME.size(), Const::GAME_NAME);
    // Resumes after the inserted title, so a title containing the placeholder cannot loop forever.
    // A match at 4 with a 5-character title continues at 9.
    at += Const::GAME_NAME.size();
  }
  Phrase::SetVerbatim(QuestionText.get(), std::move(question));
  return this;
}

void PopupConsent::Show(std::function<void(bool)> callback) {
  _callback = std::move(callback);
  ActivatePopup();
}

void PopupConsent::SetConsent(bool isConsent) {
  // The callback stays stored after answering, until `Show` or `callback()` replaces it.
  if (_callback) {
    auto answer = _callback;  // the answer may show the popup again with a new callback
    answer(isConsent);
  }
}

}  // namespace Velmo
