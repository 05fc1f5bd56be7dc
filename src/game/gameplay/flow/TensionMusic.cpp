/*
 * Each frame turns the anger bar's fill into a target level, eases the current level towards it
 * and hands the result to the audio manager. The doll and its count of attached parts are
 * remembered between frames, so a rise in the count can start a relief that lowers the target and
 * then wears off.
 */
#include "game/gameplay/flow/TensionMusic.h"

#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/Manager.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"

#include <algorithm>
#include <cmath>

namespace Velmo {

void TensionMusic::Update() {
  const float dt = engine::Time::deltaTime();
  ::Velmo::GameStatusManager* status = GameStatusManager.get();
  ::Velmo::AngryBar* bar = AngryBar.get();
  const bool onTable = status && status->GetCurrentScreen() == Screens::MainGame;

  // A part sewn on the doll on the table brings relief; a new doll starts
  // its count afresh.
  DollManager* doll = status ? status->GetCurrentDoll() : nullptr;
  BodyPartsManager* parts = doll ? doll->BodyPartsManager.get() : nullptr;
  // -1 stands for no count, so the first count after a gap is not taken for a newly sewn part.
  const int attached = parts ? parts->CalculateSumOfAttachedDollParts() : -1;
  if (doll != _doll) {
    _doll = doll;
    _relief = 0;
  } else if (attached > _attached && _attached >= 0) {
    _relief = 1;
  }
  _attached = attached;
  if (ReliefSeconds > 0) _relief = std::max(0.0f, _relief - dt / ReliefSeconds);

  _target = 0;
  if (onTable && bar && bar->GetMaxAngerAmount() > 0) {
    const float fill = std::clamp(
        static_cast<float>(bar->GetAngerAmount()) / static_cast<float>(bar->GetMaxAngerAmount()),
        0.0f, 1.0f);
    // With the default values a half-full bar gives 0.85 * 0.5^0.75, about 0.51, and about 0.20
    // just after a part is sewn.
    _target = Peak * std::pow(fill, 0.75f) * (1 - Relief * _relief);
  }
  if (_level < _target)
    _level = std::min(_target, _level + Rise * dt);
  else
    _level = std::max(_target, _level - Fall * dt);

  if (Manager* hub = Manager::GetInstance(); hub && hub->Audio) hub->Audio->SetTension(_level);
}

}  // namespace Velmo
