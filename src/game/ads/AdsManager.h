#pragma once

#include "engine/core/Component.h"

namespace Velmo {

/// Interstitial and rewarded advertisements.
class AdsManager : public engine::Behaviour {};

}  // namespace Velmo
