/*
 * Puts the star rating question on a ServiceScreen overlay and passes the result back as a number,
 * 0 meaning no rating. Star buttons, "Not now", the back key and a failed opening all end in
 * Choose, which closes the dialog and then calls the stored answer. Close on its own drops the
 * answer without calling it.
 */
#include "engine/services/screen/ReviewDialogScreen.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"

#include <string>

namespace engine::services {
void ReviewDialogScreen::Open(Answer answer) {
  // Stored before the screen opens, because the failure path below already needs it to report 0.
  _answer = std::move(answer);
  const ServiceScreenLook& look = ServiceScreen::Look();
  if (!_screen.Open("ReviewDialog", look.DimColor)) {
    // Nobody could answer a dialog that is not there.
    Choose(0);
    return;
  }
  GameObject* panel =
      ServiceScreen::AddRect("Panel", _screen.root(), {0.25f, 0.28f}, {0.75f, 0.72f});
  ServiceScreen::AddPanel(panel);
  Transform* p = panel->transform();
  ServiceScreen::AddText(
      "Question", p, {0.05f, 0.65f}, {0.95f, 0.92f},
      ServiceScreen::Phrase("Services/ReviewQuestion", "How do you like the game?"), 44,
      TextAnchor::MiddleCenter, look.TitleColor, true);
  for (int stars = 1; stars <= 5; ++stars) {
    // Left edges run 0.08, 0.25, 0.42, 0.59, 0.76; each button is 0.14 wide, which leaves gaps of
    // 0.03 and ends the row at 0.90.
    const float left = 0.08f + 0.17f * static_cast<float>(stars - 1);
    _buttons[stars] = ServiceScreen::AddButton("Stars" + std::to_string(stars), p, {left, 0.36f},
                                               {left + 0.14f, 0.58f}, std::to_string(stars), 44,
                                               [this, stars] { Choose(stars); });
  }
  Button* notNow = ServiceScreen::AddButton(
      "NotNow", p, {0.3f, 0.08f}, {0.7f, 0.26f},
      ServiceScreen::Phrase("Services/ReviewNotNow", "Not now"), 36, [this] { Choose(0); });
  _buttons[0] = notNow;
  _screen.Select(notNow);
  _screen.OnBackKey([this] { Choose(0); });
}

void ReviewDialogScreen::Close() {
  _screen.Close();
  _answer = nullptr;
  for (auto& b : _buttons) b = nullptr;
}

Button* ReviewDialogScreen::button(int stars) const {
  return stars >= 0 && stars <= 5 ? _buttons[static_cast<std::size_t>(stars)].get() : nullptr;
}

void ReviewDialogScreen::Choose(int stars) {
  // Answer once: the dialog goes before the answer runs.
  Answer answer = std::move(_answer);
  // Close empties _answer, hence the move into a local first. A second Choose then finds nothing
  // to call, and the answer may open the dialog again.
  Close();
  if (answer) answer(stars);
}

}  // namespace engine::services
