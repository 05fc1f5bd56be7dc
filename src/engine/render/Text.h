#pragma once

#include "engine/render/Font.h"
#include "engine/render/Graphic.h"
#include "engine/render/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// A text label laid out in its rectangle. UTF-8; with rich text on, the
/// tags <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i> and
/// <link=ID> (each closed by its </...>) are understood and
/// any other text, including unknown tags, is shown as written. A fully
/// transparent span still takes its place in the layout (the typing effect
/// relies on that).
///
/// With best fit the largest whole size from `resizeTextMaxSize` down to
/// `resizeTextMinSize` at which the text fits the rectangle is used.
/// Horizontal wrap breaks at spaces (or inside a word longer than the
/// line); vertical truncate drops the lines that do not fit.
///
/// The layout is cached and recomputed only when the text, its settings or
/// its rectangle's size change.
class Text : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string text);

  /// The default font (Liberation Sans) when none is set.
  const std::shared_ptr<Font>& font() const;
  void SetFont(std::shared_ptr<Font> font);
  /// Used by texts without a font of their own.
  static void SetDefaultFont(std::shared_ptr<Font> font);
  static const std::shared_ptr<Font>& defaultFont();

  int fontSize() const { return _fontSize; }
  /// Sizes below 1 are clamped to 1.
  void SetFontSize(int size);
  FontStyle fontStyle() const { return _style; }
  void SetFontStyle(FontStyle style);
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a);
  HorizontalWrapMode horizontalOverflow() const { return _hWrap; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return _vWrap; }
  void SetVerticalOverflow(VerticalWrapMode m);
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s);
  bool supportRichText() const { return _richText; }
  void SetSupportRichText(bool v);

  bool resizeTextForBestFit() const { return _bestFit; }
  void SetResizeTextForBestFit(bool v);
  int resizeTextMinSize() const { return _minSize; }
  int resizeTextMaxSize() const { return _maxSize; }
  void SetResizeTextMinSize(int s);
  void SetResizeTextMaxSize(int s);

  /// The laid-out text for the current rectangle (recomputed if stale).
  const TextLayout& layout() const;
  /// The size actually used (the best-fit result when fitting).
  int fontSizeUsed() const { return layout().fontSize; }

  /// Width of the text on one line per hard line break, at `fontSize`.
  float preferredWidth() const;
  /// Height of the text wrapped at the rectangle's current width.
  float preferredHeight() const;
  /// Height of the text wrapped at `width`, at `fontSize`.
  float GetPreferredHeight(float width) const;
  Vec2 preferredSize() const override { return {preferredWidth(), preferredHeight()}; }

  /// The link identifier of the rich-text <link> span drawn under a screen
  /// point; empty when there is none.
  std::string FindLinkAt(Vec2 screenPoint) const;

  void Populate(DrawListBuilder& builder, const GraphicContext& context) const override;

 private:
  void Invalidate() { _dirty = true; }
  /// Lays the text out at `size`, wrapping at `wrapWidth` (negative: no
  /// wrap), into `out`; positions are relative to the rectangle's
  /// bottom-left corner of a `boxHeight`-high box. Returns whether it fits.
  bool LayoutAt(int size, float wrapWidth, Vec2 box, bool truncate, TextLayout& out) const;
  void Rebuild(Vec2 rectSize) const;

  std::string _text;
  std::shared_ptr<Font> _font;
  int _fontSize = 14;
  FontStyle _style = FontStyle::Normal;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode _hWrap = HorizontalWrapMode::Wrap;
  VerticalWrapMode _vWrap = VerticalWrapMode::Truncate;
  float _lineSpacing = 1.0f;
  bool _richText = true;
  bool _bestFit = false;
  int _minSize = 10;
  int _maxSize = 40;

  mutable TextLayout _layout;
  mutable Vec2 _layoutRectSize{-1, -1};
  mutable bool _dirty = true;
};

}  // namespace engine
