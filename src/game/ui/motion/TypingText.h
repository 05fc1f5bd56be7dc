#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace Velmo {

/// Reveals a text one UTF-16 code unit at a time. The hidden rest stays in
/// the label in a fully transparent colour, so the layout does not move
/// while the text appears.
class TypingText : public engine::Behaviour {
 public:
  static constexpr const char* HIDDEN_OPEN = "<color=#00000000>";
  static constexpr const char* HIDDEN_CLOSE = "</color>";

  float SecondPerLetter = 0.05f;
  engine::Ref<engine::Text> Text;
  /// Free for callers; nothing here sets it.
  bool IsProgress = false;

  /// Starts typing `completeText` (a typing already running is replaced);
  /// `onComplete` runs once when the whole text shows.
  void Progress(std::string completeText, std::function<void()> onComplete = nullptr);
  /// While typing: shows the whole text at once, stops, and runs the
  /// completion once. Otherwise nothing.
  void Finish();
  bool IsTyping() const { return _isTyping; }
  /// UTF-16 code units of the text shown so far: 0 as typing starts, the
  /// whole text's once it shows whole.
  size_t Typed() const { return _typed; }

 private:
  engine::Task Typing();
  void Show(const std::string& text);

  engine::TaskHandle _routine;
  std::string _compeleteText;
  std::function<void()> _onComplete;
  bool _isTyping = false;
  size_t _typed = 0;
  size_t _units = 0;
};

}  // namespace Velmo
