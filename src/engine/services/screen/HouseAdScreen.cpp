/*
 * Draws a house advertisement and passes the player's wish to close it to a callback. Open builds
 * everything once, with the close button dimmed and disabled, and keeps handles to the parts that
 * change; Refresh then applies each state it is given to those parts. No time is kept here and a
 * press does not close the screen by itself: whoever receives the callback decides and calls
 * Close. Close clears the handles, so a Refresh after it changes nothing.
 */
#include "engine/services/screen/HouseAdScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <string>

namespace engine::services {
namespace {

// Design sizes (1080-pixel height).
constexpr Vec2 PANEL_SIZE{1360, 700};
// Also sets the height of the label's box and the place of the countdown badge, so the top line
// stays aligned when this changes.
constexpr Vec2 CLOSE_SIZE{300, 100};
constexpr float BADGE_SIZE = 100;
constexpr int TITLE_SIZE = 110;
constexpr int TAGLINE_SIZE = 40;
constexpr int HINT_SIZE = 36;
constexpr int LABEL_SIZE = 30;
constexpr int COUNTDOWN_SIZE = 50;
constexpr int CAPTION_SIZE = 38;
// A close button that cannot be pressed yet shows through, dimmed.
constexpr float DISABLED_ALPHA = 0.4f;

// Whole seconds left, counted up so the last second reads 1, not 0.
std::string CountdownText(double remaining) {
  // The tiny subtraction absorbs rounding error: 5.0000000001 reads 5 and not 6, while 4.2 still
  // reads 5.
  return std::to_string(static_cast<long long>(std::ceil(remaining - 1e-9)));
}

}  // namespace

void HouseAdScreen::Open(const HouseAdContent& content, std::function<void()> onClosePressed) {
  _onClosePressed = std::move(onClosePressed);
  _rewarded = content.Rewarded;
  const ServiceScreenLook& look = ServiceScreen::Look();
  if (!_screen.Open("HouseAdvertisement", look.BackdropColor)) return;
  Transform* root = _screen.root();

  // The worktable along the bottom, the cloth laid on it.
  if (ServiceScreen::Picture(look.Backdrop)) {
    // Spans the full width and the lower 60% of the screen. The picture is stretched to fill that,
    // whatever its own proportions.
    GameObject* table = ServiceScreen::AddRect("Table", root, {0, 0}, {1, 0.6f});
    if (Image* picture = ServiceScreen::AddPicture(table, look.Backdrop))
      picture->SetPreserveAspect(false);
  }
  GameObject* panel =
      ServiceScreen::Place("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, PANEL_SIZE);
  ServiceScreen::AddPanel(panel);
  Transform* p = panel->transform();
  const bool pictured = ServiceScreen::Picture(look.AdPicture) != nullptr;
  if (pictured) {
    // Covers 50 to 510 of the panel's 1360 units, about 0.375 of its width, which is why the words
    // start at 0.38 when it is there.
    GameObject* picture =
        ServiceScreen::Place("Picture", p, {0, 0.5f}, {0, 0.5f}, {50, 0}, {460, 640});
    ServiceScreen::AddPicture(picture, look.AdPicture);
  }
  // The words take the panel right of the picture, or all of it; without a line on a reward
  // they sit lower, in the middle.
  const float from = pictured ? 0.38f : 0.06f;
  // Moves title and tagline together: the title's band goes from 0.66-0.90 to 0.58-0.82 of the
  // panel's height.
  const float lift = _rewarded ? 0 : -0.08f;
  ServiceScreen::AddText("Title", p, {from, 0.66f + lift}, {0.95f, 0.9f + lift}, content.Title,
                         TITLE_SIZE, TextAnchor::MiddleCenter, look.TitleColor, true);
  ServiceScreen::AddText("Tagline", p, {from, 0.40f + lift}, {0.95f, 0.64f + lift},
                         ServiceScreen::Phrase("Services/AdTagline", ""), TAGLINE_SIZE,
                         TextAnchor::MiddleCenter, look.BodyColor);
  // Made even without a reward, with empty text; Refresh changes it only for a rewarded
  // advertisement.
  _hint = ServiceScreen::AddText(
      "RewardHint", p, {from, 0.12f}, {0.95f, 0.34f},
      _rewarded
          ? ServiceScreen::Phrase("Services/AdRewardHint", "Watch to the end to earn your reward")
          : std::string(),
      HINT_SIZE, TextAnchor::MiddleCenter, look.AccentColor, true);

  // Along the top, inside the part of the screen a television never crops.
  GameObject* safe = ServiceScreen::AddRect("SafeArea", root, {0.05f, 0.05f}, {0.95f, 0.95f});
  Transform* top = safe->transform();
  std::string label = ServiceScreen::Phrase("Services/AdLabel", "Advertisement");
  if (content.TestMode) label += " - " + ServiceScreen::Phrase("Services/AdTestMode", "Test mode");
  GameObject* labelBox =
      ServiceScreen::Place("LabelBox", top, {0, 1}, {0, 1}, {0, 0}, {900, CLOSE_SIZE.y});
  ServiceScreen::AddText("Label", labelBox->transform(), {0, 0}, {1, 1}, label, LABEL_SIZE,
                         TextAnchor::MiddleLeft, look.FaintColor);
  // Its right edge is 24 units left of the close button, and its pivot at half height centres it
  // on that button.
  GameObject* badge =
      ServiceScreen::Place("CountdownBadge", top, {1, 1}, {1, 0.5f},
                           {-CLOSE_SIZE.x - 24, -CLOSE_SIZE.y / 2}, {BADGE_SIZE, BADGE_SIZE});
  _badge = ServiceScreen::AddPicture(badge, look.Badge);
  // Shows the full length until the first Refresh brings the time left.
  _countdown = ServiceScreen::AddText("Countdown", badge->transform(), {0, 0}, {1, 1},
                                      CountdownText(content.LengthSeconds), COUNTDOWN_SIZE,
                                      TextAnchor::MiddleCenter, look.TitleColor, true);

  // Leaving a rewarded advertisement early is a skip; Refresh changes the caption to "Close" once
  // it has played out.
  const std::string caption = _rewarded ? ServiceScreen::Phrase("Services/AdSkip", "Skip")
                                        : ServiceScreen::Phrase("Services/AdClose", "Close");
  Button* close = ServiceScreen::AddButton("CloseButton", top, {1, 1}, {1, 1}, caption,
                                           CAPTION_SIZE, [this] { PressClose(); });
  RectTransform* rect = close->gameObject()->rectTransform();
  rect->SetPivot({1, 1});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta(CLOSE_SIZE);
  _close = close;
  // Set to true first because ShowClosable returns early when the value does not change; without
  // this the button would stay enabled and undimmed. The handle above must be set by then too.
  _closable = true;
  ShowClosable(false);
  _screen.Select(close);
  // The back key does not depend on the button being enabled, so a press can reach the callback
  // before closing is allowed.
  _screen.OnBackKey([this] { PressClose(); });
}

// Acts only on a change, so repeated refreshes with the same state leave the button alone. The
// caption keeps its colour and changes only in alpha.
void HouseAdScreen::ShowClosable(bool enabled) {
  Button* close = _close.get();
  if (!close || enabled == _closable) return;
  _closable = enabled;
  close->SetInteractable(enabled);
  const float alpha = enabled ? 1.0f : DISABLED_ALPHA;
  if (auto* image = close->GetComponent<Image>()) image->SetColor(Color::White().WithAlpha(alpha));
  if (Text* caption = ServiceScreen::CaptionOf(close))
    caption->SetColor(caption->color().WithAlpha(alpha));
}

void HouseAdScreen::Refresh(const HouseAdState& state) {
  ShowClosable(state.CloseEnabled);
  if (Button* close = _close.get(); close && state.PlayedOut && _rewarded) {
    if (Text* caption = ServiceScreen::CaptionOf(close))
      caption->SetText(ServiceScreen::Phrase("Services/AdClose", "Close"));
  }
  // The number is a separate text, so it is emptied as well as the badge picture being switched
  // off.
  if (Text* countdown = _countdown.get())
    countdown->SetText(state.PlayedOut ? std::string() : CountdownText(state.RemainingSeconds));
  if (Image* badge = _badge.get()) badge->SetEnabled(!state.PlayedOut);
  if (Text* hint = _hint.get(); hint && _rewarded && state.PlayedOut)
    hint->SetText(ServiceScreen::Phrase("Services/AdRewardEarned", "Reward earned"));
}

void HouseAdScreen::Close() {
  _screen.Close();
  _onClosePressed = nullptr;
  _close = nullptr;
  _countdown = nullptr;
  _badge = nullptr;
  _hint = nullptr;
}

// Calls a copy of the callback, because Close clears the stored one and would otherwise destroy
// the function while it runs. Without a callback a press does nothing.
void HouseAdScreen::PressClose() {
  // The advertisement decides; it may close this screen from inside the call.
  if (auto press = _onClosePressed) press();
}

}  // namespace engine::services
