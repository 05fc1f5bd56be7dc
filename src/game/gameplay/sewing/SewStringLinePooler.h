#pragma once

#include "game/gameplay/BasePooler.h"
#include "game/gameplay/sewing/DollPartSewStringLine.h"

namespace Velmo {

/// The thread lines shared by every part of a doll.
class SewStringLinePooler : public BasePooler<DollPartSewStringLine> {
 public:
  DollPartSewStringLine* GetSewStringLine() { return GetObject(); }
  void ReturnSewStringLine(DollPartSewStringLine* line) { ReturnObject(line); }
};

}  // namespace Velmo
