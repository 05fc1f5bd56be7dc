#include "engine/render/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {
std::shared_ptr<Font>& DefaultFontSlot() {
  static std::shared_ptr<Font> font;
  return font;
}
}  // namespace

void Text::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  Invalidate();
}

const std::shared_ptr<Font>& Text::font() const { return _font ? _font : defaultFont(); }
void Text::SetFont(std::shared_ptr<Font> font) {
  _font = std::move(font);
  Invalidate();
}
void Text::SetDefaultFont(std::shared_ptr<Font> font) { DefaultFontSlot() = std::move(font); }
const std::shared_ptr<Font>& Text::defaultFont() {
  auto& slot = DefaultFontSlot();
  if (!slot) slot = Font::CreateFallback("Fallback");
  return slot;
}

void Text::SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; Invalidate(); }
void Text::SetFontStyle(FontStyle style) { _style = style; Invalidate(); }
void Text::SetAlignment(TextAnchor a) { _alignment = a; Invalidate(); }
void Text::SetHorizontalOverflow(HorizontalWrapMode m) { _hWrap = m; Invalidate(); }
void Text::SetVerticalOverflow(VerticalWrapMode m) { _vWrap = m; Invalidate(); }
void Text::SetLineSpacing(float s) { _lineSpacing = s; Invalidate(); }
void Text::SetSupportRichText(bool v) { _richText = v; Invalidate(); }
void Text::SetResizeTextForBestFit(bool v) { _bestFit = v; Invalidate(); }
void Text::SetResizeTextMinSize(int s) { _minSize = s < 1 ? 1 : s; Invalidate(); }
void Text::SetResizeTextMaxSize(int s) { _maxSize = s < 1 ? 1 : s; Invalidate(); }

const TextLayout& Text::layout() const { return _layout; }
float Text::preferredWidth() const { return 0; }
float Text::preferredHeight() const { return 0; }
float Text::GetPreferredHeight(float width) const { (void)width; return 0; }
std::string Text::FindLinkAt(Vec2 screenPoint) const { (void)screenPoint; return {}; }

void Text::Populate(DrawListBuilder& builder, const GraphicContext& context) const {
  (void)builder;
  (void)context;
}

}  // namespace engine
