#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// The loading-screen overlay with its progress bar.
class SceneLoading : public engine::Behaviour {};

}  // namespace Velmo
