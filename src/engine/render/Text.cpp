/*
 * Lays text out into positioned glyphs and lines and queues them for drawing. Setters on a text
 * store the value and mark the layout dirty; the next layout() call rebuilds it, once at the fixed
 * size or repeatedly to find the best fit. Each pass parses the tags, breaks lines, optionally
 * drops those below the box, then aligns the rest. Preferred sizes take the same path into a
 * scratch layout, so the cached one stays untouched.
 */
#include "engine/render/Text.h"

#include "engine/core/GameObject.h"
#include "engine/io/AssetFile.h"
#include "engine/io/Resources.h"
#include "engine/render/CanvasWalk.h"
#include "engine/render/DrawList.h"
#include "engine/render/RectTransformUtility.h"
#include "engine/render/RichText.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// Design units a laid-out line or block may exceed its box by and still fit: float rounding
// of glyph advances must not wrap or cut a text that was sized to fit exactly.
constexpr float FIT_SLACK = 0.01f;
// A box too large to constrain any text, for measuring preferred sizes.
constexpr float UNBOUNDED_EXTENT = 1e9f;

// A function-local static is built on first use, so it does not depend on the initialization order
// of other files' globals.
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

const std::shared_ptr<Font>& Text::font() const {
  return _font ? _font : defaultFont();
}
void Text::SetFont(std::shared_ptr<Font> font) {
  _font = std::move(font);
  Invalidate();
}
void Text::SetDefaultFont(std::shared_ptr<Font> font) {
  DefaultFontSlot() = std::move(font);
}
const std::shared_ptr<Font>& Text::defaultFont() {
  auto& slot = DefaultFontSlot();
  // Once filled, the slot is returned without touching the file system; setting a null default
  // makes the next call search again.
  if (slot) return slot;
  // The shipped sans face, found through the assets root the game runs with (an installed game
  // sets no environment; an empty root is the APK's assets on Android), then the folders a
  // developer's run may have.
  const char* env = std::getenv("GRIMSEW_ASSETS");
  std::vector<std::filesystem::path> roots = {Resources::AssetsRoot()};
  if (env && *env) roots.emplace_back(env);
  roots.emplace_back("assets");
  // The order of the roots is their priority: the first one holding the file wins.
  for (const std::filesystem::path& root : roots) {
    const std::string path = (root / "fonts" / "LiberationSans-Regular.ttf").string();
    if (AssetFile::Exists(path)) {
      slot = LoadFont(path);
      return slot;
    }
  }
  slot = Font::CreateFallback("Fallback");
  return slot;
}

void Text::SetFontSize(int size) {
  _fontSize = size < 1 ? 1 : size;
  Invalidate();
}
void Text::SetFontStyle(FontStyle style) {
  _style = style;
  Invalidate();
}
void Text::SetAlignment(TextAnchor a) {
  _alignment = a;
  Invalidate();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
  _hWrap = m;
  Invalidate();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
  _vWrap = m;
  Invalidate();
}
void Text::SetLineSpacing(float s) {
  _lineSpacing = s;
  Invalidate();
}
void Text::SetSupportRichText(bool v) {
  _richText = v;
  Invalidate();
}
void Text::SetResizeTextForBestFit(bool v) {
  _bestFit = v;
  Invalidate();
}
void Text::SetResizeTextMinSize(int s) {
  // The minimum may end up above the maximum here; Rebuild puts the two in order.
  _minSize = s < 1 ? 1 : s;
  Invalidate();
}
void Text::SetResizeTextMaxSize(int s) {
  _maxSize = s < 1 ? 1 : s;
  Invalidate();
}

namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

Vec2 RectSizeOf(const Text& t) {
  const RectTransform* rt = t.rectTransform();
  return rt ? rt->rect().size() : Vec2{0, 0};
}

}  // namespace

