/*
 * Writes the caption and the fill together: 3 of 4 shows "3/4" and fills 0.75. Testing the maximum
 * avoids dividing by zero.
 */
#include "game/ui/widgets/SlidingBarText.h"

#include <fmt/format.h>

namespace Velmo {

void SlidingBarText::Set(int amount, int maxAmount) {
  if (engine::Text* label = Text.get()) label->SetText(fmt::format("{0}/{1}", amount, maxAmount));
  if (engine::Image* bar = Image.get())
    bar->SetFillAmount(maxAmount > 0 ? static_cast<float>(amount) / static_cast<float>(maxAmount)
                                     : 0.0f);
}

}  // namespace Velmo
