/*
 * Checks when animation events reach the handlers on an animator's object, and in what order. A
 * test usually puts a recorder and an animator on one object, advances time in frames of known
 * length, and compares the recorded calls with the expected list. The frame lengths make the
 * playhead stop short of an event, land on it or run past it, and do the same with a clip's end or
 * loop point. In two tests the handler itself changes the animator in the middle of a frame, which
 * decides what becomes of that frame's remaining events.
 */
#include "AnimTestSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using anim_test::EventRecorder;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using Calls = std::vector<std::string>;

class AnimatorEventsTest : public anim_test::AnimFixture {
 protected:
  /// An object that answers `names` and plays `clips` (the first by default).
  Animator* Make(const std::vector<std::shared_ptr<const AnimationClip>>& clips,
                 std::initializer_list<const char*> names, const char* objectName = "Doll") {
    GameObject* go = GameObject::Create(objectName);
    // A later call to Make points the fixture at the newer object's recorder, so a test with two
    // objects must keep its own reference to the first one.
    _recorder = go->AddComponent<EventRecorder>();
    _recorder->Listen(names);
    return go->AddComponent<Animator>(AnimatorController::FromClips("c", clips));
  }
  Calls& calls() { return _recorder->calls; }
  EventRecorder& recorder() { return *_recorder; }

  static std::shared_ptr<AnimationClip> Clip(
      const char* name, float length, bool loop,
      std::initializer_list<std::pair<float, const char*>> events) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // Events are added in the order given, which need not be time order; the long-frame test
    // passes its 0.3 event first.
    for (const auto& [time, fn] : events) clip->AddEvent(time, fn);
    return clip;
  }

 private:
  EventRecorder* _recorder = nullptr;
};

TEST_F(AnimatorEventsTest, EndEventOfAClipThatDoesNotLoopFiresOnceWhenTheClipEnds) {
  Animator* a = Make({engine::LoadAnimationClip(Asset("events.json"))}, {"Begin", "Middle", "End"});
  Step(1);
  EXPECT_EQ(calls(), (Calls{"Begin"}));
  Step(58);
  EXPECT_EQ(calls(), (Calls{"Begin", "Middle:7"}));
  Step(1);  // the 60th frame of 1/60 s reaches the end
  EXPECT_EQ(calls(), (Calls{"Begin", "Middle:7", "End:done"}));
  // With the first second this makes about 3 seconds of a 1-second clip, so the normalized time
  // ends near 3 while the end event must not repeat.
  Step(120);
  EXPECT_EQ(recorder().Count("End:done"), 1);
  EXPECT_EQ(calls().size(), 3u);
  // The clip holds its last pose; the state's time keeps counting.
  EXPECT_EQ(a->transform()->localPosition(), engine::Vec3(10, 20, 0));
  EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 2.9f);
}

TEST_F(AnimatorEventsTest, ALongFrameFiresEveryEventItCrossesInTimeOrder) {
  Make({Clip("Short", 0.3f, false, {{0.3f, "End"}, {0.1f, "A"}, {0, "Begin"}, {0.2f, "B"}})},
       {"Begin", "A", "B", "End"});
  // A third of a second runs past the clip's end at 0.3, so all four events, including the one on
  // the end itself, fall into one frame.
  Step(1, 1.0);  // one stalled second counts as a third of a second of game time
  EXPECT_EQ(calls(), (Calls{"Begin", "A", "B", "End"}));
  Step(10);
  EXPECT_EQ(calls().size(), 4u);
}