namespace {

// Break into lines: hard breaks, then greedy wrapping at spaces (or inside
// a word longer than the whole line).
void BreakLines(const std::vector<RichChar>& chars, const Font& f, int size, float wrapWidth,
                TextLayout& out) {
  // Only a negative width turns wrapping off; a width of 0 still wraps.
  const bool wrap = wrapWidth >= 0;
  TextLine line;
  float pen = 0;
  int lastBreak = -1;  // glyph index just after the last space of the line
  char32_t prev = 0;
  // Closes the line at `end` and starts the next one there. Glyphs already stored past `end`
  // thereby become the start of the new line.
  auto endLine = [&](uint32_t end) {
    line.glyphCount = end - line.firstGlyph;
    // Trailing spaces do not count toward the width.
    float w = 0;
    for (uint32_t k = line.firstGlyph; k < end; ++k) {
      const TextGlyph& g = out.glyphs[k];
      // The width is the right edge of the last non-space glyph: "ab" plus two spaces at advance
      // 10 gives 20, and a line of spaces gives 0.
      if (!IsSpace(g.codepoint)) w = g.position.x + g.advance;
    }
    line.width = w;
    out.lines.push_back(line);
    line = TextLine{};
    line.firstGlyph = end;
  };
  for (const RichChar& c : chars) {
    // Skipping the carriage return makes "\r\n" a single line break.
    if (c.codepoint == '\r') continue;
    if (c.codepoint == '\n') {
      // The newline itself gets no glyph, so a blank line is stored with a count of 0. Clearing
      // `prev` stops kerning across the break.
      endLine(static_cast<uint32_t>(out.glyphs.size()));
      pen = 0;
      lastBreak = -1;
      prev = 0;
      continue;
    }
    float adv = f.Advance(size, c.codepoint, c.style);
    if (prev) pen += f.Kerning(size, prev, c.codepoint, c.style);
    const uint32_t count = static_cast<uint32_t>(out.glyphs.size());
    // Spaces never start a wrap and may hang past the edge. The count test leaves at least one
    // glyph on each wrapped line, even if that glyph is wider than the box.
    if (wrap && !IsSpace(c.codepoint) && pen + adv > wrapWidth + FIT_SLACK &&
        count > line.firstGlyph) {
      // With advances of 10, no kerning and width 45, "ab cde" overflows at 'd' (40 + 10). The
      // break falls at index 3, after the space; 'c' shifts from 30 to 0 and the pen from 40 to
      // 10, where 'd' lands. When the break equals `count`, no glyph is stored there yet, so the
      // pen itself is the shift.
      uint32_t breakAt =
          lastBreak > static_cast<int>(line.firstGlyph) ? static_cast<uint32_t>(lastBreak) : count;
      endLine(breakAt);
      // Move the glyphs after the break to the new line's start.
      const float shift = breakAt < count ? out.glyphs[breakAt].position.x : pen;
      for (uint32_t k = breakAt; k < count; ++k) out.glyphs[k].position.x -= shift;
      pen -= shift;
      lastBreak = -1;
    }
    TextGlyph g;
    g.codepoint = c.codepoint;
    g.position = {pen, 0};
    g.advance = adv;
    g.color = c.color;
    g.tagged = c.tagged;
    g.style = c.style;
    g.link = c.link;
    out.glyphs.push_back(g);
    pen += adv;
    prev = c.codepoint;
    if (IsSpace(c.codepoint)) lastBreak = static_cast<int>(out.glyphs.size());
  }
  // Runs for empty text too, so there is always at least one line and an empty text measures one
  // line high.
  endLine(static_cast<uint32_t>(out.glyphs.size()));
}

// Lines from the top, `lineSkip * lineSpacing` apart.
struct LineSpacing {
  FontMetrics Metrics;
  float Skip = 0;
  // The last line adds its height, not a skip: height 20 and skip 24 give 68 for three lines.
  float HeightOf(size_t n) const {
    return n == 0 ? 0.0f : Metrics.height + Skip * static_cast<float>(n - 1);
  }
};

// Drops the lines that reach below the box.
void DropLinesBelow(TextLayout& out, const LineSpacing& spacing, float boxHeight) {
  // Counts down from the bottom line and can reach 0 when even the first line is too tall.
  size_t shown = out.lines.size();
  while (shown > 0 && spacing.HeightOf(shown) > boxHeight + FIT_SLACK) --shown;
  if (shown < out.lines.size()) {
    // Glyphs are cut at the end of the last kept line, so line ranges and glyph storage stay in
    // step.
    out.glyphs.resize(
        shown == 0 ? 0 : out.lines[shown - 1].firstGlyph + out.lines[shown - 1].glyphCount);
    out.lines.resize(shown);
  }
}

// Vertical placement and each line's alignment in the box; `alignment`
// counts rows of three from the top left.
void PlaceLines(TextLayout& out, Vec2 box, int alignment, const LineSpacing& spacing, float total) {
  // Relies on the declaration order of TextAnchor: MiddleRight is 5, giving row 1 and column 2.
  const int row = alignment / 3, col = alignment % 3;
  // y grows upward from the box's bottom edge, and `top` is the upper edge of the block. For a box
  // 100 high and a block of 40 it is 100, 70 or 40 for the upper, middle and lower rows.
  float top = box.y;
  if (row == 1) top = box.y * 0.5f + total * 0.5f;
  if (row == 2) top = total;
  for (size_t li = 0; li < out.lines.size(); ++li) {
    TextLine& l = out.lines[li];
    l.baseline = top - spacing.Metrics.ascent - spacing.Skip * static_cast<float>(li);
    float x = 0;
    if (col == 1) x = (box.x - l.width) * 0.5f;
    if (col == 2) x = box.x - l.width;
    for (uint32_t k = l.firstGlyph; k < l.firstGlyph + l.glyphCount; ++k) {
      // Added to the line-relative x from BreakLines, so this may run only once per layout.
      out.glyphs[k].position.x += x;
      out.glyphs[k].position.y = l.baseline;
    }
  }
}

}  // namespace

