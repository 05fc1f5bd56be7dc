/*
 * Rocks the doll's attached pieces about a pivot as one damped swing, then puts them back where
 * they were. Flinch records the resting position and angle of each child that qualifies, Update
 * poses the children from that record, and Settle restores and clears it when time runs out, a
 * piece is disturbed or the component is disabled. A _clock of zero or more marks a running jerk.
 */
#include "game/gameplay/sewing/DollFlinch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/gameplay/sewing/SiameseBody.h"
#include "game/ui/motion/LerpTransform.h"

#include <cmath>

namespace Velmo {

namespace {

// A jerk, not a sway: two quick rocks that die away well inside half a
// second, far from the three-a-second flash limit and from a slow idle.
constexpr float DURATION = 0.42f;
constexpr float PERIOD = 0.17f;
constexpr float AMPLITUDE = 5.0f;
// Time constant in seconds: at 0.42 s the envelope is down to about 0.36 degrees, so the final
// snap to rest hardly shows.
constexpr float DECAY = 0.16f;
constexpr float PI = 3.14159265f;

bool Moving(const engine::GameObject* go) {
  const auto* mover = go->GetComponent<LerpTransform>();
  return mover && mover->IsMoveOngoing;
}

}  // namespace

void DollFlinch::Flinch() {
  engine::Transform* parts = Parts.get();
  if (!parts) return;
  // A second mistake during the first starts the jerk again from rest.
  if (IsFlinching()) Settle();
  _rest.clear();
  for (int i = 0; i < parts->childCount(); ++i) {
    engine::Transform* child = parts->GetChild(i);
    engine::GameObject* go = child->gameObject();
    if (!go->activeSelf() || Moving(go)) continue;
    if (const auto* part = go->GetComponent<DollPart>()) {
      if (!part->IsAttached || part->IsAttaching) continue;
    } else if (const auto* body = go->GetComponent<SiameseBody>()) {
      if (!body->IsAttached) continue;
    }
    _rest.push_back({engine::Ref<engine::Transform>(child), child->localPosition(),
                     child->localEulerAngles().z});
  }
  // With nothing to rock, _clock stays at -1 and Update keeps returning early.
  if (_rest.empty()) return;
  _clock = 0;
}

bool DollFlinch::Disturbed() const {
  for (const Rest& rest : _rest) {
    const engine::Transform* t = rest.Transform.get();
    // A piece that is gone counts as a disturbance, which lets the loop in Update use its pointers
    // unchecked.
    if (!t) return true;
    if (Moving(t->gameObject())) return true;
    if (const auto* part = t->gameObject()->GetComponent<DollPart>();
        part && (part->IsAttaching || !part->IsAttached))
      return true;
  }
  return false;
}

void DollFlinch::Update() {
  if (!IsFlinching()) return;
  _clock += engine::Time::deltaTime();
  if (_clock >= DURATION || Disturbed()) {
    Settle();
    return;
  }
  // At a quarter period, 0.0425 s, this gives about 3.8 degrees.
  _angle = AMPLITUDE * std::exp(-_clock / DECAY) * std::sin(2.0f * PI * _clock / PERIOD);
  const float turn = _angle * PI / 180.0f;
  const float c = std::cos(turn);
  const float s = std::sin(turn);
  for (const Rest& rest : _rest) {
    engine::Transform* t = rest.Transform.get();
    const float dx = rest.Position.x - Pivot.x;
    const float dy = rest.Position.y - Pivot.y;
    // Turning the recorded position, not the current one, keeps rounding errors from building up
    // over frames.
    t->SetLocalPosition({Pivot.x + c * dx - s * dy, Pivot.y + s * dx + c * dy, rest.Position.z});
    t->SetLocalRotation(rest.Rotation + _angle);
  }
}

void DollFlinch::Settle() {
  _clock = -1;
  _angle = 0;
  for (const Rest& rest : _rest) {
    engine::Transform* t = rest.Transform.get();
    // A piece that started a move of its own keeps it.
    if (!t || Moving(t->gameObject())) continue;
    if (const auto* part = t->gameObject()->GetComponent<DollPart>();
        part && (part->IsAttaching || !part->IsAttached))
      continue;
    t->SetLocalPosition(rest.Position);
    t->SetLocalRotation(rest.Rotation);
  }
  _rest.clear();
}

void DollFlinch::OnDisable() {
  if (IsFlinching()) Settle();
}

}  // namespace Velmo
