/*
 * Checks text from markup to draw command: parsing tags and UTF-8, wrapping, alignment, best fit,
 * link lookup and the command a frame emits. Most tests change a setting on one shared label and
 * then ask for its layout, which reflects the settings made so far. Expected positions are
 * computed from the font's own metrics, not written as fixed numbers. Where a second opinion is
 * needed, a probe text with the same font and rectangle size is laid out beside the label.
 */
#include "RenderFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/RichText.h"
#include "engine/render/Text.h"

#include <string>

using namespace engine;
using render_test::Asset;
using render_test::RenderFixture;

namespace {

class TextTest : public RenderFixture {
 protected:
  // The label's rectangle is 300 by 60 with its bottom-left corner at (100, 100), and the font
  // size is 30; the numbers in the tests build on these. A fatal failure here keeps the test body
  // from running.
  void SetUp() override {
    _font = LoadFont(Asset("fonts/LiberationSans-Regular.ttf"));
    ASSERT_TRUE(_font->isValid());
    auto* canvas = MakeCanvas();
    auto* go = MakeUI("Label", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 60});
    _text = go->AddComponent<Text>();
    _text->SetFont(_font);
    _text->SetFontSize(30);
  }

  // Gives just the code points that got a glyph. Spaces are among them, line breaks and tags are
  // not.
  std::u32string Glyphs(const TextLayout& l) {
    std::u32string s;
    for (const auto& g : l.glyphs) s.push_back(g.codepoint);
    return s;
  }

  std::shared_ptr<Font> _font;
  // Not owned here: the component belongs to its game object.
  Text* _text = nullptr;
};

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  _text->SetText("Sew the torn arm back on");
  _text->SetResizeTextForBestFit(true);
  _text->SetResizeTextMinSize(10);
  _text->SetResizeTextMaxSize(80);
  const int size = _text->fontSizeUsed();
  EXPECT_GT(size, 10);
  EXPECT_LT(size, 80);
  EXPECT_TRUE(_text->layout().fits);

  // One size larger does not fit the same rectangle.
  auto* probeGo =
      MakeUI("Probe", _text->transform()->parent(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 60});
  auto* probe = probeGo->AddComponent<Text>();
  probe->SetFont(_font);
  probe->SetText(_text->text());
  // With Overflow no line is dropped, so fits reports on the whole text. Best fit stays off for
  // the probe, so the size set is the size used.
  probe->SetVerticalOverflow(VerticalWrapMode::Overflow);
  probe->SetFontSize(size + 1);
  EXPECT_FALSE(probe->layout().fits);
  probe->SetFontSize(size);
  EXPECT_TRUE(probe->layout().fits);

  // A roomier rectangle fits a larger size; nothing fits below the minimum.
  _text->rectTransform()->SetSizeDelta({600, 200});
  EXPECT_GT(_text->fontSizeUsed(), size);
  _text->rectTransform()->SetSizeDelta({5, 5});
  // The minimum wins over fitting: a 5 by 5 rectangle still gets size 10.
  EXPECT_EQ(_text->fontSizeUsed(), 10);
}

TEST_F(TextTest, PreferredSizesFollowLinesAndWidth) {
  // One line is as tall as the font's height, and each further line adds lineSkip times the
  // spacing. With a height of 34 and a lineSkip of 35, three lines take 104, or 139 at spacing
  // 1.5.
  const FontMetrics m = _font->Metrics(30);
  _text->SetText("one");
  EXPECT_NEAR(_text->preferredHeight(), m.height, 0.01f);
  // Three letters have three advances but only two kerning pairs; nothing is added at the ends.
  EXPECT_NEAR(_text->preferredWidth(),
              _font->Advance(30, 'o') + _font->Advance(30, 'n') + _font->Advance(30, 'e') +
                  _font->Kerning(30, 'o', 'n') + _font->Kerning(30, 'n', 'e'),
              0.01f);

  _text->SetText("one\ntwo\nthree");
  EXPECT_NEAR(_text->preferredHeight(), m.height + 2 * m.lineSkip, 0.01f);
  _text->SetLineSpacing(1.5f);
  EXPECT_NEAR(_text->preferredHeight(), m.height + 2 * 1.5f * m.lineSkip, 0.01f);
  // Back to 1, because the bounds below count in plain lineSkip.
  _text->SetLineSpacing(1.0f);

  // Wrapping: a narrower width gives more lines and a taller text.
  _text->SetText("the needle travels over the wound while you wait");
  const float wide = _text->GetPreferredHeight(2000);
  const float narrow = _text->GetPreferredHeight(150);
  EXPECT_NEAR(wide, m.height, 0.01f);
  // More than two extra line skips means at least three lines; the 0.01 only absorbs rounding.
  EXPECT_GT(narrow, m.height + 2 * m.lineSkip - 0.01f);
  // Preferred height uses the rectangle's own width.
  EXPECT_NEAR(_text->preferredHeight(), _text->GetPreferredHeight(300), 0.01f);
}

