/*
 * Draws a house advertisement and passes close presses on; it keeps no time and grants nothing
 * itself. Open builds the controls with the close button disabled, then Refresh updates the
 * countdown, the button and the hint from the state it is given. Button and back key both end in
 * PressClose, which calls the owner's handler. The screen goes away only when Close is called.
 */
#include "engine/services/screen/HouseAdScreen.h"

#include "engine/render/Text.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <string>

namespace engine::services {
namespace {

const Color BACKDROP{0.04f, 0.03f, 0.05f, 1.0f};
const Color LABEL_COLOR{0.70f, 0.68f, 0.72f, 1.0f};
const Color TITLE_COLOR{0.95f, 0.92f, 0.88f, 1.0f};

// Whole seconds left, counted up so the last second reads 1, not 0.
std::string CountdownText(double remaining) {
  // Rounding up shows 4.2 as 5 and 0.3 as 1. The tiny subtraction stops floating-point noise just
  // above 5 from showing as 6.
  return std::to_string(static_cast<long long>(std::ceil(remaining - 1e-9)));
}

}  // namespace

void HouseAdScreen::Open(const HouseAdContent& content, std::function<void()> onClosePressed) {
  // Stored before the overlay is built, so it is kept even if there is no engine to show it in.
  _onClosePressed = std::move(onClosePressed);
  _rewarded = content.Rewarded;
  if (!_screen.Open("HouseAdvertisement", BACKDROP)) return;
  Transform* root = _screen.root();

  std::string label = ServiceScreen::Phrase("Services/AdLabel", "Advertisement");
  if (content.TestMode) label += " - " + ServiceScreen::Phrase("Services/AdTestMode", "Test mode");
  ServiceScreen::AddText("Label", root, {0.06f, 0.86f}, {0.6f, 0.94f}, label, 36,
                         TextAnchor::MiddleLeft, LABEL_COLOR);
  ServiceScreen::AddText("Title", root, {0.1f, 0.55f}, {0.9f, 0.75f}, content.Title, 110,
                         TextAnchor::MiddleCenter, TITLE_COLOR);
  _countdown = ServiceScreen::AddText("Countdown", root, {0.4f, 0.32f}, {0.6f, 0.5f},
                                      CountdownText(content.LengthSeconds), 96,
                                      TextAnchor::MiddleCenter, TITLE_COLOR);
  // Created with empty text for an unrewarded advertisement, so the layout code is the same for
  // both kinds.
  _hint = ServiceScreen::AddText(
      "RewardHint", root, {0.1f, 0.14f}, {0.9f, 0.26f},
      _rewarded
          ? ServiceScreen::Phrase("Services/AdRewardHint", "Watch to the end to earn your reward")
          : std::string(),
      40, TextAnchor::MiddleCenter, LABEL_COLOR);

  const std::string caption = _rewarded ? ServiceScreen::Phrase("Services/AdSkip", "Skip")
                                        : ServiceScreen::Phrase("Services/AdClose", "Close");
  Button* close = ServiceScreen::AddButton("CloseButton", root, {0.80f, 0.85f}, {0.94f, 0.94f},
                                           caption, 40, [this] { PressClose(); });
  // Stays disabled until a Refresh arrives with CloseEnabled set.
  close->SetInteractable(false);
  _close = close;
  _screen.Select(close);
  // The back key does not look at the button's enabled state, so the handler is called even while
  // the button is disabled and must decide for itself.
  _screen.OnBackKey([this] { PressClose(); });
}

void HouseAdScreen::Refresh(const HouseAdState& state) {
  // The references are null before Open and after Close, so a Refresh at those times changes
  // nothing.
  if (Button* close = _close.get()) {
    close->SetInteractable(state.CloseEnabled);
    // "Skip" becomes "Close" once the video has played out, since leaving then no longer gives up
    // the reward.
    if (state.PlayedOut && _rewarded) {
      if (Text* caption = ServiceScreen::CaptionOf(close))
        caption->SetText(ServiceScreen::Phrase("Services/AdClose", "Close"));
    }
  }
  if (Text* countdown = _countdown.get())
    countdown->SetText(state.PlayedOut ? std::string() : CountdownText(state.RemainingSeconds));
  if (Text* hint = _hint.get(); hint && _rewarded && state.PlayedOut)
    hint->SetText(ServiceScreen::Phrase("Services/AdRewardEarned", "Reward earned"));
}

// Drops the handler without calling it; closing from code is not a press.
void HouseAdScreen::Close() {
  _screen.Close();
  _onClosePressed = nullptr;
  _close = nullptr;
  _countdown = nullptr;
  _hint = nullptr;
}

void HouseAdScreen::PressClose() {
  // The advertisement decides; it may close this screen from inside the call.
  if (auto press = _onClosePressed) press();
}

}  // namespace engine::services