TEST_F(AnimatorEventsTest, ALongAdvanceOverManyLoopsFiresEveryLoopsEvents) {
  Animator* a = Make({engine::LoadAnimationClip(Asset("loop_events.json"))},
                     {"LoopStart", "Quarter", "LoopEnd"});
  a->Advance(10.0f);  // twenty loops of half a second
  // Twenty loops give 21 starts because the advance stops exactly at 10.0, which is both the end
  // of the twentieth loop and the start of the next.
  EXPECT_EQ(recorder().Count("LoopStart"), 21);
  EXPECT_EQ(recorder().Count("Quarter"), 20);
  EXPECT_EQ(recorder().Count("LoopEnd"), 20);
  ASSERT_GE(calls().size(), 5u);
  EXPECT_EQ(Calls(calls().begin(), calls().begin() + 5),
            (Calls{"LoopStart", "Quarter", "LoopEnd", "LoopStart", "Quarter"}));
  EXPECT_EQ(calls().back(), "LoopStart");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 20.0f, 1e-4f);
}

TEST_F(AnimatorEventsTest, LoopingClipCrossingItsEndFiresTheEndThenTheNextLoopsStart) {
  Make({engine::LoadAnimationClip(Asset("loop_events.json"))}, {"LoopStart", "Quarter", "LoopEnd"});
  const Calls expected[] = {
      {"LoopStart"},             // 0.0 -> 0.2
      {"Quarter"},               // 0.2 -> 0.4
      {"LoopEnd", "LoopStart"},  // 0.4 -> 0.6 wraps
      {"Quarter"},               // 0.6 -> 0.8
      {"LoopEnd", "LoopStart"},  // 0.8 -> 1.0 ends exactly on the loop
      {},                        // 1.0 -> 1.2
  };
  for (const Calls& frame : expected) {
    // Cleared before each frame, so a LoopStart fired at 1.0 and then again in the following frame
    // would show up in the last, empty entry.
    calls().clear();
    Step(1, 0.2);
    EXPECT_EQ(calls(), frame);
  }
}

TEST_F(AnimatorEventsTest, FrozenTimeScaleFreezesAnimatorsOnGameTimeOnly) {
  Animator* game =
      Make({engine::LoadAnimationClip(Asset("events.json"))}, {"Begin", "Middle", "End"});
  EventRecorder& gameCalls = recorder();
  Animator* ui = Make({engine::LoadAnimationClip(Asset("events.json"))}, {"Begin", "Middle", "End"},
                      "PausePanel");
  ui->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
  // Six frames of 1/60 s bring both animators to about 0.1 s, past Begin and before Middle.
  Step(6);
  const engine::Vec3 frozenAt = game->transform()->localPosition();
  const float frozenTime = game->GetCurrentAnimatorStateInfo().normalizedTime;

  engine::Time::SetTimeScale(0);
  // These frames are two seconds of unscaled time, enough for the panel to finish its 1-second
  // clip while the other animator stays near 0.1.
  Step(120);
  EXPECT_EQ(game->transform()->localPosition(), frozenAt);
  EXPECT_FLOAT_EQ(game->GetCurrentAnimatorStateInfo().normalizedTime, frozenTime);
  EXPECT_EQ(gameCalls.calls, (Calls{"Begin"}));
  EXPECT_EQ(recorder().calls, (Calls{"Begin", "Middle:7", "End:done"}));
  EXPECT_EQ(ui->transform()->localPosition(), engine::Vec3(10, 20, 0));

  engine::Time::SetTimeScale(1);
  // From 0.1 another second passes the clip's end, so the two outstanding events fire and Begin
  // does not repeat.
  StepSeconds(1);
  EXPECT_EQ(gameCalls.calls, (Calls{"Begin", "Middle:7", "End:done"}));
}

