/*
 * Builds animator controllers, the tables of parameters, states and transitions that animators
 * share, either by direct calls or from JSON text. Names are turned into vector indices while
 * building, so parameters and states have to be added before the transitions that mention them.
 * The Add methods refuse bad input with a warning and leave the tables as they were. The JSON
 * reader checks each field's shape, feeds the same Add methods in the order parameters, states,
 * default state, transitions, and gives up at the first problem. Loading from a path reads the
 * text and passes it to the parser, which picks the clip resolver and runs the reader.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimFileReader.h"
#include "engine/core/Log.h"
#include "engine/io/AssetFile.h"
#include "engine/json/Json.h"

#include <filesystem>
#include <limits>
#include <map>

namespace engine {
namespace {

// Gives the spelling used in warnings, which is also the one the JSON "type" field accepts.
std::string_view TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  // Reached only when the value is none of the enumerators.
  return "?";
}

// Decides which tests make sense for a parameter's type. Equality is kept to ints, so a Float
// parameter can be tested with Greater or Less but not with Equals, and Bool and Trigger accept
// only If and IfNot.
bool ModeSuits(ConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case ConditionMode::If:
    case ConditionMode::IfNot:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case ConditionMode::Equals:
    case ConditionMode::NotEqual:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

// The result of AddState is not looked at, so a clip whose name is empty, "*" or already used gets
// a warning and no state. Together with skipped null clips this means state indices need not match
// positions in `clips`: for clips run, null, jump the states are run = 0 and jump = 1.
std::shared_ptr<AnimatorController> AnimatorController::FromClips(
    std::string name, const std::vector<std::shared_ptr<const AnimationClip>>& clips) {
  auto controller = std::make_shared<AnimatorController>(std::move(name));
  for (const auto& clip : clips) {
    if (!clip) continue;
    AnimatorState state;
    state.name = clip->name();
    state.clip = clip;
    state.loop = clip->isLooping();
    controller->AddState(std::move(state));
  }
  return controller;
}

// Names have to stay unique because FindParameter returns the first match and transitions keep the
// index it gives.
bool AnimatorController::AddParameter(AnimatorParameter parameter) {
  if (parameter.name.empty() || FindParameter(parameter.name) >= 0) {
    Log::Warning("Animator controller '{}': parameter name '{}' is empty or taken", _name,
                 parameter.name);
    return false;
  }
  _parameters.push_back(std::move(parameter));
  return true;
}

// Like the other typed helpers, it fills in a parameter and leaves the name check and the warning
// to AddParameter.
bool AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}
bool AnimatorController::AddInt(std::string name, int defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
  p.defaultInt = defaultValue;
  return AddParameter(std::move(p));
}
bool AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
  p.defaultBool = defaultValue;
  return AddParameter(std::move(p));
}
bool AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
  p.defaultFloat = defaultValue;
  return AddParameter(std::move(p));
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
  AnimatorState state;
  state.name = std::move(name);
  // The loop flag is read before the clip is moved on the next line; in the other order `clip`
  // would be null here and no state would loop.
  state.loop = clip && clip->isLooping();
  state.clip = std::move(clip);
  state.speed = speed;
  return AddState(std::move(state));
}

// All states go through here, whether from code, clips or a file. "*" is refused because
// controller files use it as the source of any-state transitions.
int AnimatorController::AddState(AnimatorState state) {
  if (state.name.empty() || state.name == "*" || FindState(state.name) >= 0) {
    Log::Warning("Animator controller '{}': state name '{}' is empty, reserved or taken", _name,
                 state.name);
    return -1;
  }
  // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
  // with negative speeds.
  if (!(state.speed >= 0)) state.speed = 0;
  _states.push_back(std::move(state));
  // Only the first accepted state finds the default still at -1. Later ones leave it alone, as
  // they do a choice made through SetDefaultState.
  if (_defaultState < 0) _defaultState = 0;
  // States are only appended, so the returned index stays valid for the controller's life.
  return static_cast<int>(_states.size()) - 1;
}

// The state has to exist already; on failure the earlier default is kept.
bool AnimatorController::SetDefaultState(std::string_view name) {
  const int index = FindState(name);
  if (index < 0) {
    Log::Warning("Animator controller '{}': no state named '{}' to start in", _name, name);
    return false;
  }
  _defaultState = index;
  return true;
}

// Turns each condition's parameter name into an index and checks the test against the parameter's
// type. It stops at the first bad condition, which may leave earlier ones resolved, but the caller
// then drops the whole transition.
bool AnimatorController::Resolve(std::vector<AnimatorCondition>& conditions) {
  for (auto& c : conditions) {
    c.parameterIndex = FindParameter(c.parameter);
    if (c.parameterIndex < 0) {
      Log::Warning("Animator controller '{}': a transition tests unknown parameter '{}'", _name,
                   c.parameter);
      return false;
    }
    const auto type = _parameters[static_cast<size_t>(c.parameterIndex)].type;
    if (!ModeSuits(c.mode, type)) {
      Log::Warning("Animator controller '{}': the test on '{}' does not suit a {} parameter", _name,
                   c.parameter, TypeName(type));
      return false;
    }
  }
  return true;
}

// The common end of both public ways to add a transition. It checks only the conditions, so `from`
// and `to` must already be valid state indices, or ANY_STATE for `from`.
bool AnimatorController::AddTransition(AnimatorTransition transition) {
  if (!Resolve(transition.conditions)) return false;
  _transitions.push_back(std::move(transition));
  return true;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions,
                                       std::optional<float> exitTime) {
  const int a = FindState(from), b = FindState(to);
  if (a < 0 || b < 0) {
    Log::Warning("Animator controller '{}': no transition from '{}' to '{}': unknown state", _name,
                 from, to);
    return false;
  }
  // Negative and NaN exit times become 0. The transition still has an exit time then, which is not
  // the same as passing none.
  if (exitTime && !(*exitTime >= 0)) exitTime = 0.0f;
  AnimatorTransition t;
  t.from = a;
  t.to = b;
  t.conditions = std::move(conditions);
  t.exitTime = exitTime;
  return AddTransition(std::move(t));
}

// No exit time is taken, since any-state transitions ignore it. "*" cannot be a target, because no
// state can carry that name.
bool AnimatorController::AddAnyStateTransition(std::string_view to,
                                               std::vector<AnimatorCondition> conditions,
                                               bool canTransitionToSelf) {
  const int b = FindState(to);
  if (b < 0) {
    Log::Warning("Animator controller '{}': no transition to unknown state '{}'", _name, to);
    return false;
  }
  AnimatorTransition t;
  t.from = ANY_STATE;
  t.to = b;
  t.conditions = std::move(conditions);
  t.canTransitionToSelf = canTransitionToSelf;
  return AddTransition(std::move(t));
}

// A linear search; names are unique, so the first match is the only one.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// --- Controller files --------------------------------------------------------

namespace {

using json::Value;

// Turns a parsed JSON tree into a controller. The Read methods report a problem through Fail or
// Null at the spot where it is found, and callers pass the failure up without adding to it, so the
// message names the innermost field. `resolver` must be set before Read is called.
struct ControllerReader : detail::AnimFileReader {
  AnimationClipResolver resolver;

  // False both when the key is absent and when it is not text, and `out` then keeps its value,
  // which lets callers preset a default. The key is looked for before it is indexed.
  static bool Text(const Value& object, const char* key, std::string& out) {
    if (!object.contains(key) || !object[key].is_string()) return false;
    out = object[key].get<std::string>();
    return true;
  }

  bool ReadParameter(const Value& p, size_t index, AnimatorController& controller) {
    // Positions count from 0, so the first entry is reported as "parameter 0".
    const std::string where = "parameter " + std::to_string(index);
    if (!p.is_object()) return Fail(where + " is not an object");
    AnimatorParameter parameter;
    std::string type;
    if (!Text(p, "name", parameter.name) || parameter.name.empty())
      return Fail(where + ": \"name\" is missing");
    if (!Text(p, "type", type)) return Fail(where + ": \"type\" is missing");
    const bool hasDefault = p.contains("default");
    // A reference has to bind to something, so without a "default" it refers to the parameter
    // object itself. It is read only where `hasDefault` is true; a trigger never reads it.
    const Value& d = hasDefault ? p["default"] : p;
    if (type == "trigger") {
      parameter.type = AnimatorParameterType::Trigger;
    } else if (type == "int") {
      parameter.type = AnimatorParameterType::Int;
      if (hasDefault && !Int(d, parameter.defaultInt))
        return Fail(where + ": \"default\" must be a whole number");
    } else if (type == "bool") {
      parameter.type = AnimatorParameterType::Bool;
      if (hasDefault && !d.is_boolean()) return Fail(where + ": \"default\" must be true or false");
      if (hasDefault) parameter.defaultBool = d.get<bool>();
    } else if (type == "float") {
      parameter.type = AnimatorParameterType::Float;
      if (hasDefault && !Number(d, parameter.defaultFloat))
        return Fail(where + ": \"default\" must be a number");
    } else {
      return Fail(where + ": \"type\" must be trigger, int, bool or float");
    }
    // AddParameter also refuses empty names, but those were turned away above, so a refusal here
    // can only mean a duplicate.
    if (!controller.AddParameter(std::move(parameter)))
      return Fail(where + ": the name is already taken");
    return true;
  }

  // A state without "clip" is allowed and stays empty, but a clip that is named and does not load
  // fails the whole file.
  bool ReadState(const Value& s, size_t index, AnimatorController& controller) {
    const std::string where = "state " + std::to_string(index);
    if (!s.is_object()) return Fail(where + " is not an object");
    AnimatorState state;
    if (!Text(s, "name", state.name) || state.name.empty())
      return Fail(where + ": \"name\" is missing");
    if (s.contains("clip")) {
      std::string clipPath;
      if (!Text(s, "clip", clipPath)) return Fail(where + ": \"clip\" must be a path");
      state.clip = resolver(clipPath);
      if (!state.clip) return Fail(where + ": clip '" + clipPath + "' did not load");
    }
    // The clip's own looping is the starting value, and an explicit "loop" replaces it. A looping
    // clip with "loop": false therefore plays once in this state, while other states using the
    // clip are unaffected.
    state.loop = state.clip && state.clip->isLooping();
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) return Fail(where + ": \"loop\" must be true or false");
      state.loop = s["loop"].get<bool>();
    }
    // Stricter than AddState, which would turn a negative speed into 0: in a file it is an error.
    if (s.contains("speed") && (!Number(s["speed"], state.speed) || state.speed < 0))
      return Fail(where + ": \"speed\" must be a number of 0 or more");
    if (s.contains("writeDefaults")) {
      if (!s["writeDefaults"].is_boolean())
        return Fail(where + ": \"writeDefaults\" must be true or false");
      state.writeDefaults = s["writeDefaults"].get<bool>();
    }
    if (controller.AddState(std::move(state)) < 0)
      return Fail(where + ": the name is reserved or already taken");
    return true;
  }

  // Checks only the shape of the condition. Whether the parameter exists and suits the mode is
  // settled later, when the controller resolves the transition.
  bool ReadCondition(const Value& c, const std::string& where, AnimatorCondition& out) {
    if (!c.is_object()) return Fail(where + " is not an object");
    if (!Text(c, "parameter", out.parameter)) return Fail(where + ": \"parameter\" is missing");
    // "mode" may be left out, so {"parameter": "jump"} alone tests that jump is true or set.
    std::string mode = "if";
    if (c.contains("mode") && !Text(c, "mode", mode))
      return Fail(where + ": \"mode\" must be text");
    static const std::map<std::string, ConditionMode, std::less<>> MODES = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};
    auto it = MODES.find(mode);
    if (it == MODES.end())
      return Fail(where + ": \"mode\" must be if, ifNot, greater, less, equals or notEqual");
    out.mode = it->second;
    // If and IfNot compare with nothing, so a "value" beside them is not read and the threshold
    // stays 0.
    const bool needsValue = out.mode != ConditionMode::If && out.mode != ConditionMode::IfNot;
    if (needsValue && (!c.contains("value") || !Number(c["value"], out.threshold)))
      return Fail(where + ": \"value\" must be a number");
    return true;
  }

  bool ReadTransition(const Value& t, size_t index, AnimatorController& controller) {
    const std::string where = "transition " + std::to_string(index);
    if (!t.is_object()) return Fail(where + " is not an object");
    std::string from, to;
    if (!Text(t, "from", from)) return Fail(where + ": \"from\" is missing (a state or \"*\")");
    if (!Text(t, "to", to)) return Fail(where + ": \"to\" is missing");
    std::vector<AnimatorCondition> conditions;
    if (t.contains("conditions")) {
      const Value& cs = t["conditions"];
      if (!cs.is_array()) return Fail(where + ": \"conditions\" must be an array");
      for (size_t i = 0; i < cs.size(); ++i) {
        AnimatorCondition c;
        // The nested position goes into the message, as in "transition 2 condition 0".
        if (!ReadCondition(cs[i], where + " condition " + std::to_string(i), c)) return false;
        conditions.push_back(std::move(c));
      }
    }
    // Left empty when the key is absent, so a transition with no exit time stays distinct from one
    // with exit time 0.
    std::optional<float> exitTime;
    if (t.contains("exitTime")) {
      float e = 0;
      if (!Number(t["exitTime"], e) || e < 0)
        return Fail(where + ": \"exitTime\" must be a normalized time of 0 or more");
      exitTime = e;
    }
    bool toSelf = false;
    if (t.contains("canTransitionToSelf")) {
      if (!t["canTransitionToSelf"].is_boolean())
        return Fail(where + ": \"canTransitionToSelf\" must be true or false");
      toSelf = t["canTransitionToSelf"].get<bool>();
    }
    // "*" selects the any-state form, which takes `toSelf` but not the exit time; the ordinary
    // form takes the exit time but not `toSelf`. Both fields are still checked for the right type
    // in either case.
    const bool added = from == "*"
                           ? controller.AddAnyStateTransition(to, std::move(conditions), toSelf)
                           : controller.AddTransition(from, to, std::move(conditions), exitTime);
    // One message covers every reason the controller may refuse; the warning it has just logged
    // tells which state or parameter was at fault.
    if (!added) return Fail(where + ": unknown state or unsuitable condition");
    return true;
  }

  // The version is checked before any content is read. Parameters and states come before
  // transitions, because those are resolved by name against what has been added so far. On failure
  // the half-built controller is released and null is returned.
  std::shared_ptr<AnimatorController> Read(const Value& root, const std::string& sourceName) {
    if (!root.is_object()) return Null("the file is not a JSON object");
    int version = 0;
    if (!root.contains("version") || !Int(root["version"], version))
      return Null("\"version\" is missing");
    if (version != AnimatorController::FORMAT_VERSION)
      return Null("unsupported version " + std::to_string(version));
    // Without a "name" field the controller takes the file's name without folder or extension:
    // "anim/hero.json" gives "hero".
    std::string name = std::filesystem::path(sourceName).stem().string();
    if (root.contains("name") && !Text(root, "name", name)) return Null("\"name\" must be text");

    auto controller = std::make_shared<AnimatorController>(std::move(name));
    const char* lists[] = {"parameters", "states", "transitions"};
    // Checking all three lists up front lets the loops below use size() and indices freely.
    for (const char* list : lists)
      if (root.contains(list) && !root[list].is_array())
        return Null(std::string("\"") + list + "\" must be an array");
    // At least one state is required, so a controller that was read successfully has a valid
    // default state.
    if (!root.contains("states") || root["states"].empty())
      return Null("\"states\" must list at least one state");
    if (root.contains("parameters"))
      for (size_t i = 0; i < root["parameters"].size(); ++i)
        if (!ReadParameter(root["parameters"][i], i, *controller)) return nullptr;
    for (size_t i = 0; i < root["states"].size(); ++i)
      if (!ReadState(root["states"][i], i, *controller)) return nullptr;
    // Has to follow the states, as the name is looked up among them. When the key is absent the
    // first state listed remains the default.
    if (root.contains("defaultState")) {
      std::string state;
      if (!Text(root, "defaultState", state) || controller->FindState(state) < 0)
        return Null("\"defaultState\" must name a state");
      controller->SetDefaultState(state);
    }
    if (root.contains("transitions"))
      for (size_t i = 0; i < root["transitions"].size(); ++i)
        if (!ReadTransition(root["transitions"][i], i, *controller)) return nullptr;
    return controller;
  }
};

// Makes the resolver used when the caller gives none. With the source "anim/hero.json", the clip
// path "run.clip" is loaded from "anim/run.clip".
AnimationClipResolver FileResolver(const std::string& sourceName) {
  const std::filesystem::path folder = std::filesystem::path(sourceName).parent_path();
  // A clip shared by several states is read once.
  auto cache = std::make_shared<std::map<std::string, std::shared_ptr<const AnimationClip>>>();
  // The folder and the cache pointer are captured by value, so the function can outlive this call,
  // and copies of it share one cache. Keys are the paths as written in the file, so two spellings
  // of one path are loaded separately.
  return [folder, cache](const std::string& clipPath) -> std::shared_ptr<const AnimationClip> {
    auto it = cache->find(clipPath);
    if (it != cache->end()) return it->second;
    std::shared_ptr<const AnimationClip> clip = LoadAnimationClip((folder / clipPath).string());
    // A failed load is stored as null too, so asking again for the same path does not try the file
    // again.
    cache->emplace(clipPath, clip);
    return clip;
  };
}

}  // namespace

// The overload that does the work. `problem` is written only on failure, so on success it keeps
// whatever the caller had in it.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& sourceName,
                                                            AnimationClipResolver resolver,
                                                            std::string& problem) {
  json::FieldErrors errors;
  auto root = json::Parse(text, errors);
  if (!root) {
    Log::Warning("Animator controller '{}' is not well-formed JSON", sourceName);
    // The parser may fail without listing an error, so front() is used only when there is one.
    problem = errors.empty() ? "not JSON" : "not JSON: " + errors.front().Message;
    return nullptr;
  }
  ControllerReader reader;
  // An empty std::function tests as false and would throw if called, so the default resolver takes
  // its place before reading starts.
  reader.resolver = resolver ? std::move(resolver) : FileResolver(sourceName);
  auto controller = reader.Read(*root, sourceName);
  if (!controller) {
    Log::Warning("Animator controller '{}' is malformed: {}", sourceName, reader.problem);
    problem = reader.problem;
  }
  return controller;
}

// For callers content with the logged warning; the problem text is dropped.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& sourceName,
                                                            AnimationClipResolver resolver) {
  std::string problem;
  return ParseAnimatorController(text, sourceName, std::move(resolver), problem);
}

// The path is passed on as the source name, which makes default clip paths relative to the file's
// folder and supplies the fallback controller name.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& filePath,
                                                           AnimationClipResolver resolver,
                                                           std::string& problem) {
  std::string error;
  const auto text = AssetFile::Read(filePath, error);
  if (!text) {
    Log::Warning("Animator controller '{}' could not be opened: {}", filePath, error);
    problem = "could not be opened: " + error;
    return nullptr;
  }
  return ParseAnimatorController(*text, filePath, std::move(resolver), problem);
}

std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& filePath,
                                                           AnimationClipResolver resolver) {
  std::string problem;
  return LoadAnimatorController(filePath, std::move(resolver), problem);
}

}  // namespace engine
