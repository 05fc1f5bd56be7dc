#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// The start-up login sequence.
class LoginManager : public engine::Behaviour {};

}  // namespace Velmo
