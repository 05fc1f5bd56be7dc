#pragma once

#include "game/gameplay/BasePooler.h"
#include "game/gameplay/sewing/DollPartButton.h"

namespace Velmo {

/// The part buttons shared by every doll of the scene.
class DollPartButtonPooler : public BasePooler<DollPartButton> {
 public:
  DollPartButton* GetDollPartButton() { return GetObject(); }
  void ReturnDollPartButton(DollPartButton* button) { ReturnObject(button); }
};

}  // namespace Velmo
