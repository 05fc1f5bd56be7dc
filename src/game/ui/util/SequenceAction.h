#pragma once

#include <functional>
#include <set>
#include <vector>

namespace Velmo {

/// Runs a chain of steps one after another, where each step may finish
/// later (a request, a popup): a step calls `NextSequence` when it is done,
/// which starts the next one. After the last step the completion runs once.
/// A plain object, not a component. Main thread only.
class SequenceAction {
 public:
  using Action = std::function<void()>;

  /// Stores the steps and the two actions, starts from the first step.
  /// `onEverySequence` runs right after each step has been started.
  void StartSequence(std::vector<Action> sequenceList, Action onComplete,
                     Action onEverySequence = nullptr);
  /// Starts the next step; an empty step is passed over. Past the end, the
  /// list is forgotten and the completion runs (once).
  void NextSequence();

  int Progress() const { return _progress; }

 private:
  int _progress = 0;
  std::vector<Action> _sequenceList;
  /// Indices of steps to pass over; nothing fills it yet.
  std::set<int> _skipList;
  Action _onComplete;
  Action _onEverySequence;
};

}  // namespace Velmo
