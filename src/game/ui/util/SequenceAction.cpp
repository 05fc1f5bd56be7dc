/*
 * Runs stored callbacks in order, one started per `NextSequence` call; a step that never calls it
 * leaves the chain waiting.
 */
#include "game/ui/util/SequenceAction.h"

#include "game/core/Util.h"

namespace Velmo {

void SequenceAction::StartSequence(std::vector<Action> sequenceList, Action onComplete,
                                   Action onEverySequence) {
  _sequenceList = std::move(sequenceList);
  _onComplete = std::move(onComplete);
  _onEverySequence = std::move(onEverySequence);
  _progress = 0;
  NextSequence();
}

void SequenceAction::NextSequence() {
  while (true) {
    if (_progress >= static_cast<int>(_sequenceList.size())) {
      // Cleared before the completion runs, since that may start a new sequence whose list must
      // survive.
      _sequenceList.clear();
      Util::ExecuteCallback(_onComplete);
      return;
    }
    // Advanced before the step runs, because a step that finishes at once calls back into this
    // method.
    const int index = _progress++;
    if (!_sequenceList[index] || _skipList.contains(index)) continue;
    // Copies: a step may start a new sequence on this runner while it runs.
    Action step = _sequenceList[index];
    Action every = _onEverySequence;
    step();
    if (every) every();
    return;
  }
}

}  // namespace Velmo