TEST_F(AnimatorEventsTest, AHandlerThatChangesTheStateDropsTheOldStatesLaterEvents) {
  Animator* a = Make({Clip("A", 0.3f, false, {{0.1f, "A1"}, {0.2f, "A2"}}),
                      Clip("B", 1, false, {{0, "BStart"}, {0.05f, "BEarly"}})},
                     {"A2", "BStart", "BEarly"});
  // A1 is missing from the names given to Make because it gets its own handler here, which
  // switches the state while the frame's events are still firing.
  recorder().RegisterCall("A1", [&] {
    recorder().calls.push_back("A1");
    a->Play("B");
  });
  // The frame would reach 0.333 and cross A2 at 0.2. The 0.233 s left after A1 must not go to B
  // either, or BEarly at 0.05 would fire too.
  Step(1, 1.0 / 3);
  // B starts where the handler called it, with no time of its own this frame.
  EXPECT_EQ(calls(), (Calls{"A1", "BStart"}));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("B"));
  Step(1, 0.1);
  EXPECT_EQ(calls(), (Calls{"A1", "BStart", "BEarly"}));
}

TEST_F(AnimatorEventsTest, AHandlerThatDisablesTheAnimatorStopsItWhereItIs) {
  Animator* a = Make({Clip("A", 0.3f, false, {{0.1f, "Stop"}, {0.2f, "Later"}})}, {"Later"});
  recorder().RegisterCall("Stop", [&] {
    recorder().calls.push_back("Stop");
    a->SetEnabled(false);
  });
  Step(1, 1.0 / 3);
  Step(10);
  EXPECT_EQ(calls(), (Calls{"Stop"}));
  // Enabled again, it carries on from where it stopped.
  a->SetEnabled(true);
  // One frame from 0.1 reaches about 0.117: Stop has already fired and must not repeat, and Later
  // at 0.2 is not due yet.
  Step(1);
  EXPECT_EQ(calls(), (Calls{"Stop"}));
}

TEST_F(AnimatorEventsTest, ExitTimeSwitchesAtTheClipsEndAndPlaysTheRestInTheNextState) {
  auto controller = std::make_shared<AnimatorController>("c");
  controller->AddState("Correct", Clip("Correct", 0.5f, false, {{0.5f, "CorrectAnimDone"}}));
  controller->AddState("Idle", Clip("Idle", 1, true, {{0, "IdleStart"}, {0.05f, "IdleEarly"}}));
  // With no conditions and an exit time of 1.0, the transition waits only for the clip to have
  // played once.
  controller->AddTransition("Correct", "Idle", {}, 1.0f);
  GameObject* go = GameObject::Create("Needle");
  auto* rec = go->AddComponent<EventRecorder>();
  rec->Listen({"CorrectAnimDone", "IdleStart", "IdleEarly"});
  auto* a = go->AddComponent<Animator>(controller);

  Step(1, 0.3);
  EXPECT_TRUE(rec->calls.empty());
  // 0.3 + 0.3 overshoots the 0.5-second clip by 0.1. Idle plays that 0.1, which crosses its events
  // at 0 and 0.05 and leaves a normalized time of 0.1 / 1.
  Step(1, 0.3);
  EXPECT_EQ(rec->calls, (Calls{"CorrectAnimDone", "IdleStart", "IdleEarly"}));
  const auto info = a->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
}

TEST_F(AnimatorEventsTest, PlayFromANormalizedTimeSkipsEarlierEventsButFiresOnesAtThatTime) {
  Animator* a = Make({engine::LoadAnimationClip(Asset("events.json"))}, {"Begin", "Middle", "End"});
  a->Play("Events", -1, 0.5f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6f);
  // The clip moves x by 10 units a second, so 0.501 s gives 5.01.
  Step(1, 0.001);
  EXPECT_EQ(calls(), (Calls{"Middle:7"}));
  EXPECT_NEAR(a->transform()->localPosition().x, 5.01f, 1e-3f);

  // Playing the state again from its start replays its events.
  a->Play("Events");
  Step(1, 0.001);
  EXPECT_EQ(calls(), (Calls{"Middle:7", "Begin"}));
}

TEST_F(AnimatorEventsTest, AnEventWithoutAHandlerIsAWarning) {
  Make({Clip("A", 0.2f, false, {{0.1f, "Nobody"}})}, {});
  testing_support::LogCapture log;
  StepSeconds(0.5);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Nobody'"), 1);
}

}  // namespace