bool Text::LayoutAt(int size, float wrapWidth, Vec2 box, bool truncate, TextLayout& out) const {
  const Font& f = *font();
  // Kept per thread so that repeated passes, as in best fit, reuse its storage; the parser clears
  // it first.
  thread_local std::vector<RichChar> chars;
  ParseRichText(_text, _richText, _style, chars, out.links);
  out.glyphs.clear();
  out.lines.clear();
  out.fontSize = size;
  BreakLines(chars, f, size, wrapWidth, out);

  const FontMetrics m = f.Metrics(size, _style);
  const LineSpacing spacing{m, m.lineSkip * _lineSpacing};
  // Judged before lines are dropped, since a truncated text would otherwise count as fitting.
  bool fits = spacing.HeightOf(out.lines.size()) <= box.y + FIT_SLACK;
  if (truncate) DropLinesBelow(out, spacing, box.y);
  float widest = 0;
  for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
  const bool wrap = wrapWidth >= 0;
  // Width counts against the fit only without wrapping.
  if (!wrap && widest > box.x + FIT_SLACK) fits = false;

  // Measured again after truncation, so that vertical alignment places only the lines still shown.
  const float total = spacing.HeightOf(out.lines.size());
  PlaceLines(out, box, static_cast<int>(_alignment), spacing, total);
  out.size = {widest, total};
  out.fits = fits;
  return fits;
}

void Text::Rebuild(Vec2 rectSize) const {
  const bool wrap = _hWrap == HorizontalWrapMode::Wrap;
  const bool truncate = _vWrap == VerticalWrapMode::Truncate;
  // The clamp keeps a negative rectangle width from being read as "no wrap".
  const float wrapWidth = wrap ? std::max(0.0f, rectSize.x) : -1.0f;
  if (_bestFit) {
    // The largest size that fits, by bisection over whole sizes.
    int lo = std::min(_minSize, _maxSize), hi = std::max(_minSize, _maxSize), best = lo;
    // Assumes that a text fitting at one size also fits at smaller ones. From 10 to 40 it tries 25
    // first, then 33 if that fits or 17 if not. If nothing fits, `best` stays at the lower bound.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (LayoutAt(mid, wrapWidth, rectSize, false, _layout)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // The last size tried need not be the best, and the trials do not truncate, so the chosen size
    // is laid out once more.
    LayoutAt(best, wrapWidth, rectSize, truncate, _layout);
  } else {
    LayoutAt(_fontSize, wrapWidth, rectSize, truncate, _layout);
  }
  _layoutRectSize = rectSize;
  _dirty = false;
}

