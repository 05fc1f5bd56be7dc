#include "game/ui/motion/TypingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "game/core/Util.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Velmo {

namespace {

/// For every count i of UTF-16 code units, the byte offset in `text`
/// (UTF-8) up to which those units reach. A character outside the basic
/// plane takes two units; after only the first of them it is still hidden,
/// since half a character cannot be drawn. A malformed byte counts as one
/// unit (it is shown as one replacement character).
std::vector<size_t> Utf16Boundaries(std::string_view text) {
  std::vector<size_t> offsets{0};
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 1;
    uint32_t minimum = 0;
    uint32_t cp = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      minimum = 0x10000;
      cp = lead & 0x07u;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      minimum = 0x800;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      minimum = 0x80;
      cp = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      length = 0;  // a stray continuation byte or an impossible lead byte
    }
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) valid = false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (valid && length > 1 && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      offsets.push_back(i + 1);
      i += 1;
      continue;
    }
    if (cp >= 0x10000) offsets.push_back(i);  // the first half of a surrogate pair
    i += length;
    offsets.push_back(i);
  }
  return offsets;
}

}  // namespace

void TypingText::Progress(std::string completeText, std::function<void()> onComplete) {
  StopTask(_routine);
  _routine = {};
  _compeleteText = std::move(completeText);
  _onComplete = std::move(onComplete);
  if (!Text) engine::Log::Warning("TypingText on {} has no text label", gameObject()->name());
  _typed = 0;
  _units = Utf16Boundaries(_compeleteText).size() - 1;
  Show(std::string(HIDDEN_OPEN) + _compeleteText + HIDDEN_CLOSE);
  _isTyping = true;
  auto handle = StartTask(Typing());
  if (handle.IsRunning() && _isTyping) _routine = handle;
}

void TypingText::Finish() {
  if (!_isTyping) return;
  _isTyping = false;
  _typed = _units;
  Show(_compeleteText);
  StopTask(_routine);
  _routine = {};
  Util::ExecuteCallback(_onComplete);
}

void TypingText::Show(const std::string& text) {
  if (Text) Text->SetText(text);
}

engine::Task TypingText::Typing() {
  // The text is fixed for this run: a new Progress stops this task first.
  const std::vector<size_t> boundaries = Utf16Boundaries(_compeleteText);
  const size_t units = boundaries.size() - 1;
  for (size_t shown = 0; shown < units; ++shown) {
    const size_t cut = boundaries[shown];
    _typed = shown;
    Show(_compeleteText.substr(0, cut) + HIDDEN_OPEN + _compeleteText.substr(cut) + HIDDEN_CLOSE);
    co_await engine::WaitForSeconds(SecondPerLetter);
  }
  Finish();
}

}  // namespace Velmo
