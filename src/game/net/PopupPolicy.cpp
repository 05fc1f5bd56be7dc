/*
 * Fetches the privacy policy and shows it in a popup or a plain panel. PolicyRequest::Fetch sorts
 * the answer: a text goes to onText, a lone web address goes to the browser, and a failure goes to
 * onFailed. Both views open only from onText, so they stay closed while the request runs and when
 * the browser takes over. They share ShowText for filling the view and ScrollWithAxis for the
 * remote; the panel alone keeps the fetched text through PolicyCopy and can show it again offline.
 */
#include "game/net/PopupPolicy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/WebAddress.h"
#include "game/core/Const.h"
#include "game/core/Helper.h"
#include "game/core/Manager.h"
#include "game/core/Util.h"
#include "game/net/PolicyCopy.h"
#include "game/net/RequestManager.h"
#include "game/net/ReturnData.h"

#include <cctype>
#include <memory>
#include <utility>

namespace Velmo {

namespace {

std::string_view Trimmed(std::string_view text) {
  // std::isspace is undefined for negative values, which the bytes of UTF-8 text can be as plain
  // char, hence the casts here and below.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The view shows the text from its first line, however long it is.
void ShowText(DynamicTextSize* box, engine::ScrollRect* view, std::string text) {
  if (box) {
    box->SetText(std::move(text));
    // The position set below is a fraction of the content's height, so the box must have its new
    // size first.
    box->SyncSize();
  }
  if (view) view->SetVerticalNormalizedPosition(1);
}

}  // namespace

bool PolicyRequest::IsLoneAddress(std::string_view content) {
  const std::string_view text = Trimmed(content);
  if (text.empty()) return false;
  for (char c : text)
    if (std::isspace(static_cast<unsigned char>(c))) return false;
  // A scheme: letters, digits, '+', '-' or '.', then a colon.
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

void PolicyRequest::Fetch(std::function<void(std::string)> onText, std::function<void()> onFailed) {
  Manager* hub = Manager::GetInstance();
  if (!hub || !hub->Request) {
    // No request can be sent, so the failure is reported at once, before Fetch returns.
    Util::ExecuteCallback(onFailed);
    return;
  }
  hub->Request->Post<PolicyReturnData>(
      Const::VELMO_POLICY, [onText = std::move(onText),
                            onFailed = std::move(onFailed)](PolicyReturnData answer) mutable {
        if (answer.Error != 0) {
          Util::ExecuteCallback(onFailed);
          return;
        }
        // Empty content is not an address either and reaches onText as an empty text.
        if (!IsLoneAddress(answer.content)) {
          Util::ExecuteCallback(onText, std::move(answer.content));
          return;
        }
        std::string whyNot;
        const auto address = engine::services::WebAddress::Parse(Trimmed(answer.content), whyNot);
        if (!address) {
          engine::Log::Warning("[POLICY] The privacy policy address is not opened: {}", whyNot);
          Util::ExecuteCallback(onFailed);
          return;
        }
        // When the browser opens the page, neither callback runs: there is nothing left for the
        // caller to show.
        const auto opened = engine::services::SystemServices().OpenUrl(address->text());
        if (opened != engine::services::OpenUrlResult::Opened) {
          // Only the origin is logged, not the full address.
          engine::Log::Warning("[POLICY] The privacy policy at {} could not be opened",
                               address->Origin());
          Util::ExecuteCallback(onFailed);
        }
      });
}

void PopupPolicy::Show(std::function<void()> onFailed) {
  const engine::Ref<PopupPolicy> self(this);
  PolicyRequest::Fetch(
      [self](std::string text) {
        // The popup may have been destroyed while the request was under way.
        PopupPolicy* me = self.get();
        if (!me) return;
        me->ActivatePopup();
        me->SetPolicyText(std::move(text));
      },
      std::move(onFailed));
}

void PopupPolicy::SetPolicyText(std::string text) {
  ShowText(PolicyText.get(), ScrollView.get(), std::move(text));
}

namespace {

/// The remote's up and down keys read on through a text longer than its view.
void ScrollWithAxis(engine::ScrollRect* view) {
  if (!view || !view->content()) return;
  const float axis = engine::Input::GetAxis("Vertical");
  if (axis == 0) return;
  // Only the part of the text that does not fit can be scrolled; a text shorter than its view has
  // none and is left alone.
  const float overflow = view->content()->size().y - view->viewport()->size().y;
  if (overflow <= 0) return;
  // Turns pixels into the view's 0 to 1 range, where 1 is the top. A 2300 high text in a 500 high
  // view overflows by 1800; with the axis at 1 and a 0.02 second frame it moves 900 * 0.02 = 18
  // pixels, or 18 / 1800 = 0.01. Unscaled time keeps it moving while the game is paused.
  const float move =
      axis * PopupPolicy::SCROLL_SPEED * engine::Time::unscaledDeltaTime() / overflow;
  view->SetVerticalNormalizedPosition(
      engine::math::Clamp01(view->verticalNormalizedPosition() + move));
}

}  // namespace

void PopupPolicy::Update() {
  PopupBase::Update();
  // The keys belong to the text only while the popup is active; the base class's own update runs
  // either way.
  if (IsPopupActive()) ScrollWithAxis(ScrollView.get());
}

void PolicyUI::Show(std::function<void()> onFailed) {
  const engine::Ref<PolicyUI> self(this);
  PolicyRequest::Fetch(
      [self](std::string text) {
        PolicyUI* me = self.get();
        if (!me) return;
        // Keep has to come before the text is moved into ShowText, which leaves it unusable.
        PolicyCopy::Keep(text);
        // An earlier ShowKeptCopy may have left the note on, and a text just fetched is not a kept
        // copy.
        if (engine::GameObject* note = me->OfflineNote.get()) note->SetActive(false);
        ShowText(me->PolicyText.get(), me->ScrollView.get(), std::move(text));
        me->gameObject()->SetActive(true);
        if (me->CloseButton) Helper::SetSelectSelectable(me->CloseButton.get());
      },
      std::move(onFailed));
}

void PolicyUI::ShowKeptCopy() {
  std::string text = PolicyCopy::Read();
  // With nothing to read the panel stays closed instead of opening blank.
  if (text.empty()) return;
  if (engine::GameObject* note = OfflineNote.get()) note->SetActive(true);
  ShowText(PolicyText.get(), ScrollView.get(), std::move(text));
  gameObject()->SetActive(true);
  if (CloseButton) Helper::SetSelectSelectable(CloseButton.get());
}

void PolicyUI::Update() {
  ScrollWithAxis(ScrollView.get());
}

}  // namespace Velmo
