#include "game/ui/util/ServiceLook.h"

#include "engine/services/screen/ServiceScreen.h"
#include "game/ui/kit/Theme.h"

#include <utility>

namespace Velmo {

void ServiceLook::Apply() {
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
  look.BackdropColor = Theme::NEAR_BLACK;
  look.DimColor = Theme::NEAR_BLACK.WithAlpha(0xE6 / 255.0f);
  look.PanelColor = Theme::CHARCOAL;
  look.TitleColor = Theme::CREAM;
  look.BodyColor = Theme::STITCH;
  look.FaintColor = Theme::FADED;
  look.AccentColor = Theme::OLD_BRASS;
  look.CaptionColor = Theme::LINEN;
  look.SelectedColor = Theme::SELECTION;
  engine::services::ServiceScreen::SetLook(std::move(look));
}

}  // namespace Velmo
