#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// Stores and loads the enciphered preference tables.
class PlayerPrefManager : public engine::Behaviour {};

}  // namespace Velmo
