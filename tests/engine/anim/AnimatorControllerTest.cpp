/*
 * Checks animator controllers as data: their states, parameters and transitions, whether read from
 * JSON or put together in code. No animator runs here, so transitions are inspected but not taken.
 * States are referred to by index inside a controller and by name at its edges, with FindState
 * leading from one to the other. Refused input yields null, false or -1 depending on the call, and
 * the tests also check the warnings that explain refused files and transitions.
 */
#include "engine/anim/AnimatorController.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::ConditionMode;
using engine::LogLevel;

TEST(AnimatorControllerTest, LoadsAControllerFileWithItsClips) {
  auto c = engine::LoadAnimatorController("assets/anim/test/popup.controller.json");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "Popup");
  ASSERT_EQ(c->parameters().size(), 1u);
  EXPECT_EQ(c->parameters()[0].type, AnimatorParameterType::Int);
  ASSERT_EQ(c->states().size(), 3u);
  // The default state is kept as a signed index, hence the cast before it is used as a subscript.
  EXPECT_EQ(c->states()[static_cast<size_t>(c->defaultState())].name, "Hidden");
  ASSERT_TRUE(c->states()[1].clip);
  EXPECT_EQ(c->states()[1].clip->name(), "PopupOpen");
  EXPECT_FALSE(c->states()[1].loop);
  ASSERT_EQ(c->transitions().size(), 2u);
  // A transition open from every state has no source index, so a reserved constant stands in its
  // place.
  EXPECT_EQ(c->transitions()[1].from, AnimatorController::ANY_STATE);
  EXPECT_EQ(c->transitions()[1].to, c->FindState("Close"));
  EXPECT_EQ(c->transitions()[1].conditions[0].mode, ConditionMode::Equals);
  EXPECT_EQ(c->transitions()[1].conditions[0].threshold, -1);
}

// The clip names carry no directory, and the controller's own path is passed in so that they can
// be found beside it.
TEST(AnimatorControllerTest, StatesWithoutAClipAndClipsSharedAcrossStates) {
  auto c = engine::ParseAnimatorController(R"({
    "version": 1,
    "states": [
      {"name": "Idle"},
      {"name": "A", "clip": "events.json"},
      {"name": "B", "clip": "events.json", "loop": true, "speed": 2, "writeDefaults": false}
    ]})",
                                           "assets/anim/test/shared.controller.json");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->defaultState(), 0);
  EXPECT_FALSE(c->states()[0].clip);
  // This compares pointers, so the two states must share one loaded clip and not hold equal
  // copies. Two nulls cannot slip through, since a clip that fails to load makes the whole
  // controller be refused.
  EXPECT_EQ(c->states()[1].clip, c->states()[2].clip);
  // Looping and speed belong to the state: A and B play the same clip, yet B sets its own values.
  EXPECT_TRUE(c->states()[2].loop);
  EXPECT_FLOAT_EQ(c->states()[2].speed, 2);
  EXPECT_FALSE(c->states()[2].writeDefaults);
}

// With no state settings to read, looping is taken from each clip: the first is made with true,
// the second leaves it at false. The first clip in the list becomes the default state.
TEST(AnimatorControllerTest, FromClipsNamesStatesAfterTheirClips) {
  auto a = std::make_shared<engine::AnimationClip>("Idle", 1, true);
  auto b = std::make_shared<engine::AnimationClip>("Correct", 0.5f);
  auto c = AnimatorController::FromClips("Needle", {a, b});
  ASSERT_EQ(c->states().size(), 2u);
  EXPECT_EQ(c->FindState("Correct"), 1);
  EXPECT_TRUE(c->states()[0].loop);
  EXPECT_FALSE(c->states()[1].loop);
  EXPECT_EQ(c->defaultState(), 0);
}

