/*
 * Small stateless helpers: copying a rectangle's layout, two platform checks answered from the
 * settings, and conversion between bytes and hexadecimal text. ToHexString writes upper case and
 * FromHexString accepts both cases, so bytes survive the round trip.
 */
#include "game/core/Helper.h"

#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "game/core/Const.h"

namespace Velmo {
namespace {

// The failure value -1 lies outside 0 to 15, so the caller can tell it from a digit by its sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void Helper::SetAnchoredPosition(engine::RectTransform* source,
                                 const engine::RectTransform* target) {
  if (!source || !target) return;
  // Anchors go before the size, because the size calls below work with the anchors in force at
  // that moment.
  source->SetAnchorMin(target->anchorMin());
  source->SetAnchorMax(target->anchorMax());
  const engine::Vec2 size = target->size();
  source->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
  source->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  source->SetPivot(target->pivot());
  source->SetAnchoredPosition(target->anchoredPosition());
}

bool Helper::IsAndroidTv() {
  return engine::Settings::Get().GetBool(Const::KEY_TV, false);
}

bool Helper::IsPlayServicesAvailable() {
  return engine::Settings::Get().GetBool(Const::KEY_PLAY_SERVICES, true);
}

// Empty text gives an empty vector, not nullopt. For "1f", hi is 1 and lo is 15, so the byte is 1
// * 16 + 15 = 31.
std::optional<std::vector<uint8_t>> Helper::FromHexString(std::string_view hexString) {
  std::vector<uint8_t> bytes(hexString.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = HexValue(hexString[2 * i]);
    const int lo = HexValue(hexString[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return bytes;
}

std::string Helper::ToHexString(std::span<const uint8_t> bytes) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(DIGITS[b >> 4]);
    out.push_back(DIGITS[b & 0x0F]);
  }
  return out;
}

}  // namespace Velmo
