/*
 * Runs a yes/no question whose look and behaviour are set by chained setters before it opens.
 * SetDefault brings the popup back to a known state through those same setters, and Show then
 * places the question, queues the default selection and activates the popup. The reversed flag
 * ties the parts together: SetReverse uses it to place the buttons and link their navigation, and
 * the queued selection reads it to pick the button to start on.
 */
#include "game/ui/popup/PopupSelection.h"

#include "engine/render/Font.h"
#include "game/core/Helper.h"
#include "game/data/DataStatic.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/popup/Phrase.h"

#include <utility>

namespace Velmo {
namespace {

constexpr float QUESTION_Y_WITHOUT_TITLE = 60;
constexpr float QUESTION_Y_WITH_TITLE = 30;
// The same 780 by 450 that the prefab builder gives the panel, so a reset undoes an earlier
// SetBackgroundSize.
constexpr float DEFAULT_WIDTH = 780;
constexpr float DEFAULT_HEIGHT = 450;

void AddListener(engine::Button* button, std::function<void()> action) {
  // An empty std::function throws when called, so it is never added.
  if (button && action) button->onClick.AddListener(std::move(action));
}

}  // namespace

void PopupSelection::Show() {
  if (engine::Text* question = QuestionText.get()) {
    engine::RectTransform* rect = question->rectTransform();
    // Judged by the text at the moment of opening, so the title has to be set before Show. An
    // unset title widget counts as no title.
    const bool noTitle = !TitleText || TitleText->text().empty();
    // Only x survives from SetQuestionLocation; y becomes 60 without a title and 30 with one. A
    // caller that needs its own y opens with ShowIgnoreTitle.
    rect->SetAnchoredPosition(
        {rect->anchoredPosition().x, noTitle ? QUESTION_Y_WITHOUT_TITLE : QUESTION_Y_WITH_TITLE});
  }
  ShowIgnoreTitle();
}

void PopupSelection::ShowIgnoreTitle() {
  // Queued before activation so that the callback is already in place when the opening ends.
  QueueDefaultSelection();
  ActivatePopup();
}

void PopupSelection::QueueDefaultSelection() {
  engine::Ref<PopupSelection> self(this);
  // The callback holds a Ref and checks it, as the popup may be gone by the time it runs. The
  // layout is read then too, not when queued, so a later SetReverse still decides which selector
  // is used.
  OnSync = [self] {
    PopupSelection* popup = self.get();
    if (!popup) return;
    if (EventSystemDefaultSelector* selector =
            popup->DefaultSelector[popup->_isReverse ? 1 : 0].get())
      selector->SetSelected();
  };
}

PopupSelection* PopupSelection::SetDefault() {
  SetPhraseKey("");
  SetQuestionSize(DEFAULT_QUESTION_SIZE);
  // A caller's smaller title must not sink below the next caller's question.
  SetTitleSize(DEFAULT_TITLE_SIZE);
  SetQuestionLocation({0, 0});
  Phrase::Set(ConfirmText.get(), "Popup/Yes");
  Phrase::Set(RejectText.get(), "Popup/No");
  // Callers' actions go, while the sounds and the closing that the prefab builder added as
  // persistent listeners stay on both buttons.
  if (engine::Button* confirm = ConfirmButton.get()) confirm->onClick.RemoveAllListeners();
  if (engine::Button* reject = RejectButton.get()) reject->onClick.RemoveAllListeners();
  SetBackgroundSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
  // Besides clearing the flag, this moves both buttons back to their normal slots.
  SetReverse(false);
  return this;
}

PopupSelection* PopupSelection::SetPhraseKey(std::string_view key) {
  Phrase::Set(TitleText.get(), "PopupTitle/" + std::string(key));
  Phrase::Set(QuestionText.get(), "Popup/" + std::string(key));
  return this;
}

PopupSelection* PopupSelection::SetTitleText(std::string text) {
  Phrase::SetVerbatim(TitleText.get(), std::move(text));
  return this;
}

PopupSelection* PopupSelection::SetQuestionText(std::string text) {
  Phrase::SetVerbatim(QuestionText.get(), std::move(text));
  return this;
}

PopupSelection* PopupSelection::SetConfirmText(std::string text) {
  Phrase::SetVerbatim(ConfirmText.get(), std::move(text));
  return this;
}

PopupSelection* PopupSelection::SetRejectText(std::string text) {
  Phrase::SetVerbatim(RejectText.get(), std::move(text));
  return this;
}

PopupSelection* PopupSelection::SetTitleSize(int size) {
  // Moves only the upper bound of the best fit. The builder's minimum of 28 stays, so a title with
  // the default bound is drawn between 28 and 60.
  if (engine::Text* title = TitleText.get()) title->SetResizeTextMaxSize(size);
  return this;
}

PopupSelection* PopupSelection::SetQuestionSize(int size) {
  if (engine::Text* question = QuestionText.get()) question->SetResizeTextMaxSize(size);
  return this;
}

PopupSelection* PopupSelection::SetQuestionFont(Enum::Font font) {
  engine::Text* question = QuestionText.get();
  const DataStatic* data = DataStatic::GetInstance();
  if (!question || !data) return this;
  const DataStatic::FontTable& fonts = data->FontData();
  // The present font stays when the table has no entry for the requested one or holds a null font.
  if (auto it = fonts.find(font); it != fonts.end() && it->second) question->SetFont(it->second);
  return this;
}

PopupSelection* PopupSelection::SetQuestionLocation(engine::Vec2 location) {
  // Measured from the pivot of the panel, which is built at its centre, so {0, 0} centres the
  // question.
  if (engine::Text* question = QuestionText.get())
    question->transform()->SetLocalPosition({location.x, location.y, 0});
  return this;
}

PopupSelection* PopupSelection::SetConfirmListener(std::function<void()> onConfirm) {
  AddListener(ConfirmButton.get(), std::move(onConfirm));
  return this;
}

PopupSelection* PopupSelection::SetRejectListener(std::function<void()> onReject) {
  AddListener(RejectButton.get(), std::move(onReject));
  return this;
}

// The slots are built at x -170 and 170. Normally reject takes -170 and confirm 170; reversed,
// they trade places. The click listeners stay with their buttons, so only the positions change,
// not what an answer does.
PopupSelection* PopupSelection::SetReverse(bool isReverse) {
  _isReverse = isReverse;
  engine::Button* confirm = ConfirmButton.get();
  engine::Button* reject = RejectButton.get();
  engine::RectTransform* left = Positions[0].get();
  engine::RectTransform* right = Positions[1].get();
  if (confirm)
    Helper::SetAnchoredPosition(confirm->gameObject()->rectTransform(), isReverse ? left : right);
  if (reject)
    Helper::SetAnchoredPosition(reject->gameObject()->rectTransform(), isReverse ? right : left);
  if (Helper::IsAndroidTv() && confirm && reject) {
    using engine::Navigation;
    // The links have to match the positions just set: the third argument is the neighbour on the
    // left, the fourth the one on the right. Reversed, confirm stands on the left, so reject is
    // its right neighbour. The null entries give the other directions no target.
    if (isReverse) {
      confirm->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, reject));
      reject->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, confirm, nullptr));
    } else {
      confirm->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, reject, nullptr));
      reject->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, confirm));
    }
  }
  return this;
}

PopupSelection* PopupSelection::SetBackgroundSize(float horizontal, float vertical) {
  if (engine::RectTransform* panel = Background.get()) {
    // The title hangs from the panel's top edge and the buttons from its bottom edge, so a taller
    // panel moves them apart without any further placing.
    panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, horizontal);
    panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, vertical);
  }
  return this;
}

}  // namespace Velmo