TEST(AnimatorControllerTest, BuiltInCodeRefusesBadTransitions) {
  AnimatorController c("Code");
  ASSERT_TRUE(c.AddInt("Event"));
  ASSERT_TRUE(c.AddTrigger("Go"));
  // Names are unique among parameters and among states, and "*" is not open to states because
  // controller files use it to mean any state.
  EXPECT_FALSE(c.AddInt("Event"));
  ASSERT_EQ(c.AddState("A", nullptr), 0);
  ASSERT_EQ(c.AddState("B", nullptr), 1);
  EXPECT_EQ(c.AddState("A", nullptr), -1);
  EXPECT_EQ(c.AddState("*", nullptr), -1);

  // Opened only now, so the count of four below covers the transitions and not the refusals above.
  testing_support::LogCapture log;
  // Four separate reasons: an unknown target state, an undeclared parameter, a trigger-style test
  // on an int, and a number comparison on a trigger.
  EXPECT_FALSE(c.AddTransition("A", "Nowhere", {}));
  EXPECT_FALSE(c.AddTransition("A", "B", {engine::AnimatorCondition::If("Missing")}));
  EXPECT_FALSE(c.AddTransition("A", "B", {engine::AnimatorCondition::If("Event")}));
  EXPECT_FALSE(c.AddAnyStateTransition("B", {engine::AnimatorCondition::Equals("Go", 1)}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Code"), 4);
  // A refused transition leaves nothing behind, not even one without its conditions.
  EXPECT_TRUE(c.transitions().empty());

  EXPECT_TRUE(c.AddTransition("A", "B", {engine::AnimatorCondition::If("Go")}, 1.0f));
  EXPECT_TRUE(c.SetDefaultState("B"));
  EXPECT_FALSE(c.SetDefaultState("C"));
  // The failed call for "C" keeps the earlier choice, B at index 1.
  EXPECT_EQ(c.defaultState(), 1);
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithTheProblemNamed) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Positions in the messages count from zero, so the second of two states named A is "state 1".
  // "transition 0" covers both an unknown target and an undeclared parameter. An equals condition
  // has to bring its own value, and an unknown mode is refused rather than replaced by a default.
  const Case cases[] = {
      {R"({"version": 1, "states": [)", "not well-formed"},
      {R"({"states": [{"name": "A"}]})", "\"version\" is missing"},
      {R"({"version": 3, "states": [{"name": "A"}]})", "unsupported version 3"},
      {R"({"version": 1, "states": []})", "at least one state"},
      {R"({"version": 1, "states": [{"name": "A"}, {"name": "A"}]})", "state 1"},
      {R"({"version": 1, "states": [{"name": "A", "clip": "no_such_clip.json"}]})",
       "clip 'no_such_clip.json' did not load"},
      {R"({"version": 1, "states": [{"name": "A", "speed": -1}]})", "\"speed\""},
      {R"({"version": 1, "states": [{"name": "A"}], "defaultState": "B"})", "\"defaultState\""},
      {R"({"version": 1, "parameters": [{"name": "P", "type": "colour"}], "states": [{"name": "A"}]})",
       "\"type\""},
      {R"({"version": 1, "parameters": [{"name": "P", "type": "int", "default": true}], "states": [{"name": "A"}]})",
       "\"default\""},
      {R"({"version": 1, "states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "\"from\""},
      {R"({"version": 1, "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
       "transition 0"},
      {R"({"version": 1, "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "P"}]}]})",
       "transition 0"},
      {R"({"version": 1, "parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "P", "mode": "equals"}]}]})",
       "\"value\""},
      {R"({"version": 1, "parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "P", "mode": "roughly", "value": 1}]}]})",
       "\"mode\""},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::ParseAnimatorController(c.text, "assets/anim/test/bad.controller.json"))
        << c.text;
    // At least one warning must name the controller, and the exact number is left open.
    EXPECT_GE(log.Count(LogLevel::Warning, "bad.controller.json"), 1) << c.text;
    EXPECT_TRUE(log.Contains(c.problem)) << c.text;
  }
  testing_support::LogCapture log;
  EXPECT_FALSE(engine::LoadAnimatorController("assets/anim/test/none.controller.json"));
  EXPECT_TRUE(log.Contains("assets/anim/test/none.controller.json"));
}

}  // namespace
