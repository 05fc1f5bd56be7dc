#include "engine/ui/EventTrigger.h"

namespace engine {

Event<BaseEventData&>& EventTrigger::Get(EventTriggerType type) {
  for (Entry& e : _entries)
    if (e.eventID == type) return e.callback;
  _entries.push_back({type, {}});
  return _entries.back().callback;
}

void EventTrigger::Raise(EventTriggerType type, BaseEventData& data) {
  // By index: a listener may add entries (a deque keeps references valid).
  const size_t count = _entries.size();
  for (size_t i = 0; i < count && i < _entries.size(); ++i)
    if (_entries[i].eventID == type) _entries[i].callback.Invoke(data);
}

}  // namespace engine
