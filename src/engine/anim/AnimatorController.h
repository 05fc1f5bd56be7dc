#pragma once

#include "engine/anim/AnimationClip.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

/// A parameter of a controller and its value when an animator starts (and
/// after `Animator::Rebind`). Triggers start unset.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode : uint8_t {
  If,        ///< bool true, or trigger set
  IfNot,     ///< bool false, or trigger unset
  Greater,   ///< int or float above the threshold
  Less,      ///< int or float below the threshold
  Equals,    ///< int equal to the threshold
  NotEqual,  ///< int different from the threshold
};

/// One test on a parameter; a transition is taken when all of its
/// conditions hold.
struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;

  static AnimatorCondition If(std::string p) { return {std::move(p), ConditionMode::If, 0}; }
  static AnimatorCondition IfNot(std::string p) { return {std::move(p), ConditionMode::IfNot, 0}; }
  static AnimatorCondition Equals(std::string p, int v) {
    return {std::move(p), ConditionMode::Equals, static_cast<float>(v)};
  }
  static AnimatorCondition NotEqual(std::string p, int v) {
    return {std::move(p), ConditionMode::NotEqual, static_cast<float>(v)};
  }
  static AnimatorCondition Greater(std::string p, float v) {
    return {std::move(p), ConditionMode::Greater, v};
  }
  static AnimatorCondition Less(std::string p, float v) {
    return {std::move(p), ConditionMode::Less, v};
  }

  /// Filled in by the controller: the parameter's index.
  int parameterIndex = -1;
};

/// One state: plays one clip (or nothing) at a speed, looping or not.
struct AnimatorState {
  std::string name;
  /// May be null: an empty state holds still and has length 0.
  std::shared_ptr<const AnimationClip> clip;
  /// Multiplies the clip's time; 0 or more.
  float speed = 1;
  bool loop = false;
  /// On entering this state, properties animated by other states of the
  /// controller but not by this one return to their defaults.
  bool writeDefaults = true;
};

/// A switch from one state (or from any state) to another.
struct AnimatorTransition {
  /// Index of the source state; ANY_STATE for a transition from any state.
  int from = 0;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  /// With an exit time the transition waits until the state's normalized
  /// time (counting loops) reaches `exitTime`; ignored for any-state ones.
  std::optional<float> exitTime;
  /// Any-state transitions only: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;
};

/// A state machine description shared by every animator that uses it:
/// parameters, states and transitions. Build it completely, then hand it to
/// animators (as `shared_ptr<const>`); it is not changed afterwards.
///
/// Transitions switch at once (no blending). Any-state transitions are
/// checked before the current state's own, each group in the order added.
class AnimatorController {
 public:
  static constexpr int ANY_STATE = -1;
  static constexpr int FORMAT_VERSION = 1;

  explicit AnimatorController(std::string name = {});

  /// A controller with one state per clip, each named after its clip and
  /// looping as the clip does; the first clip's state is the default.
  static std::shared_ptr<AnimatorController> FromClips(
      std::string name, const std::vector<std::shared_ptr<const AnimationClip>>& clips);

  const std::string& name() const { return _name; }

  /// Adds a parameter; false (with a warning) when the name is taken.
  bool AddParameter(AnimatorParameter parameter);
  bool AddTrigger(std::string name);
  bool AddInt(std::string name, int defaultValue = 0);
  bool AddBool(std::string name, bool defaultValue = false);
  bool AddFloat(std::string name, float defaultValue = 0);

  /// Adds a state and returns its index; -1 (with a warning) when the name
  /// is empty or taken. The first state added is the default one.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  int AddState(AnimatorState state);
  /// False (with a warning) for an unknown state.
  bool SetDefaultState(std::string_view name);

  /// From `from` to `to`. False (with a warning) when a state or a
  /// parameter is unknown or a condition does not suit its parameter.
  bool AddTransition(std::string_view from, std::string_view to,
                     std::vector<AnimatorCondition> conditions,
                     std::optional<float> exitTime = std::nullopt);
  bool AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                             bool canTransitionToSelf = false);

  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<AnimatorState>& states() const { return _states; }
  const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
  int defaultState() const { return _defaultState; }

  /// -1 when absent. No allocation.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  bool AddTransition(AnimatorTransition transition);
  bool Resolve(std::vector<AnimatorCondition>& conditions);

  std::string _name;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  int _defaultState = -1;
};

/// Gives a clip for a path named in a controller file.
using AnimationClipResolver =
    std::function<std::shared_ptr<const AnimationClip>(const std::string& clipPath)>;

/// Reads a controller file (format in assets/anim/README.md). Clip paths
/// are resolved by `resolver`, or by default as files relative to the
/// controller file's folder (each file read once per controller). A
/// missing or malformed file, or a clip that does not load, logs a warning
/// naming the file and gives null. Main thread only.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& filePath,
                                                           AnimationClipResolver resolver = {});
/// The same from text; `sourceName` names it in warnings. Without a
/// resolver, clip paths are relative to `sourceName`'s folder.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& sourceName,
                                                            AnimationClipResolver resolver = {});
/// The same, giving the first problem (a field and what is wrong with it,
/// without the file's name) in `problem` when the result is null.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& filePath,
                                                           AnimationClipResolver resolver,
                                                           std::string& problem);
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& sourceName,
                                                            AnimationClipResolver resolver,
                                                            std::string& problem);

}  // namespace engine
