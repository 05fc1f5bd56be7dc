#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// Per-scene asset loading and release.
class AddressableManager : public engine::Behaviour {};

}  // namespace Velmo