TEST_F(TextTest, WrappingBreaksAtSpacesAndInsideLongWords) {
  // Truncation would drop the lines that do not fit 60 units of height and spoil the line counts.
  _text->SetVerticalOverflow(VerticalWrapMode::Overflow);
  _text->rectTransform()->SetSizeDelta({120, 60});
  _text->SetText("aaa bbb ccc");
  const TextLayout& l = _text->layout();
  ASSERT_GE(l.lines.size(), 2u);
  for (const auto& line : l.lines) EXPECT_LE(line.width, 120.01f);
  // Each line starts at the left edge.
  for (const auto& line : l.lines) EXPECT_NEAR(l.glyphs[line.firstGlyph].position.x, 0, 0.01f);

  // Forty letters without a space leave no place to break between words, so the word itself is
  // split. With horizontal overflow it stays on one line.
  _text->SetText(std::string(40, 'w'));
  EXPECT_GT(_text->layout().lines.size(), 3u);
  _text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(_text->layout().lines.size(), 1u);
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFit) {
  _text->SetText("1\n2\n3\n4\n5");
  const FontMetrics m = _font->Metrics(30);
  // Room for two lines and one unit to spare against rounding; a third line would need another
  // lineSkip. The test relies on truncation being the default.
  _text->rectTransform()->SetSizeDelta({300, m.height + m.lineSkip + 1});
  EXPECT_EQ(_text->layout().lines.size(), 2u);
  EXPECT_EQ(Glyphs(_text->layout()), U"12");
  _text->SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(_text->layout().lines.size(), 5u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  _text->SetText("ab");
  const float w = _text->preferredWidth();
  const FontMetrics m = _font->Metrics(30);
  struct AlignCase {
    TextAnchor anchor;
    float x, top;
  };
  // Layout positions start at the rectangle's bottom-left with y up, so the top edge is 60 and a
  // line at the bottom has its top at m.height. For a text 40 wide, the three x values are 0, 130
  // and 260.
  const AlignCase cases[] = {{TextAnchor::UpperLeft, 0, 60},
                             {TextAnchor::MiddleCenter, (300 - w) / 2, 30 + m.height / 2},
                             {TextAnchor::LowerRight, 300 - w, m.height}};
  for (const auto& c : cases) {
    _text->SetAlignment(c.anchor);
    const TextLayout& l = _text->layout();
    EXPECT_NEAR(l.glyphs[0].position.x, c.x, 0.01f);
    EXPECT_NEAR(l.lines[0].baseline + m.ascent, c.top, 0.01f);
  }
}

TEST_F(TextTest, RichTextColoursIncludingTransparentSpans) {
  _text->SetColor({0, 0, 1, 1});
  _text->SetText("a<color=#FF000080>b</color><color=#00ff00>c</color><color=#00000000>d</color>");
  const TextLayout& l = _text->layout();
  ASSERT_EQ(Glyphs(l), U"abcd");
  // An untagged glyph is left to the text's own colour. Six hex digits mean full opacity; eight
  // carry alpha last, so 80 becomes 128.
  EXPECT_FALSE(l.glyphs[0].tagged);
  EXPECT_TRUE(l.glyphs[1].tagged);
  EXPECT_EQ(l.glyphs[1].color, Color::FromRGBA8(255, 0, 0, 128));
  EXPECT_EQ(l.glyphs[2].color, Color::FromRGBA8(0, 255, 0, 255));
  EXPECT_EQ(l.glyphs[3].color.a, 0.0f);

  // A transparent span keeps its place: the typing effect's layout never moves.
  std::vector<float> plain;
  auto* probe =
      MakeUI("Probe", _text->transform()->parent(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 60})
          ->AddComponent<Text>();
  probe->SetFont(_font);
  probe->SetFontSize(30);
  probe->SetText("abcd");
  for (const auto& g : probe->layout().glyphs) plain.push_back(g.position.x);
  // l still refers to the label's layout, which the probe does not touch. It has to be read before
  // the label's text changes below.
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(l.glyphs[i].position.x, plain[i], 0.01f);

  const std::string typed = "The doll <color=#00000000>wakes</color>";
  _text->SetText(typed);
  EXPECT_EQ(Glyphs(_text->layout()), U"The doll wakes");
}

TEST_F(TextTest, UnknownTagsInvalidUtf8AndPlainMode) {
  std::vector<RichChar> chars;
  std::vector<std::string> links;
  // Each call replaces the contents of chars, so checks on styles and links must directly follow
  // the call they belong to. Tags that are unknown, malformed or closed without being opened come
  // out as ordinary text.
  auto text = [&](const char* s, bool rich = true) {
    ParseRichText(s, rich, FontStyle::Normal, chars, links);
    std::u32string out;
    for (const auto& c : chars) out.push_back(c.codepoint);
    return out;
  };
  EXPECT_EQ(text("<blink>x</blink>"), U"<blink>x</blink>");
  EXPECT_EQ(text("<color=#GG0000>x</color>"), U"<color=#GG0000>x</color>");
  EXPECT_EQ(text("a</color>"), U"a</color>");
  EXPECT_EQ(text("<color=red>x</color>", false), U"<color=red>x</color>");
  EXPECT_EQ(text("caf\xc3\xa9 \xe2\x82\xac"), U"caf\u00e9 \u20ac");
  // Each bad byte gives one replacement character: 0xff can never occur in UTF-8, and 0xc3 lacks
  // the byte that should follow it.
  EXPECT_EQ(text("bad\xff\xc3"), U"bad\uFFFD\uFFFD");
  EXPECT_EQ(text("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(text("<b>B</b><i>I</i>"), U"BI");
  EXPECT_EQ(chars[0].style, FontStyle::Bold);
  EXPECT_EQ(chars[1].style, FontStyle::Italic);
  text("<link=\"privacy\">policy</link> end");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], "privacy");
  // link is an index into links, and -1 marks a character outside any link.
  EXPECT_EQ(chars[0].link, 0);
  EXPECT_EQ(chars.back().link, -1);
  EXPECT_EQ(ParseRichTextColor("#abc"), Color::FromRGBA8(0xaa, 0xbb, 0xcc));
  EXPECT_EQ(ParseRichTextColor("White"), Color::White());
  // Five digits match no accepted form, so no colour comes back.
  EXPECT_FALSE(ParseRichTextColor("#12345"));
}

TEST_F(TextTest, LinksAreFoundUnderThePointer) {
  _text->SetText("<link=https://example.org/privacy>Privacy</link> and more");
  // The label's bottom-left is at (100, 100); the first line is at its top.
  const TextLayout& l = _text->layout();
  // Pointer positions are on screen while the layout is relative to the label, hence the added
  // 100. Five units above the baseline is inside the letters.
  const float y = 100 + l.lines[0].baseline + 5;
  EXPECT_EQ(_text->FindLinkAt({110, y}), "https://example.org/privacy");
  EXPECT_EQ(_text->FindLinkAt({100 + l.glyphs.back().position.x, y}), "");
  EXPECT_EQ(_text->FindLinkAt({1500, 900}), "");
}

TEST_F(TextTest, DrawCommandCarriesColourAndGroupAlpha) {
  _text->SetText("Hello");
  _text->SetColor({1, 1, 1, 0.8f});
  _text->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  const DrawList& list = Frame();
  auto found = list.FindByName("Label");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->kind, DrawKind::Text);
  // The text's alpha of 0.8 times the group's 0.5.
  EXPECT_NEAR(found[0]->color.a, 0.4f, 1e-6f);
  // The command points at the text's own layout instead of copying it, so it describes the text
  // only until that changes.
  EXPECT_EQ(found[0]->textLayout, &_text->layout());
  // The text sits at the top of its rectangle, inside it horizontally.
  EXPECT_GE(found[0]->screenRect.x, 100);
  EXPECT_LE(found[0]->screenRect.yMax(), 160.5f);
  _text->SetText("");
  EXPECT_TRUE(Frame().FindByName("Label").empty());
}

TEST_F(TextTest, LayoutIsCachedUntilSomethingChanges) {
  _text->SetText("cached");
  // The address of the glyph buffer stands in for "not laid out again": drawing frames or setting
  // an equal string must leave it where it is.
  const TextGlyph* first = _text->layout().glyphs.data();
  Frame();
  Frame();
  EXPECT_EQ(_text->layout().glyphs.data(), first);
  _text->SetText("cached");  // the same text changes nothing
  EXPECT_EQ(_text->layout().glyphs.data(), first);
  EXPECT_EQ(_text->layout().glyphs.size(), 6u);
}

TEST_F(TextTest, MissingFontFallsBackWithAWarning) {
  // The capture must exist before the load, or the warning would be missed.
  testing_support::LogCapture log;
  auto font = LoadFont(Asset("fonts/NoSuchFont.ttf"));
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->isValid());
  EXPECT_TRUE(log.Contains("NoSuchFont.ttf"));
  _text->SetFont(font);
  _text->SetText("still laid out");
  // A font that is not valid can still be set, and the text gets a width from the fallback.
  EXPECT_GT(_text->preferredWidth(), 0);
}

}  // namespace
