#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AnimationSystem;
class GameObject;
class Transform;

/// What `Animator::GetCurrentAnimatorStateInfo` reports.
struct AnimatorStateInfo {
  /// The state's name; valid while the controller lives. Empty without one.
  std::string_view name;
  /// Time in the state divided by the clip's length, counting loops (1.5 is
  /// halfway through the second loop); keeps growing after a clip that does
  /// not loop has ended. 1 for a state of length 0.
  float normalizedTime = 0;
  /// The clip's length in seconds (0 for an empty state).
  float length = 0;
  bool loop = false;
  float speed = 1;

  bool IsName(std::string_view n) const { return name == n; }
};

/// Plays a controller's states on its object and the object's children.
///
/// Every frame (step 6 of the frame loop, through `AnimationSystem`) an
/// enabled animator on an object active in the hierarchy:
/// 1. takes the first transition whose conditions hold (any-state ones
///    first), consuming the triggers it tested;
/// 2. advances the state's time by the frame's time (game time, or real
///    time in `UpdateMode::UnscaledTime`) times the state's and the
///    animator's speed; a transition with an exit time is taken exactly at
///    that time and the rest of the frame is played in the next state;
/// 3. writes every curve of the clip at the new time;
/// 4. raises, in time order, each event whose time the playhead crossed:
///    `GameObject::SendMessage(function, argument)` on this object. An
///    event fires once per crossing: events at 0 when the state starts, an
///    event at the clip's end when the clip reaches its end (once for a
///    clip that does not loop, once per loop for one that loops), every
///    event of every loop a long frame covers.
/// A handler may change the state, disable the animator or deactivate the
/// object: the events still due for the old state are then dropped.
///
/// The animated properties' defaults are the values they had when the
/// animator first touched them (its first frame); `Rebind` restores them.
/// Disabling the animator or deactivating its object freezes it where it
/// is: properties keep their last values and it resumes from the same
/// state and time. A time scale of 0 freezes animators in
/// `UpdateMode::Normal`.
///
/// The triggers can also be reached by name, without knowing this class:
/// the animator registers the calls "SetTrigger" and "ResetTrigger" (a text
/// argument, the trigger's name) on its object, which is how a control's
/// animation transition drives it (`GameObject::SendMessage`). By that route
/// a name the controller has no trigger for is passed over silently, since
/// a control sends every state's name and a controller may animate only
/// some of them.
///
/// One layer: layer -1 and 0 both mean it. Main thread only. No allocation
/// in a steady frame.
class Animator : public Behaviour {
 public:
  enum class UpdateMode : uint8_t {
    Normal,        ///< game time: stops while the time scale is 0
    UnscaledTime,  ///< real time (each frame counts for at most Time::MAXIMUM_DELTA)
  };

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  /// Replaces the controller: properties the old one animated go back to
  /// their defaults, parameters take the new controller's defaults, and the
  /// new default state starts on the next frame.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

  UpdateMode updateMode() const { return _updateMode; }
  void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }
  /// Multiplies every state's speed; 0 or more.
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed >= 0 ? speed : 0; }

  /// Starts `state` at `normalizedTime` (a fraction of its clip; events
  /// before it do not fire, events at it do). Takes effect at once for the
  /// state info; curves and events follow in the next animation step. An
  /// unknown state or a layer other than -1 or 0 logs a warning and changes
  /// nothing. Works while disabled: the state plays once enabled.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  bool HasState(std::string_view state) const;

  /// Parameters. An unknown name or a parameter of another type logs a
  /// warning; getters then give 0 or false.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  /// Whether a trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;

  /// Returns every animated property to its default, looks the targets up
  /// again (children added since are found), resets the parameters to the
  /// controller's defaults and restarts the default state on the next frame.
  void Rebind();

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  /// Advances by `deltaTime` seconds (before speeds) now: transitions,
  /// curves, events. The animation system calls it each frame with the time
  /// of the animator's update mode; tests may call it directly.
  void Advance(float deltaTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;

  /// One animated property of one object, shared by every state that animates it.
  struct Binding {
    AnimatedProperty property;
    uint8_t targetKind = 0;
    GameObject* objectKey = nullptr;  // identity only, for sharing bindings
    Ref<GameObject> object;
    Ref<Transform> transform;
    Ref<Component> component;
    std::array<float, 4> defaultValue{};
    std::shared_ptr<engine::Sprite> defaultSprite;
  };
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  enum class Outcome : uint8_t { Done, StateChanged, Stopped };

  void ResetParameters();
  void EnsureBound();
  void Bind();
  void RestoreDefaults();
  int BindingFor(GameObject* target, AnimatedProperty property, const std::string& path,
                 const AnimationClip& clip);
  void Restore(const Binding& binding);
  void Write(Binding& binding, const AnimationCurve& curve, float time);
  void WriteDefaultsFor(int state);
  void ApplyPose(int state, double time);
  double ClipTime(int state, double time) const;
  Outcome FireEvents(int state, double from, double to, bool inclusiveStart);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  bool TakeReadyTransition();
  /// What Advance does after a step of the frame: stop, take the next
  /// segment, or play the current state.
  enum class Segment : uint8_t { Finish, Again, Play };
  Segment WriteEntryDefaults(const detail::Life& life);
  /// The earliest exit-time transition the playhead reaches between `from` and `to`.
  const AnimatorTransition* EarliestExit(double from, double to, double length,
                                         double& exitAt) const;
  /// Plays the current state up to its earliest exit or the frame's end.
  Segment PlaySegment(double& remaining, const detail::Life& life);
  void EnterState(int state, double time);
  bool Running() const;
  int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* what) const;
  /// The trigger's index, or -1 without a word when there is none by that name.
  int TriggerIndexQuiet(std::string_view name) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<ParameterValue> _parameters;
  std::vector<Binding> _bindings;
  /// For each state, for each curve of its clip: the binding index, or -1.
  std::vector<std::vector<int>> _curveBindings;
  /// For each state: the bindings it does not animate (restored on entry).
  std::vector<std::vector<int>> _unanimated;

  AnimationSystem* _system = nullptr;
  int _systemIndex = -1;

  int _state = -1;
  /// Seconds of clip time since the state started (loops included).
  double _time = 0;
  float _speed = 1;
  /// Invalidated by every change of state, so the pose and event dispatches
  /// notice a handler that changed it and stop.
  DispatchGuard _stateGuard;
  UpdateMode _updateMode = UpdateMode::Normal;
  bool _bound = false;
  /// The state has not played a frame yet: events at its start time are due.
  bool _fresh = false;
  /// The state was entered and its write-defaults step has not run yet.
  bool _entryPending = false;
};

}  // namespace engine