const TextLayout& Text::layout() const {
  const Vec2 size = RectSizeOf(*this);
  // Comparing the size on each call catches a resized rectangle without any notification from it.
  if (_dirty || size != _layoutRectSize) Rebuild(size);
  return _layout;
}

float Text::preferredWidth() const {
  TextLayout scratch;
  // The reported size comes from line widths, not glyph positions, so aligning inside the huge box
  // does not affect it.
  LayoutAt(_fontSize, -1.0f, {UNBOUNDED_EXTENT, UNBOUNDED_EXTENT}, false, scratch);
  return scratch.size.x;
}

float Text::preferredHeight() const {
  const Vec2 size = RectSizeOf(*this);
  return _hWrap == HorizontalWrapMode::Wrap ? GetPreferredHeight(size.x)
                                            : GetPreferredHeight(-1.0f);
}

float Text::GetPreferredHeight(float width) const {
  TextLayout scratch;
  LayoutAt(_fontSize, width, {width < 0 ? UNBOUNDED_EXTENT : width, UNBOUNDED_EXTENT}, false,
           scratch);
  return scratch.size.y;
}

std::string Text::FindLinkAt(Vec2 screenPoint) const {
  const TextLayout& l = layout();
  if (l.links.empty()) return {};
  const RectTransform* rt = rectTransform();
  Vec2 local;
  if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, local))
    return {};
  const Rect r = rt->rect();
  // Glyph positions count from the rectangle's bottom-left corner, while the local point counts
  // from the transform's origin.
  const Vec2 p = local - r.min();
  const FontMetrics m = font()->Metrics(l.fontSize, _style);
  for (const TextGlyph& g : l.glyphs) {
    if (g.link < 0) continue;
    // The hit area is the glyph's full advance by the font's ascent and descent, so gaps inside
    // letters count as well.
    if (p.x >= g.position.x && p.x <= g.position.x + g.advance && p.y >= g.position.y + m.descent &&
        p.y <= g.position.y + m.ascent)
      return l.links[static_cast<size_t>(g.link)];
  }
  return {};
}

void Text::Populate(DrawListBuilder& builder, const GraphicContext& context) const {
  Color color = _color * _tint;
  color.a *= context.alpha;
  if (color.a <= 0) return;
  const TextLayout& l = layout();
  if (l.glyphs.empty()) return;
  const Rect r = context.localRect;
  const Affine2 toScreen = context.localToScreen * Affine2::TRS(r.min(), 0, {1, 1});
  const FontMetrics m = font()->Metrics(l.fontSize, _style);
  // The inverted start values let the first non-empty line set both bounds.
  float x0 = 1e30f, x1 = -1e30f;
  for (const TextLine& line : l.lines) {
    if (line.glyphCount == 0) continue;
    const float start = l.glyphs[line.firstGlyph].position.x;
    x0 = std::min(x0, start);
    // Line widths leave out trailing spaces, so the bounds do too.
    x1 = std::max(x1, start + line.width);
  }
  if (x0 > x1) return;
  const float yTop = l.lines.front().baseline + m.ascent;
  const float yBottom = l.lines.back().baseline + m.descent;
  Vec2 q[4];
  detail::RectCorners(toScreen, {x0, yBottom, x1 - x0, yTop - yBottom}, q);
  // The transform may rotate the text, so the bounds passed on are the axis-aligned box around all
  // four corners.
  float bx0 = q[0].x, bx1 = q[0].x, by0 = q[0].y, by1 = q[0].y;
  for (const Vec2& v : q) {
    bx0 = std::min(bx0, v.x);
    bx1 = std::max(bx1, v.x);
    by0 = std::min(by0, v.y);
    by1 = std::max(by1, v.y);
  }
  // Hands over a pointer to the cached layout, which the next rebuild overwrites.
  builder.AddText(&l, toScreen, context.pixelScale, {bx0, by0, bx1 - bx0, by1 - by0}, color);
}

}  // namespace engine
