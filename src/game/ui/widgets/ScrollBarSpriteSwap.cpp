/*
 * Stores the scrolling flag and chooses the frame and handle sprites by it. Either image may be
 * unset without affecting the other, and the sprites are assigned on each call even if the flag is
 * unchanged.
 */
#include "game/ui/widgets/ScrollBarSpriteSwap.h"

namespace Velmo {

void ScrollBarSpriteSwap::ChangeSprite(bool newScrollBarStatus) {
  ScrollBarStatus = newScrollBarStatus;
  if (engine::Image* frame = ScrollBarFrameImage.get())
    frame->SetSprite(newScrollBarStatus ? ActiveScrollBarFrameSprite
                                        : NonactiveScrollBarFrameSprite);
  if (engine::Image* handle = ScrollBarHandleImage.get())
    handle->SetSprite(newScrollBarStatus ? ActiveScrollBarHandleSprite
                                         : NonactiveScrollBarHandleSprite);
}

}  // namespace Velmo
