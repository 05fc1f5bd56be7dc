/*
 * Runs a state machine over animation clips: Advance picks transitions, moves the playhead, writes
 * the clip's curves into bound objects and raises the events it passed. A frame is cut into
 * segments, one per state played, so time left after an exit carries into the next state. Binding
 * waits for the first Advance, which captures the defaults that entering a state, Rebind or a new
 * controller later put back. Writes and events can run other components' code that changes or
 * destroys this animator, so the playing steps compare the guard's generation, the life pointer
 * and Running() before they go on.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimationTargets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Handlers that keep switching states from their events cannot hold a
/// frame forever; what is left plays on the next frame.
constexpr int MAX_SEGMENTS_PER_FRAME = 8;
/// Clip-time tolerance when deciding whether the playhead reached a moment,
/// so a run of 1/60 s frames lands on a clip's end instead of a hair short.
/// Windows stay contiguous (each frame's lower bound is the last one's
/// upper bound), so nothing fires twice and nothing is skipped.
constexpr double REACH_EPSILON = 1e-5;
/// Shorter loops are played as clips that do not loop.
constexpr double MIN_LOOP_LENGTH = 1e-4;
/// Bounds the work of one frame on a very short looping clip with events.
constexpr int64_t MAX_LOOPS_PER_FRAME = 10000;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

Animator::~Animator() {
  // The system holds raw pointers, so an animator that is still registered has to leave before its
  // memory goes.
  if (_system) _system->Unregister(this);
}

void Animator::Awake() {
  // Controls reach the animator by name (their animation transition).
  RegisterCall("SetTrigger", [this](const std::string& name) {
    // The name is looked up on each call, not when registering, so the handler keeps working after
    // the controller is replaced.
    if (const int i = TriggerIndexQuiet(name); i >= 0) _parameters[static_cast<size_t>(i)].b = true;
  });
  RegisterCall("ResetTrigger", [this](const std::string& name) {
    if (const int i = TriggerIndexQuiet(name); i >= 0)
      _parameters[static_cast<size_t>(i)].b = false;
  });
}

void Animator::OnEnable() {
  // A non-null _system means already registered, so enabling twice does not add the animator
  // twice.
  if (!_system) {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Register(this);
  }
}

void Animator::OnDisable() {
  if (_system) _system->Unregister(this);
}

void Animator::OnDestroy() {
  if (_system) _system->Unregister(this);
}

// --- Controller and parameters ---------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Works through the old controller's bindings and clears _bound, so the next Advance binds
  // against the new controller.
  RestoreDefaults();
  _controller = std::move(controller);
  ResetParameters();
  _state = -1;
  _time = 0;
  // Tells an Advance that is still running further up the stack that its state is gone. With
  // _state at -1 its next segment enters the default state.
  _stateGuard.Invalidate();
}

// Keeps _parameters parallel to the controller's list: index i means the same parameter in both,
// which every lookup here relies on. A trigger starts unset whatever default it declares.
void Animator::ResetParameters() {
  _parameters.clear();
  if (!_controller) return;
  for (const auto& p : _controller->parameters()) {
    ParameterValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
    _parameters.push_back(v);
  }
}

// The name and the type must both match, so asking for a trigger by the name of a bool gives -1
// and a warning. An index that is returned is valid for _parameters too.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type,
                             const char* what) const {
  const int index = _controller ? _controller->FindParameter(name) : -1;
  if (index < 0 || _controller->parameters()[static_cast<size_t>(index)].type != type) {
    Log::Warning("Animator on '{}' has no {} parameter named '{}'",
                 gameObject() ? gameObject()->name() : std::string(), what, name);
    return -1;
  }
  return index;
}

int Animator::TriggerIndexQuiet(std::string_view name) const {
  const int index = _controller ? _controller->FindParameter(name) : -1;
  if (index < 0 ||
      _controller->parameters()[static_cast<size_t>(index)].type != AnimatorParameterType::Trigger)
    return -1;
  return index;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, AnimatorParameterType::Trigger, "trigger");
  if (i >= 0) _parameters[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, AnimatorParameterType::Trigger, "trigger");
  if (i >= 0) _parameters[static_cast<size_t>(i)].b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Trigger, "trigger");
  return i >= 0 && _parameters[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = ParameterIndex(name, AnimatorParameterType::Int, "int");
  if (i >= 0) _parameters[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Int, "int");
  return i >= 0 ? _parameters[static_cast<size_t>(i)].i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, AnimatorParameterType::Bool, "bool");
  if (i >= 0) _parameters[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Bool, "bool");
  return i >= 0 && _parameters[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = ParameterIndex(name, AnimatorParameterType::Float, "float");
  if (i >= 0) _parameters[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Float, "float");
  return i >= 0 ? _parameters[static_cast<size_t>(i)].f : 0.0f;
}

// --- States ------------------------------------------------------------------

bool Animator::HasState(std::string_view state) const {
  return _controller && _controller->FindState(state) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const std::string& owner = gameObject() ? gameObject()->name() : _name;
  if (layer != -1 && layer != 0) {
    Log::Warning("Animator on '{}' has one layer; layer {} cannot play '{}'", owner, layer, state);
    return;
  }
  const int index = _controller ? _controller->FindState(state) : -1;
  if (index < 0) {
    Log::Warning("Animator on '{}' has no state named '{}'", owner, state);
    return;
  }
  const auto& clip = _controller->states()[static_cast<size_t>(index)].clip;
  const double length = clip ? clip->length() : 0.0;
  // Half of a 2 s clip starts at 1.0; 1.5 starts at 3.0, which in a looping state is halfway
  // through the second loop. Zero, negative values and states without a clip start at 0.
  const double start = normalizedTime > 0 ? static_cast<double>(normalizedTime) * length : 0.0;
  EnterState(index, start);
}

// The single way into a state, for Play, transitions and the default state. It only sets fields,
// so an event handler may reach it in the middle of a frame; the pose, the defaults and the events
// follow in the next segment.
void Animator::EnterState(int state, double time) {
  _state = state;
  _time = time;
  _fresh = true;
  _entryPending = true;
  _stateGuard.Invalidate();
}

// Keeps the controller but drops the bindings. The next Advance captures defaults again, from the
// values just restored, so repeated rebinding does not take a half-played pose for a default.
void Animator::Rebind() {
  RestoreDefaults();
  ResetParameters();
  _state = -1;
  _time = 0;
  _stateGuard.Invalidate();
}

// Before the first frame no state has been entered, so the default state is reported at time 0.
// The time is not wrapped: 3 s into a 2 s clip gives 1.5.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!_controller || _controller->states().empty()) return info;
  const int index = _state >= 0 ? _state : _controller->defaultState();
  const AnimatorState& s = _controller->states()[static_cast<size_t>(index)];
  const double time = _state >= 0 ? _time : 0.0;
  info.name = s.name;
  info.length = s.clip ? s.clip->length() : 0.0f;
  info.normalizedTime = info.length > 0 ? static_cast<float>(time / info.length) : 1.0f;
  info.loop = s.loop;
  info.speed = s.speed;
  return info;
}

bool Animator::Running() const {
  return isActiveAndEnabled();
}

// --- Bindings ------------------------------------------------------------------

void Animator::EnsureBound() {
  if (!_bound) Bind();
}

// Two states that animate the same property of the same object share one binding, and so one
// default. Bind calls this for every curve before any of them is played, so the value captured is
// the one from before animation. Returns -1 when the object lacks the component the property
// needs.
int Animator::BindingFor(GameObject* target, AnimatedProperty property, const std::string& path,
                         const AnimationClip& clip) {
  for (size_t i = 0; i < _bindings.size(); ++i)
    if (_bindings[i].objectKey == target && _bindings[i].property == property)
      return static_cast<int>(i);

  // Joins _bindings only at the end, so a property with no component to write to leaves no
  // half-filled entry behind.
  Binding b;
  b.property = property;
  b.objectKey = target;
  b.object = target;
  Transform* t = target->transform();
  b.transform = t;
  auto missing = [&](std::string_view what) {
    Log::Warning("Animator on '{}': clip '{}' animates the {} of '{}', which has no {}",
                 gameObject()->name(), clip.name(), AnimatedPropertyName(property),
                 path.empty() ? target->name() : path, what);
    return -1;
  };
  switch (property) {
    case AnimatedProperty::Position: {
      const Vec3 p = t->localPosition();
      b.defaultValue = {p.x, p.y, p.z, 0};
      break;
    }
    case AnimatedProperty::Scale: {
      const Vec3 s = t->localScale();
      b.defaultValue = {s.x, s.y, s.z, 0};
      break;
    }
    case AnimatedProperty::Rotation:
      // Rotation is a single number, kept in slot 0.
      b.defaultValue = {t->localRotation(), 0, 0, 0};
      break;
    case AnimatedProperty::AnchoredPosition:
    case AnimatedProperty::SizeDelta: {
      const RectTransform* rt = target->rectTransform();
      if (!rt) return missing("rectangle transform");
      const Vec2 v =
          property == AnimatedProperty::AnchoredPosition ? rt->anchoredPosition() : rt->sizeDelta();
      b.defaultValue = {v.x, v.y, 0, 0};
      break;
    }
    case AnimatedProperty::Active:
      // The object's own flag, not whether its parents are active; otherwise restoring under an
      // inactive parent would switch the object itself off.
      b.defaultValue = {target->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
      break;
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color:
    case AnimatedProperty::Sprite: {
      Component* c = animation_targets::Find(*target, property, b.targetKind);
      if (!c)
        return missing(property == AnimatedProperty::Sprite ? "image or sprite renderer"
                                                            : "graphic or sprite renderer");
      b.component = c;
      if (property == AnimatedProperty::Sprite)
        b.defaultSprite = animation_targets::ReadSprite(*c, b.targetKind);
      else
        b.defaultValue = animation_targets::ReadValue(*c, b.targetKind, property);
      break;
    }
  }
  _bindings.push_back(std::move(b));
  return static_cast<int>(_bindings.size()) - 1;
}

// Works in two passes: the first resolves each curve of each state to a binding, the second lists
// for each state the bindings it leaves alone. Targets are looked up only here, so children added
// later are not seen until the next bind.
void Animator::Bind() {
  _bindings.clear();
  _curveBindings.clear();
  _unanimated.clear();
  _bound = true;
  if (!_controller || !gameObject()) return;
  const auto& states = _controller->states();
  // One list per state, even for a state without a clip, so a state number indexes these lists
  // directly.
  _curveBindings.resize(states.size());
  _unanimated.resize(states.size());
  for (size_t s = 0; s < states.size(); ++s) {
    if (!states[s].clip) continue;
    const AnimationClip& clip = *states[s].clip;
    for (const AnimationCurve& curve : clip.curves()) {
      GameObject* target = gameObject();
      // An empty path means the animator's own object.
      if (!curve.path().empty()) {
        Transform* found = transform()->Find(curve.path());
        target = found ? found->gameObject() : nullptr;
      }
      if (!target) {
        Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not found",
                     gameObject()->name(), clip.name(), curve.path());
        // The -1 holds the curve's place: ApplyPose pairs curve i with entry i, and skipping the
        // entry would shift every later curve onto the wrong binding.
        _curveBindings[s].push_back(-1);
        continue;
      }
      const int binding = BindingFor(target, curve.property(), curve.path(), clip);
      // Pictures load here, when the animator starts, not in the middle of playing.
      if (binding >= 0 && curve.property() == AnimatedProperty::Sprite) curve.SpriteAt(0);
      _curveBindings[s].push_back(binding);
    }
  }
  // What each state leaves alone goes back to its default when it starts.
  std::vector<bool> used;
  // Needs the bindings of all states, so it cannot be merged into the loop above. If state 0 moves
  // A (binding 0) and state 1 fades B (binding 1), state 0 restores binding 1 on entry and state 1
  // restores binding 0. A state without a clip restores them all.
  for (size_t s = 0; s < states.size(); ++s) {
    if (!states[s].writeDefaults) continue;
    used.assign(_bindings.size(), false);
    for (int b : _curveBindings[s])
      if (b >= 0) used[static_cast<size_t>(b)] = true;
    for (size_t b = 0; b < _bindings.size(); ++b)
      if (!used[b]) _unanimated[s].push_back(static_cast<int>(b));
  }
}

// Targets are reached through their Refs, and one that yields null is skipped, so a child
// destroyed during play does not stop the others from being restored.
void Animator::Restore(const Binding& b) {
  switch (b.property) {
    case AnimatedProperty::Position:
      if (Transform* t = b.transform.get())
        t->SetLocalPosition({b.defaultValue[0], b.defaultValue[1], b.defaultValue[2]});
      break;
    case AnimatedProperty::Scale:
      if (Transform* t = b.transform.get())
        t->SetLocalScale({b.defaultValue[0], b.defaultValue[1], b.defaultValue[2]});
      break;
    case AnimatedProperty::Rotation:
      if (Transform* t = b.transform.get()) t->SetLocalRotation(b.defaultValue[0]);
      break;
    case AnimatedProperty::AnchoredPosition:
      if (GameObject* o = b.object.get())
        if (RectTransform* rt = o->rectTransform())
          rt->SetAnchoredPosition({b.defaultValue[0], b.defaultValue[1]});
      break;
    case AnimatedProperty::SizeDelta:
      if (GameObject* o = b.object.get())
        if (RectTransform* rt = o->rectTransform())
          rt->SetSizeDelta({b.defaultValue[0], b.defaultValue[1]});
      break;
    case AnimatedProperty::Active:
      if (GameObject* o = b.object.get()) o->SetActive(b.defaultValue[0] >= 0.5f);
      break;
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color:
      // The default was read in full, so all four components go back, even if the curve drives
      // fewer.
      if (Component* c = b.component.get())
        animation_targets::WriteValue(*c, b.targetKind, b.property, b.defaultValue, 4);
      break;
    case AnimatedProperty::Sprite:
      if (Component* c = b.component.get())
        animation_targets::WriteSprite(*c, b.targetKind, b.defaultSprite);
      break;
  }
}

void Animator::RestoreDefaults() {
  // Restoring an active flag runs other components' hooks, which may touch
  // this animator; work on bindings nobody else can see any more.
  std::vector<Binding> bindings = std::move(_bindings);
  // A moved-from vector has no guaranteed contents; clearing it makes it surely empty.
  _bindings.clear();
  _curveBindings.clear();
  _unanimated.clear();
  // Cleared before the first Restore, so a pose or defaults loop further up the stack finds it
  // false and stops using binding indices.
  _bound = false;
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) Restore(*it);
}

void Animator::WriteDefaultsFor(int state) {
  const uint32_t generation = _stateGuard.Generation();
  // The sizes are tested again on each pass because a Restore can run hooks that empty or rebuild
  // these lists.
  for (size_t i = 0; static_cast<size_t>(state) < _unanimated.size() &&
                     i < _unanimated[static_cast<size_t>(state)].size();
       ++i) {
    Restore(_bindings[static_cast<size_t>(_unanimated[static_cast<size_t>(state)][i])]);
    if (_stateGuard.ChangedSince(generation) || !_bound) return;
  }
}

void Animator::Write(Binding& b, const AnimationCurve& curve, float time) {
  const std::array<float, 4> v = curve.Evaluate(time);
  const int n = curve.componentCount();
  switch (b.property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale: {
      Transform* t = b.transform.get();
      if (!t) return;
      const bool position = b.property == AnimatedProperty::Position;
      // Starts from the current value so that a curve with two components leaves z alone: writing
      // (3, 4) over (1, 1, 5) gives (3, 4, 5).
      Vec3 p = position ? t->localPosition() : t->localScale();
      p.x = v[0];
      p.y = v[1];
      if (n >= 3) p.z = v[2];
      if (position)
        t->SetLocalPosition(p);
      else
        t->SetLocalScale(p);
      return;
    }
    case AnimatedProperty::Rotation:
      if (Transform* t = b.transform.get()) t->SetLocalRotation(v[0]);
      return;
    case AnimatedProperty::AnchoredPosition:
    case AnimatedProperty::SizeDelta: {
      GameObject* o = b.object.get();
      RectTransform* rt = o ? o->rectTransform() : nullptr;
      if (!rt) return;
      if (b.property == AnimatedProperty::AnchoredPosition)
        rt->SetAnchoredPosition({v[0], v[1]});
      else
        rt->SetSizeDelta({v[0], v[1]});
      return;
    }
    case AnimatedProperty::Active: {
      GameObject* o = b.object.get();
      const bool on = v[0] >= 0.5f;
      // Only a real change is written, since SetActive runs other components' hooks and the curve
      // is evaluated every frame.
      if (o && o->activeSelf() != on) o->SetActive(on);
      return;
    }
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color:
      if (Component* c = b.component.get())
        animation_targets::WriteValue(*c, b.targetKind, b.property, v, n);
      return;
    case AnimatedProperty::Sprite:
      // A sprite curve's value is the index of a picture, rounded to the nearest whole number so
      // that 1.9999 selects picture 2, not 1.
      if (Component* c = b.component.get())
        animation_targets::WriteSprite(*c, b.targetKind,
                                       curve.SpriteAt(static_cast<int>(std::lround(v[0]))));
      return;
  }
}

// --- Playing ---------------------------------------------------------------------

double Animator::ClipTime(int state, double time) const {
  const AnimatorState& s = _controller->states()[static_cast<size_t>(state)];
  const double length = s.clip ? s.clip->length() : 0.0;
  // State time keeps growing and is folded only here. At 5 s, a 2 s clip shows 1.0 when it loops
  // and stays at 2.0 when it does not. At exactly 4 s the looping one is back at 0, so its last
  // moment is not shown.
  if (s.loop && length > MIN_LOOP_LENGTH) return std::fmod(time, length);
  return std::min(time, length);
}

void Animator::ApplyPose(int state, double time) {
  const AnimatorState& s = _controller->states()[static_cast<size_t>(state)];
  if (!s.clip || static_cast<size_t>(state) >= _curveBindings.size()) return;
  const auto& curves = s.clip->curves();
  const float t = static_cast<float>(ClipTime(state, time));
  const uint32_t generation = _stateGuard.Generation();
  for (size_t i = 0; i < curves.size(); ++i) {
    // Writing an active flag runs other components' hooks; if one of them
    // changed this animator, the rest of this pose is no longer wanted.
    if (_stateGuard.ChangedSince(generation) || !_bound) return;
    // Fetched again for each curve, because the write before it may have cleared or rebuilt the
    // lists and a reference kept from then could dangle.
    const auto& bindings = _curveBindings[static_cast<size_t>(state)];
    if (i >= bindings.size()) return;
    if (bindings[i] >= 0) Write(_bindings[static_cast<size_t>(bindings[i])], curves[i], t);
  }
}

// Raises the events in the window after from, up to and including to, both in unfolded state time.
// Moving from 0.9 to 1.0 raises an event at 1.0, and the next frame, starting at 1.0, does not
// raise it again. With inclusiveStart an event exactly at from is due as well, which is how events
// at 0 fire.
Animator::Outcome Animator::FireEvents(int state, double from, double to, bool inclusiveStart) {
  const AnimatorState& s = _controller->states()[static_cast<size_t>(state)];
  if (!s.clip || s.clip->events().empty()) return Outcome::Done;
  const double lo = inclusiveStart ? from - REACH_EPSILON : from + REACH_EPSILON;
  const double hi = to + REACH_EPSILON;
  // A playhead that stands still has an empty window and raises nothing. A state just entered
  // still has a sliver around its start, so its first events fire even at speed 0.
  if (hi <= lo) return Outcome::Done;

  // The clip and the controller stay alive through the handlers even if one
  // of them swaps the controller out.
  const std::shared_ptr<const AnimatorController> controller = _controller;
  // Held by its own pointer because a handler may destroy the animator; after that only locals may
  // be touched.
  const std::shared_ptr<detail::Life> life = this->life();
  const uint32_t generation = _stateGuard.Generation();
  const auto& events = s.clip->events();
  const double length = s.clip->length();

  auto raise = [&](const AnimationEvent& e) {
    gameObject()->SendMessage(e.function, e.argument);
    // Life is tested first: Running() reads this object, which may no longer exist.
    if (!life->ptr || !Running()) return Outcome::Stopped;
    if (_stateGuard.ChangedSince(generation)) return Outcome::StateChanged;
    return Outcome::Done;
  };

  // The playhead runs on past the end of a clip that does not loop. For a 2 s clip, an event at
  // 2.0 fires as it is reached, and the window from 2.0 to 2.3 then leaves it behind.
  if (!s.loop || length <= MIN_LOOP_LENGTH) {
    for (const AnimationEvent& e : events) {
      if (e.time <= lo || e.time > hi) continue;
      if (Outcome o = raise(e); o != Outcome::Done) return o;
    }
    return Outcome::Done;
  }
  // A looping clip: an event at time e is due at e + k * length for every
  // loop k, so walk the loops the window touches, each in time order.
  int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(lo / length)) - 1);
  // With a 2 s clip and a window from 3.5 to 6.1, the loops walked are 0 to 3: one loop of margin
  // at the front, and the test on each event's due time drops what lies outside.
  const int64_t last = static_cast<int64_t>(std::floor(hi / length));
  // When a frame covers too many loops, the oldest are given up and the latest kept.
  first = std::max(first, last - MAX_LOOPS_PER_FRAME);
  for (int64_t k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * length;
    // Where loops meet, the end of one comes before the start of the next: in a 2 s clip, the
    // event at 2 of loop 1 and the event at 0 of loop 2 are both due at 4, and are raised in that
    // order.
    for (const AnimationEvent& e : events) {
      const double at = base + e.time;
      if (at <= lo || at > hi) continue;
      if (Outcome o = raise(e); o != Outcome::Done) return o;
    }
  }
  return Outcome::Done;
}

// Every condition must hold, so a transition without conditions is ready at once. A condition
// whose parameter index is out of range never holds, which blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  const auto& params = _controller->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameterIndex < 0 || static_cast<size_t>(c.parameterIndex) >= _parameters.size())
      return false;
    const ParameterValue& v = _parameters[static_cast<size_t>(c.parameterIndex)];
    const bool isFloat =
        params[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Float;
    const double value = isFloat ? static_cast<double>(v.f) : static_cast<double>(v.i);
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If:
        holds = v.b;
        break;
      case ConditionMode::IfNot:
        holds = !v.b;
        break;
      case ConditionMode::Greater:
        // Strict, as is Less: with a threshold of 3, an int of 3 fails and 4 holds.
        holds = value > c.threshold;
        break;
      case ConditionMode::Less:
        holds = value < c.threshold;
        break;
      case ConditionMode::Equals:
        // The threshold is rounded to a whole number, so the comparison is between two ints and is
        // exact.
        holds = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case ConditionMode::NotEqual:
        holds = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Indexes without a range check, so it may be called only for a transition that ConditionsHold has
// accepted with the current parameters.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  const auto& params = _controller->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const auto i = static_cast<size_t>(c.parameterIndex);
    if (params[i].type == AnimatorParameterType::Trigger) _parameters[i].b = false;
  }
}

// Takes at most one transition, the first in the controller's order that is ready, with those from
// any state ahead of the current state's own. It enters the new state but plays nothing.
bool Animator::TakeReadyTransition() {
  const auto& transitions = _controller->transitions();
  for (const AnimatorTransition& t : transitions) {
    if (t.from != AnimatorController::ANY_STATE) continue;
    // Without this, an any-state transition whose condition stays true would restart its own
    // target again and again.
    if (t.to == _state && !t.canTransitionToSelf) continue;
    if (!ConditionsHold(t)) continue;
    ConsumeTriggers(t);
    EnterState(t.to, 0);
    return true;
  }
  const auto& clip = _controller->states()[static_cast<size_t>(_state)].clip;
  const double length = clip ? clip->length() : 0.0;
  for (const AnimatorTransition& t : transitions) {
    if (t.from != _state) continue;
    // An exit time counts as passed once the playhead is there: 0.75 on a 2 s clip is ready from
    // 1.5 on. Exits still ahead are left to EarliestExit, which cuts the frame at the right
    // moment.
    if (t.exitTime && static_cast<double>(*t.exitTime) * length > _time + REACH_EPSILON) continue;
    if (!ConditionsHold(t)) continue;
    ConsumeTriggers(t);
    EnterState(t.to, 0);
    return true;
  }
  return false;
}

// A delta of 0 or less moves no time but still takes transitions, writes the pose and raises the
// events due at a fresh state's start.
void Animator::Advance(float deltaTime) {
  if (!_controller || _controller->states().empty() || !gameObject()) return;
  // Handlers may swap the controller out or destroy this animator; what a
  // segment still holds of the old controller stays alive through the frame.
  const std::shared_ptr<const AnimatorController> controller = _controller;
  const std::shared_ptr<detail::Life> life = this->life();
  double remaining = deltaTime > 0 ? static_cast<double>(deltaTime) : 0.0;

  for (int segment = 0; segment < MAX_SEGMENTS_PER_FRAME; ++segment) {
    // A handler may have swapped the controller or rebound; start from what is there now.
    if (!_controller || _controller->states().empty()) return;
    EnsureBound();
    // Must come before the transition check, which uses _state as an index. An any-state
    // transition may then replace the default state before it has shown a pose.
    if (_state < 0) EnterState(_controller->defaultState(), 0);
    // The result is not needed: entering a state sets _entryPending, and the next step reads that.
    TakeReadyTransition();
    const Segment entry = WriteEntryDefaults(*life);
    if (entry == Segment::Finish) return;
    if (entry == Segment::Again) continue;
    if (PlaySegment(remaining, *life) == Segment::Finish) return;
  }
}

Animator::Segment Animator::WriteEntryDefaults(const detail::Life& life) {
  if (!_entryPending) return Segment::Play;
  // Cleared before the writes, so that if a hook enters another state, the flag it sets survives
  // and that state gets its own defaults.
  _entryPending = false;
  const uint32_t generation = _stateGuard.Generation();
  WriteDefaultsFor(_state);
  if (!life.ptr || !Running()) return Segment::Finish;
  if (_stateGuard.ChangedSince(generation) || !_bound) return Segment::Again;
  return Segment::Play;
}

// Looks only at exits after from and up to to; earlier ones are for TakeReadyTransition. On a 2 s
// clip, with exits at 0.5 and 0.9 and a move from 0.8 to 2.0, the candidates are 1.0 and 1.8 and
// the first is taken. Of two at the same moment, the one listed first wins. An exit reached while
// its conditions fail is passed by, and can be taken later once they hold.
const AnimatorTransition* Animator::EarliestExit(double from, double to, double length,
                                                 double& exitAt) const {
  const AnimatorTransition* exit = nullptr;
  for (const AnimatorTransition& t : _controller->transitions()) {
    if (t.from != _state || !t.exitTime) continue;
    const double at = static_cast<double>(*t.exitTime) * length;
    if (at <= from + REACH_EPSILON || at > to + REACH_EPSILON) continue;
    if (exit && at >= exitAt) continue;
    if (!ConditionsHold(t)) continue;
    exit = &t;
    exitAt = at;
  }
  return exit;
}

// Frame time becomes clip time through the speed, and back again for what is left. With 0.1 s
// remaining, speed 2 and the playhead at 0.9, the frame would end at 1.1; an exit at 1.0 stops it
// there, having used 0.05 s, and the next state gets the other 0.05 s.
Animator::Segment Animator::PlaySegment(double& remaining, const detail::Life& life) {
  const AnimatorState& s = _controller->states()[static_cast<size_t>(_state)];
  const double speed = static_cast<double>(s.speed) * _speed;
  const double length = s.clip ? s.clip->length() : 0.0;
  const double from = _time;
  double to = from + remaining * speed;
  // Copied now because _fresh is cleared before the events are raised.
  const bool inclusive = _fresh;

  // The earliest exit-time transition the playhead reaches this frame.
  double exitAt = 0;
  const AnimatorTransition* exit = EarliestExit(from, to, length, exitAt);
  if (exit) to = std::max(from, exitAt);

  // Stored before any outside code runs, so a handler that asks sees the new time, and one that
  // calls Play does not have its start time overwritten.
  _time = to;
  const uint32_t generation = _stateGuard.Generation();
  // The pose goes first, so event handlers find the objects where this moment of the clip puts
  // them.
  ApplyPose(_state, to);
  if (!life.ptr || !Running()) return Segment::Finish;
  if (_stateGuard.ChangedSince(generation) || !_bound) {
    // The new state still shows its starting pose this frame, but uses none of the frame's time.
    remaining = 0;
    return Segment::Again;
  }
  // Has to come after the check above and before the events: cleared any later, it would wipe the
  // flag of a state that a hook or handler had just entered.
  _fresh = false;
  const Outcome outcome = FireEvents(_state, from, to, inclusive);
  if (outcome == Outcome::Stopped || !life.ptr) return Segment::Finish;
  if (outcome == Outcome::StateChanged) {
    // The handler chose what plays next; it starts now, with no time of its own.
    remaining = 0;
    return Segment::Again;
  }
  if (!exit) return Segment::Finish;
  // An exit may lie a hair past the frame's end because of the tolerance, which would leave
  // slightly less than nothing; the clamp turns that into 0. The speed test keeps a stopped clip
  // from dividing by zero.
  remaining = speed > 0 ? std::max(0.0, remaining - (to - from) / speed) : 0.0;
  // Triggers are used up only now, not when the exit was chosen, so an exit dropped because a
  // handler changed the state leaves its triggers set.
  ConsumeTriggers(*exit);
  EnterState(exit->to, 0);
  return Segment::Again;
}

}  // namespace engine
