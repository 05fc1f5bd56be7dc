/*
 * Bounds-checked clue lookup; the result points into `Clues`, not to a copy.
 */
#include "game/gameplay/roster/DollClues.h"

namespace Velmo {

const Clue* DollClues::GetClueByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(Clues.size())) return nullptr;
  return &Clues[static_cast<std::size_t>(index)];
}

}  // namespace Velmo
