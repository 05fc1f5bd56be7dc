/*
 * Answers whether a component can receive an event at this moment, ruling out null and destroyed
 * ones first.
 */
#include "engine/ui/ExecuteEvents.h"

namespace engine {

bool ExecuteEvents::ShouldSendTo(const Component* component) {
  if (!component || component->IsDestroyed()) return false;
  const GameObject* object = component->gameObject();
  if (!object || !object->activeInHierarchy()) return false;
  // A component that is not a behaviour has no enabled check to pass, so an active object is
  // enough.
  if (const auto* behaviour = dynamic_cast<const Behaviour*>(component))
    return behaviour->enabled();
  return true;
}

}  // namespace engine
