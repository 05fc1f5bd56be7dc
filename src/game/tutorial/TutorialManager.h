#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// The tutorial overlay kit's step counter.
class TutorialManager : public engine::Behaviour {};

}  // namespace Velmo
