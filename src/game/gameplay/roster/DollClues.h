#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Velmo {

/// One clue: its paragraphs, as phrase keys.
struct Clue {
  std::vector<std::string> ClueTexts;
};

/// A doll's clues, one per wanted part in the doll's part order.
class DollClues : public engine::Component {
 public:
  std::vector<Clue> Clues;

  /// The clue at `index`, or null past the end (or below 0).
  const Clue* GetClueByIndex(int index) const;
};

}  // namespace Velmo
