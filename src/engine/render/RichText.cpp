/*
 * Converts marked-up UTF-8 text into a flat list of styled characters plus a table of link ids.
 * ParseRichText scans from left to right, offering each possible tag to OpenTags and decoding
 * everything else with DecodeUtf8. OpenTags holds the formatting in force and stamps it on each
 * character. A tag that is refused is not lost: its characters appear as ordinary text.
 */
#include "engine/render/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

// Returns -1 for a character that is not a hex digit, which the colour parser takes as failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One UTF-8 sequence at `i`; advances `i`. Overlong forms, surrogates and
// truncated sequences decode as U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // Requires `i < s.size()`, since the lead byte is read unchecked. The bytes E2 82 AC give 0x2,
  // then 0x82, then 0x20AC as each continuation byte adds six bits.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // Consuming a single byte lets decoding resume at the very next one, so a lone E2 82 at the end
  // of the text yields two replacement characters.
  if (i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80 decodes
  // to 0, below 0x80, and is refused as overlong.
  static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<size_t>(len);
  return cp;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Accepts `#` with 3, 4, 6 or 8 hex digits, or a colour name in any letter case, optionally in
// matching quotes. Anything else gives no value, which makes the tag show as text.
std::optional<Color> ParseRichTextColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value[0] == '#') {
    const std::string_view hex = value.substr(1);
    std::array<int, 8> d{};
    // Only eight digits are stored; a longer string passes this loop and is refused by the switch
    // on its length.
    for (size_t i = 0; i < hex.size() && i < 8; ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
    // Multiplying by 17 repeats the digit: 8 becomes 0x88, or 136, and F becomes 255.
    auto nib = [&](size_t i) { return static_cast<uint8_t>(d[i] * 17); };
    switch (hex.size()) {
      case 3:
        return Color::FromRGBA8(nib(0), nib(1), nib(2));
      case 4:
        return Color::FromRGBA8(nib(0), nib(1), nib(2), nib(3));
      case 6:
        return Color::FromRGBA8(byte(0), byte(2), byte(4));
      case 8:
        return Color::FromRGBA8(byte(0), byte(2), byte(4), byte(6));
      default:
        return std::nullopt;
    }
  }
  // Packed as red, green, blue, alpha from the highest byte down, so orange, 0xffa500ff, unpacks
  // to 255, 165, 0, 255.
  static const std::pair<const char*, uint32_t> NAMES[] = {
      {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
      {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
      {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
      {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
      {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
      {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
      {"white", 0xffffffff},   {"yellow", 0xffff00ff}};
  for (const auto& [name, rgba] : NAMES)
    if (EqualsNoCase(value, name))
      return Color::FromRGBA8(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                              static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba));
  return std::nullopt;
}

namespace {

// The tags open at a point of the text, and the links met so far.
class OpenTags {
 public:
  // Keeps a reference to the caller's `links`, which must outlive this object.
  explicit OpenTags(std::vector<std::string>& links) : _links(links) {}

  // Applies one tag body (between < and >); false when it is not a tag we know.
  bool Apply(std::string_view tag) {
    // Tag names are matched exactly, so an upper-case `B` is not a tag.
    if (tag.starts_with("/")) return Close(tag.substr(1));
    if (tag == "b") {
      ++_bold;
      return true;
    }
    if (tag == "i") {
      ++_italic;
      return true;
    }
    if (tag.starts_with("color=")) {
      auto c = ParseRichTextColor(tag.substr(6));
      if (!c) return false;
      _colors.push_back(*c);
      return true;
    }
    if (tag.starts_with("link=")) {
      const std::string_view id = Unquote(tag.substr(5));
      // The cap keeps each index within int16_t, whose largest value is 32767.
      if (_links.size() >= 32000) return false;
      // Ids stay in the table after their tag closes, because characters already produced refer to
      // them by index. Repeating an id adds a second entry.
      _links.emplace_back(id);
      _linkStack.push_back(static_cast<int16_t>(_links.size() - 1));
      return true;
    }
    return false;
  }

  // The innermost open colour and link win, and closing one brings back the one around it. Bold
  // and italic are added to the base style, so no tag can remove a style the base already has.
  RichChar Character(char32_t codepoint, FontStyle baseStyle) const {
    RichChar c;
    c.codepoint = codepoint;
    if (!_colors.empty()) {
      c.color = _colors.back();
      c.tagged = true;
    }
    int s = static_cast<int>(baseStyle);
    if (_bold > 0) s |= static_cast<int>(FontStyle::Bold);
    if (_italic > 0) s |= static_cast<int>(FontStyle::Italic);
    c.style = static_cast<FontStyle>(s);
    c.link = _linkStack.empty() ? int16_t{-1} : _linkStack.back();
    return c;
  }

 private:
  // A closing tag closes only what is open.
  bool Close(std::string_view name) {
    // Each kind of tag is tracked separately, so overlapping tags need not close in reverse order.
    // Closing something that is not open returns false, and the stray tag is shown.
    if (name == "b") return Pop(_bold);
    if (name == "i") return Pop(_italic);
    if (name == "color") return Pop(_colors);
    if (name == "link") return Pop(_linkStack);
    return false;
  }
  static bool Pop(int& depth) {
    if (depth == 0) return false;
    --depth;
    return true;
  }
  template <class T>
  static bool Pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  std::vector<std::string>& _links;
  std::vector<Color> _colors;
  std::vector<int16_t> _linkStack;
  // Depths rather than flags, so text after an inner closing tag stays bold while an outer one is
  // open.
  int _bold = 0;
  int _italic = 0;
};

}  // namespace

void ParseRichText(std::string_view text, bool rich, FontStyle baseStyle,
                   std::vector<RichChar>& out, std::vector<std::string>& links) {
  // Results replace the previous contents of both vectors.
  out.clear();
  links.clear();
  OpenTags tags(links);
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      // The body between the brackets may be at most 255 bytes. In `a<b>c` the bracket is at 1 and
      // its close at 3, so the body is `b` and scanning continues at 4 with bold on.
      if (close != std::string_view::npos && close - i <= 256 &&
          tags.Apply(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // Reached for plain text and for a `<` that opened no known tag. DecodeUtf8 advances `i` by at
    // least one byte, so the loop ends.
    const char32_t codepoint = DecodeUtf8(text, i);
    out.push_back(tags.Character(codepoint, baseStyle));
  }
}

}  // namespace engine
