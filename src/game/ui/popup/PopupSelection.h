#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Text.h"
#include "game/core/Enum.h"
#include "game/ui/popup/PopupBase.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace Velmo {

class EventSystemDefaultSelector;

/// A yes/no question. Setters return the popup so calls chain.
class PopupSelection : public PopupBase {
 public:
  /// The largest fitted sizes after `SetDefault`: the title stands above
  /// the question it heads.
  static constexpr int DEFAULT_QUESTION_SIZE = 53;
  static constexpr int DEFAULT_TITLE_SIZE = 60;

  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> QuestionText;
  /// The captions of the two buttons.
  engine::Ref<engine::Text> ConfirmText;
  engine::Ref<engine::Text> RejectText;
  engine::Ref<engine::Button> ConfirmButton;
  engine::Ref<engine::Button> RejectButton;
  /// The two layout slots: a button placed in one takes its anchors, size,
  /// pivot and anchored position.
  std::array<engine::Ref<engine::RectTransform>, 2> Positions;
  /// Index 0 serves the normal layout, index 1 the reversed one.
  std::array<engine::Ref<EventSystemDefaultSelector>, 2> DefaultSelector;
  /// The panel rectangle that `SetBackgroundSize` sizes.
  engine::Ref<engine::RectTransform> Background;

  /// Places the question (higher without a title), arranges for the default
  /// button to be selected once the opening has finished, and opens.
  virtual void Show();
  /// As `Show`, leaving the question where it is.
  void ShowIgnoreTitle();
  void Close() { DeactivatePopup(); }

  /// Empty texts, question fitted up to 53 and title up to 60, question at
  /// the origin, captions "Popup/Yes" and "Popup/No", no code-added
  /// listeners, a 780 by 450 panel, normal layout.
  PopupSelection* SetDefault();
  /// Title from "PopupTitle/" + key, question from "Popup/" + key.
  PopupSelection* SetPhraseKey(std::string_view key);
  // These take the text as written.
  PopupSelection* SetTitleText(std::string text);
  PopupSelection* SetQuestionText(std::string text);
  PopupSelection* SetConfirmText(std::string text);
  PopupSelection* SetRejectText(std::string text);
  /// The largest size to which the text may grow when fitted to its box.
  PopupSelection* SetTitleSize(int size);
  PopupSelection* SetQuestionSize(int size);
  /// The question's font from the static data's font table.
  PopupSelection* SetQuestionFont(Enum::Font font);
  /// Moves the question to the local position (x, y, 0).
  PopupSelection* SetQuestionLocation(engine::Vec2 location);
  /// Adds the action to that button's clicks; an empty action is ignored.
  PopupSelection* SetConfirmListener(std::function<void()> onConfirm);
  PopupSelection* SetRejectListener(std::function<void()> onReject);
  /// Normal: reject in slot 0, confirm in slot 1; reversed: the other way
  /// round. On a television the two buttons lead to each other.
  PopupSelection* SetReverse(bool isReverse);
  /// The panel's width and height, keeping its anchors.
  PopupSelection* SetBackgroundSize(float horizontal, float vertical);

  bool isReverse() const { return _isReverse; }

 protected:
  /// The default selection of the layout once the opening has finished.
  void QueueDefaultSelection();

 private:
  bool _isReverse = false;
};

}  // namespace Velmo
