#include "game/ui/util/ServiceLook.h"

#include "engine/services/screen/ServiceScreen.h"

#include <utility>

namespace Velmo {

void ServiceLook::Apply() {
  using engine::Color;
  engine::services::ServiceScreenLook look;
  look.Font = "Font/Calibri";
  look.BoldFont = "Font/Carlito-Bold";
  look.Backdrop = "Sprite/game/Table";
  look.Panel = "Sprite/services/Panel";
  look.Seam = "Sprite/services/Seam";
  look.Button = "Sprite/services/Button";
  look.ButtonSelected = "Sprite/services/ButtonSelected";
  look.ButtonPressed = "Sprite/services/ButtonPressed";
  look.Badge = "Sprite/services/Badge";
  // The house advertisement shows one of the dolls a player will mend.
  look.AdPicture = "Sprite/dolls/SilentDoll/Whole";
  look.LockedIcon = "Sprite/services/Locked";
  // Near-black worktable, bone and cream thread, brass for rewards.
  look.BackdropColor = Color::FromRGBA8(0x07, 0x05, 0x04);
  look.DimColor = Color::FromRGBA8(0x07, 0x05, 0x04, 0xE6);
  look.PanelColor = Color::FromRGBA8(0x2a, 0x24, 0x20);
  look.TitleColor = Color::FromRGBA8(0xF4, 0xEA, 0xD2);
  look.BodyColor = Color::FromRGBA8(0xD9, 0xCD, 0xB4);
  look.FaintColor = Color::FromRGBA8(0x9A, 0x8E, 0x78);
  look.AccentColor = Color::FromRGBA8(0xC9, 0xA5, 0x4A);
  look.CaptionColor = Color::FromRGBA8(0xF0, 0xE6, 0xD0);
  look.SelectedColor = Color::FromRGBA8(0xF0, 0xB4, 0x5A);
  engine::services::ServiceScreen::SetLook(std::move(look));
}

}  // namespace Velmo
