/*
 * Checks small motion, text and idle effects by stepping the engine a frame at a time and reading
 * back what they wrote to transforms, images and labels. Most tests build an object, set the
 * component's public fields, start it and compare the result with rate times elapsed time. Effects
 * that run a callback or raise an event are also checked for how often and when they do so. The
 * idle effects are sampled over many frames and held to bounds instead, since their exact course
 * is not fixed by the test.
 */
#include "support/EngineFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "game/ui/motion/FadeOutIn.h"
#include "game/ui/motion/Flicker.h"
#include "game/ui/motion/ForwardInfinite.h"
#include "game/ui/motion/IdleLife.h"
#include "game/ui/motion/RectRollPlayer.h"
#include "game/ui/motion/Rotate.h"
#include "game/ui/motion/RotateInfinite.h"
#include "game/ui/motion/SlidingNumber.h"
#include "game/ui/motion/TransformMover.h"
#include "game/ui/motion/TransitionAnimation.h"
#include "game/ui/motion/TweenColorAlpha.h"
#include "game/ui/motion/TweenScale.h"
#include "game/ui/motion/TypingText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velmo {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing::ElementsAre;

// 1/64 is exact in binary, so 64 steps make one second with no rounding.
constexpr double DT = 1.0 / 64.0;

class MotionTest : public testing_support::EngineFixture {};

// ---- tweens and movers ----

TEST_F(MotionTest, AlphaTweenSlowsNearTheTargetThenSnapsToIt) {
  GameObject* object = GameObject::CreateUI("Fade");
  auto* image = object->AddComponent<engine::Image>();
  auto* tween = object->AddComponent<TweenColorAlpha>();
  tween->Graphic = image;
  tween->From = 0.0f;
  tween->To = 1.0f;
  tween->Speed = 4.0f;
  tween->Play();
  EXPECT_EQ(image->alpha(), 0.0f);

  Step(1, DT);
  const float first = image->alpha();
  // The first step covers DT x Speed = 0.0625 of the gap. Taking the same share of what is left
  // would give about 0.0586 next, which is why the second step must be smaller.
  EXPECT_NEAR(first, static_cast<float>(DT) * 4.0f, 1e-5f);
  Step(1, DT);
  EXPECT_LT(image->alpha() - first, first);  // the second step is smaller

  StepSeconds(3.0, DT);
  // Closing a share of the gap each frame never quite arrives by itself, so exact equality and the
  // end of playing both depend on the snap.
  EXPECT_EQ(image->alpha(), 1.0f);
  EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(MotionTest, ScaleTweenMovesAtItsSpeedAndSnaps) {
  GameObject* object = GameObject::Create("Pop");
  auto* tween = object->AddComponent<TweenScale>();
  tween->From = Vec3(0, 0, 0);
  tween->To = Vec3(2, 0, 0);
  tween->Speed = 1.0f;
  tween->Play();
  // Two units at one unit a second take two seconds, so this is the halfway point. The two extra
  // frames later leave room for the snap.
  StepSeconds(1.0, DT);
  EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 1e-4f);
  StepSeconds(1.0 + 2 * DT, DT);
  EXPECT_EQ(object->transform()->localScale(), Vec3(2, 0, 0));
  EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(MotionTest, MoverGoesToTargetAndBackAndResetsJump) {
  GameObject* source = GameObject::Create("Source");
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition(Vec3(4, 0, 0));
  GameObject* object = GameObject::Create("Moved");
  auto* mover = object->AddComponent<TransformMover>();
  mover->Source = source->transform();
  mover->Target = target->transform();
  mover->Speed = 2.0f;

  mover->MoveToTarget();
  // Four units at speed 2 take two seconds: x is 2 after one second, and the next 1.5 seconds run
  // past the arrival.
  StepSeconds(1.0, DT);
  EXPECT_NEAR(object->transform()->position().x, 2.0f, 1e-4f);
  StepSeconds(1.5, DT);
  EXPECT_EQ(object->transform()->position(), Vec3(4, 0, 0));
  EXPECT_FALSE(mover->IsMoving());

  mover->MoveToSource();
  StepSeconds(0.5, DT);
  EXPECT_NEAR(object->transform()->position().x, 3.0f, 1e-4f);
  // Called in the middle of the way back, at x = 3, so the reset has to stop the running move as
  // well as jump.
  mover->ResetToTarget();
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_EQ(object->transform()->position(), Vec3(4, 0, 0));
  mover->ResetToSource();
  EXPECT_EQ(object->transform()->position(), Vec3(0, 0, 0));
}

// Three movers run side by side, one for each axis and one of them backward, and each is compared
// with its own expected velocity.
TEST_F(MotionTest, ForwardInfiniteMovesInThePhysicsStepAlongItsAxis) {
  struct Case {
    ForwardInfinite::Direction move;
    bool backward;
    Vec3 perSecond;
  } cases[] = {
      {ForwardInfinite::Direction::Right, false, {2, 0, 0}},
      {ForwardInfinite::Direction::Up, true, {0, -2, 0}},
      {ForwardInfinite::Direction::Forward, false, {0, 0, 2}},
  };
  std::vector<ForwardInfinite*> movers;
  for (const auto& c : cases) {
    engine::BuildScope scope;
    auto* mover = GameObject::Create("Drift")->AddComponent<ForwardInfinite>();
    mover->Speed = 2.0f;
    mover->Move = c.move;
    mover->IsBackward = c.backward;
    movers.push_back(mover);
  }
  // Behaviours join the physics step once started, so the rate is measured
  // over a later second: speed x the fixed steps' time.
  Step(1, 0.02);
  std::vector<Vec3> before;
  for (auto* m : movers) before.push_back(m->transform()->position());
  // The distance is checked against the physics time that really passed. A second of frames may
  // hold one fixed step more or fewer, which would shift the result by 0.04 units at speed 2; the
  // 0.021 below allows for that one step.
  const double fixedBefore = engine::Time::fixedTime();
  StepSeconds(1.0, 0.02);
  const float elapsed = static_cast<float>(engine::Time::fixedTime() - fixedBefore);
  EXPECT_NEAR(elapsed, 1.0f, 0.021f);
  for (size_t i = 0; i < movers.size(); ++i) {
    const Vec3 moved = movers[i]->transform()->position() - before[i];
    const Vec3 expected = cases[i].perSecond * elapsed;
    EXPECT_NEAR(moved.x, expected.x, 1e-3f) << i;
    EXPECT_NEAR(moved.y, expected.y, 1e-3f) << i;
    EXPECT_NEAR(moved.z, expected.z, 1e-3f) << i;
  }

  // Paused game time runs no physics step, so nothing drifts.
  engine::Time::SetTimeScale(0.0f);
  const Vec3 frozen = movers[0]->transform()->position();
  StepSeconds(1.0, 0.02);
  // An exact comparison, since no step may have touched the position at all.
  EXPECT_EQ(movers[0]->transform()->position(), frozen);
}

// Speed is left at its default, and the distance of 0.5 in half a second shows that this is one
// unit a second. UseStart is set inside the build scope, before the first frame.
TEST_F(MotionTest, ForwardInfiniteWithUseStartWaitsForStartMove) {
  ForwardInfinite* mover;
  {
    engine::BuildScope scope;
    mover = GameObject::Create("Drift")->AddComponent<ForwardInfinite>();
    mover->Move = ForwardInfinite::Direction::Right;
    mover->UseStart = true;
  }
  StepSeconds(0.5, 0.02);
  EXPECT_EQ(mover->transform()->position().x, 0.0f);
  mover->StartMove();
  StepSeconds(0.5, 0.02);
  const float moved = mover->transform()->position().x;
  EXPECT_NEAR(moved, 0.5f, 0.021f);
  mover->StopMove();
  StepSeconds(0.5, 0.02);
  // The stop takes effect at once: not even one more physics step may be added.
  EXPECT_EQ(mover->transform()->position().x, moved);
}

TEST_F(MotionTest, RotatorsTurnAtTheirRates) {
  RotateInfinite* clockwise;
  RotateInfinite* counter;
  {
    engine::BuildScope scope;
    clockwise = GameObject::Create("Saw")->AddComponent<RotateInfinite>();
    clockwise->Type = RotateInfinite::Direction::Z;
    counter = GameObject::Create("Gear")->AddComponent<RotateInfinite>();
    counter->Type = RotateInfinite::Direction::Y;
    counter->IsClockWise = false;
    counter->Speed = 90.0f;
  }
  auto* spinner = GameObject::Create("Coin")->AddComponent<Rotate>();
  StepSeconds(1.0, DT);
  // Clockwise is the default and turns toward negative angles, and the default speed is 50 degrees
  // a second. The angle is read back signed, as -50 and not 310.
  EXPECT_NEAR(clockwise->transform()->localEulerAngles().z, -50.0f, 1e-3f);
  EXPECT_NEAR(counter->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  // Rotate is used with its defaults, which give 100 degrees a second about Y.
  EXPECT_NEAR(spinner->transform()->localEulerAngles().y, 100.0f, 1e-3f);
}

TEST_F(MotionTest, TransitionSlidesFromItsOriginAndResets) {
  GameObject* object = GameObject::CreateUI("Banner");
  // The slide is measured from wherever the object stands, so the start is set away from zero
  // before the component is added. From 10, a distance of 100 to the left passes -40 at half time
  // and ends at -90; the reset returns to 10, not to 0.
  object->rectTransform()->SetAnchoredPosition({10, 0});
  TransitionAnimation* slide;
  {
    engine::BuildScope scope;
    slide = object->AddComponent<TransitionAnimation>();
    slide->Type = TransitionAnimation::Direction::Left;
    slide->Distance = 100.0f;
    slide->Duration = 1.0f;
  }
  slide->Play();
  StepSeconds(0.5, DT);
  EXPECT_NEAR(object->transform()->localPosition().x, -40.0f, 1e-3f);
  StepSeconds(0.5 + DT, DT);
  EXPECT_EQ(object->transform()->localPosition().x, -90.0f);
  slide->ResetAnimation();
  EXPECT_EQ(object->transform()->localPosition().x, 10.0f);
}

// ---- flicker ----

class FlickerTest : public testing_support::EngineFixture {
 protected:
  // The host is not a parent of the blinking objects, so switching it off cannot hide them by
  // itself.
  GameObject* host = GameObject::Create("Flicker");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Flicker* flicker = host->AddComponent<Flicker>();

  void SetUp() override { flicker->Objects = {a, b}; }
};

TEST_F(FlickerTest, BlinksWholeCyclesAndCallsBackOnceShown) {
  int hides = 0, callbacks = 0;
  double calledAt = -1;
  // One second is not a whole number of blinks. Three hides and a callback at 1.2 seconds mean
  // cycles of 0.4 seconds, with the last one played to its end: 1.0 is rounded up to 3 x 0.4.
  flicker->SetFlicker(1.0f, [&] {
    ++callbacks;
    calledAt = engine::Time::time();
  });
  // SetFlicker hides the objects before it returns, so the loop never sees that first change and
  // it is counted by hand.
  bool wasShown = false;  // it hid at once
  ++hides;
  EXPECT_FALSE(a->activeSelf());
  // 200 frames are a little over three seconds, long enough for a fourth blink or a second
  // callback to show up.
  for (int i = 0; i < 200; ++i) {
    Step(1, DT);
    if (wasShown && !a->activeSelf()) ++hides;
    wasShown = a->activeSelf();
    EXPECT_EQ(a->activeSelf(), b->activeSelf());
  }
  EXPECT_EQ(hides, 3);
  EXPECT_EQ(callbacks, 1);
  EXPECT_NEAR(calledAt, 1.2, 2 * DT);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(flicker->IsFlickering());
}

// Cutting a flicker short, by a call or by deactivating the host, must leave the objects visible
// and drop the callback. The six seconds run past the five that were asked for.
TEST_F(FlickerTest, StopAndDeactivationShowEverything) {
  int callbacks = 0;
  flicker->SetFlicker(5.0f, [&] { ++callbacks; });
  EXPECT_FALSE(a->activeSelf());
  flicker->StopFlicker();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  flicker->SetFlicker(5.0f, [&] { ++callbacks; });
  host->SetActive(false);
  EXPECT_TRUE(a->activeSelf());
  StepSeconds(6.0, DT);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(callbacks, 0);
}

// The replaced flicker's callback is dropped, not run early or late; the long wait at the end
// would catch it.
TEST_F(FlickerTest, ANewFlickerReplacesTheRunningOne) {
  int first = 0, second = 0;
  flicker->SetFlicker(2.0f, [&] { ++first; });
  StepSeconds(0.3, DT);
  flicker->SetFlicker(0.4f, [&] { ++second; });
  StepSeconds(3.0, DT);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// ---- animation players ----

class AnimatedTest : public testing_support::EngineFixture {
 protected:
  // The animation system is added here, before a test body creates its animators.
  void SetUp() override { Engine().AddSystem<engine::AnimationSystem>(); }
};

TEST_F(AnimatedTest, FadePlaysItsClipFromTheStartAndItsEventEndsTheTutorial) {
  auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f, true);
  // State and clip carry different names on purpose of the check below: StartAnim is given the
  // clip and must reach the state that plays it. The events at 0.5 and 1.0 seconds are what raise
  // the reset and switch the animator off.
  auto fade = std::make_shared<engine::AnimationClip>("FadeClip", 1.0f);
  fade->AddEvent(0.5f, "ResetTutorial");
  fade->AddEvent(1.0f, "StopAnim");
  auto controller = std::make_shared<engine::AnimatorController>("Fade");
  controller->AddState("Idle", idle);
  controller->AddState("FadeState", fade);

  GameObject* object = GameObject::CreateUI("Fade");
  auto* animator = object->AddComponent<engine::Animator>(controller);
  auto* fadeOutIn = object->AddComponent<FadeOutIn>();
  fadeOutIn->Animator = animator;
  fadeOutIn->AnimationClip = fade;
  int resets = 0;
  fadeOutIn->OnResetTutorial.AddPersistentListener([&] { ++resets; });

  // Switched off first, so that StartAnim has to turn it on again.
  animator->SetEnabled(false);
  fadeOutIn->StartAnim();
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("FadeState"));

  // The three waits stop at 0.25, 0.75 and 1.25 seconds: before the first event, between the two,
  // and after the second.
  StepSeconds(0.25, DT);
  EXPECT_EQ(resets, 0);
  StepSeconds(0.5, DT);
  EXPECT_EQ(resets, 1);
  StepSeconds(0.5, DT);
  EXPECT_FALSE(animator->enabled());  // the clip's end stopped it
  EXPECT_EQ(resets, 1);
}

TEST_F(AnimatedTest, RollPlayerSetsTheSixTriggers) {
  auto controller = std::make_shared<engine::AnimatorController>("Roll");
  controller->AddState("Idle", nullptr);
  const char* triggers[] = {"SetActive",      "SetDeactive", "EnterFromLeft",
                            "EnterFromRight", "ExitToLeft",  "ExitToRight"};
  for (const char* t : triggers) controller->AddTrigger(t);
  GameObject* object = GameObject::CreateUI("Roll");
  auto* animator = object->AddComponent<engine::Animator>(controller);
  auto* roll = object->AddComponent<RectRollPlayer>();
  roll->Animator = animator;

  // Three methods with both of their arguments give six calls for six triggers. No frame is
  // stepped in between, so nothing can use up a trigger before it is checked.
  roll->SetActive(true);
  roll->SetActive(false);
  roll->PlayEnter(true);
  roll->PlayEnter(false);
  roll->PlayExit(true);
  roll->PlayExit(false);
  for (const char* t : triggers) EXPECT_TRUE(animator->IsTriggerSet(t)) << t;
}

// ---- typing text ----

class TypingTextTest : public testing_support::EngineFixture {
 protected:
  // Fine frames, so a 0.05-second wait ends within a hair of 0.05 seconds.
  static constexpr double FINE = 1.0 / 512.0;

  GameObject* object = GameObject::CreateUI("Story");
  engine::Text* label = object->AddComponent<engine::Text>();
  TypingText* typing = object->AddComponent<TypingText>();

  void SetUp() override { typing->Text = label; }

  /// What a reader sees: the label up to the transparent part.
  std::string Visible() const {
    // The label holds the whole text from the start, with the untyped rest inside a transparent
    // colour tag. Once the tag is gone the text is complete and is returned as it stands.
    const std::string& t = label->text();
    const auto cut = t.find(TypingText::HIDDEN_OPEN);
    return cut == std::string::npos ? t : t.substr(0, cut);
  }

  /// Steps until the typing completes, collecting each visible text once.
  std::vector<std::string> TypeOut(int* callbacks) {
    // The list starts with what is visible now, which gives the empty first entry in the
    // expectations. Steps that change nothing visible add no entry.
    std::vector<std::string> seen{Visible()};
    // The cap, nearly ten seconds of frames, ends the loop if typing never completes; the callback
    // check then fails instead of the test hanging.
    for (int i = 0; i < 5000 && typing->IsTyping(); ++i) {
      Step(1, FINE);
      if (Visible() != seen.back()) seen.push_back(Visible());
    }
    EXPECT_EQ(*callbacks, 1);
    return seen;
  }
};

TEST_F(TypingTextTest, RevealsOneLetterPerStepAndCallsBackOnceWhenComplete) {
  int callbacks = 0;
  std::string shownAtCallback;
  typing->Progress("abc", [&] {
    ++callbacks;
    shownAtCallback = label->text();
  });
  EXPECT_EQ(label->text(), "<color=#00000000>abc</color>");
  EXPECT_EQ(Visible(), "");

  // Letters fall due at 0.05, 0.10 and 0.15 seconds. The waits add up to 0.04, 0.07, 0.12 and
  // 0.16, so each check lies clear of a boundary.
  StepSeconds(0.04, FINE);
  EXPECT_EQ(Visible(), "");
  StepSeconds(0.03, FINE);
  EXPECT_EQ(label->text(), "a<color=#00000000>bc</color>");
  StepSeconds(0.05, FINE);
  EXPECT_EQ(label->text(), "ab<color=#00000000>c</color>");
  EXPECT_EQ(callbacks, 0);
  StepSeconds(0.04, FINE);
  EXPECT_EQ(label->text(), "abc");
  EXPECT_EQ(callbacks, 1);
  // By the time of the callback the label already holds the plain text without its tag.
  EXPECT_EQ(shownAtCallback, "abc");
  StepSeconds(1.0, DT);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TypingTextTest, FinishShowsEverythingAtOnceAndOnlyWhileTyping) {
  int callbacks = 0;
  typing->Progress("abc", [&] { ++callbacks; });
  StepSeconds(0.06, DT);
  // Three letters need 0.15 seconds, so typing is still under way here. The second call comes
  // after completion and must not run the callback again.
  typing->Finish();
  EXPECT_EQ(label->text(), "abc");
  EXPECT_EQ(callbacks, 1);
  typing->Finish();
  StepSeconds(1.0, DT);
  EXPECT_EQ(label->text(), "abc");
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TypingTextTest, CountsUtf16CodeUnitsAndNeverCutsACharacter) {
  int callbacks = 0;
  // a, e-acute (one unit), a grinning face (two units: a surrogate pair), b.
  const std::string text =
      "a\xC3\xA9\xF0\x9F\x98\x80"
      "b";
  double doneAt = -1;
  typing->Progress(text, [&] {
    ++callbacks;
    doneAt = engine::Time::time();
  });
  // The step that falls inside the surrogate pair shows no half character, so the list has five
  // entries and no broken one. The time below is what reveals the extra step.
  EXPECT_THAT(TypeOut(&callbacks),
              ElementsAre("", "a", "a\xC3\xA9", "a\xC3\xA9\xF0\x9F\x98\x80", text));
  // Five code units, so five steps: the face takes two.
  EXPECT_NEAR(doneAt, 5 * 0.05, 0.01);
}

TEST_F(TypingTextTest, EmptyTextCompletesAtOnceAndMalformedBytesCountOneEach) {
  int callbacks = 0;
  typing->Progress("", [&] { ++callbacks; });
  // No frame has run: an empty text completes inside Progress.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(label->text(), "");

  callbacks = 0;
  const std::string broken = "x\xFF\xC3";  // a stray byte and a cut-off sequence
  typing->Progress(broken, [&] { ++callbacks; });
  // Bytes that are not valid UTF-8 are typed one at a time and reach the label unchanged.
  EXPECT_THAT(TypeOut(&callbacks), ElementsAre("", "x", "x\xFF", broken));
}

TEST_F(TypingTextTest, CompletionMayStartTheNextText) {
  int firsts = 0, seconds = 0;
  typing->Progress("a", [&] {
    ++firsts;
    // The new text starts while the old one is still completing, so the old run must not clear the
    // new text or its callback once this returns. The three letters need 0.15 of the 0.5 seconds.
    typing->Progress("bc", [&] { ++seconds; });
  });
  StepSeconds(0.5, DT);
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(seconds, 1);
  EXPECT_EQ(label->text(), "bc");
}

// ---- sliding number ----

class SlidingNumberTest : public testing_support::EngineFixture {
 protected:
  GameObject* object = GameObject::CreateUI("Score");
  engine::Text* label = object->AddComponent<engine::Text>();
  SlidingNumber* number = object->AddComponent<SlidingNumber>();
  int finished = 0;
  double finishedAt = -1;

  void SetUp() override {
    number->Text = label;
    // The listener writes to the fixture's own fields, so a test can read both the count and the
    // time of the last event.
    number->OnFinishSliding.AddPersistentListener([this] {
      ++finished;
      finishedAt = engine::Time::time();
    });
  }
};

TEST_F(SlidingNumberTest, CountsUpInTwoThirdsOfASecondThenRaisesTheEventLater) {
  number->SetNumber(100);
  // GetNumber gives the target at once, while CurrentNumber gives the value still counting toward
  // it.
  EXPECT_EQ(number->GetNumber(), 100.0f);
  StepSeconds(1.0 / 3.0, DT);
  // A third of a second is not a whole number of frames, and one frame moves the count by about
  // 2.3, hence the wide tolerance.
  EXPECT_NEAR(number->CurrentNumber(), 50.0f, 2.0f);
  StepSeconds(1.0 / 3.0 + 2 * DT, DT);
  EXPECT_EQ(number->CurrentNumber(), 100.0f);
  EXPECT_EQ(label->text(), "100");
  EXPECT_EQ(finished, 0);
  StepSeconds(0.3, DT);
  EXPECT_EQ(finished, 1);
  // The event comes 0.2 seconds after the count arrives, at about 0.87 seconds, which is why it
  // was still absent at the check before.
  EXPECT_NEAR(finishedAt, 2.0 / 3.0 + 0.2, 3 * DT);
}

TEST_F(SlidingNumberTest, AddsToTheTargetCountsDownAndShowsWholeNumbers) {
  number->SetNumber(10);
  // The 5 is added to the target of 10, not to the value on show, which is still near 0.
  number->AddToNumber(5);
  EXPECT_EQ(number->GetNumber(), 15.0f);
  StepSeconds(1.0, DT);
  EXPECT_EQ(label->text(), "15");

  number->SetNumber(-3);
  Step(1, DT);
  // This is a reference to the label's own text, so it must be read before the next step changes
  // it.
  const std::string& mid = label->text();
  EXPECT_EQ(mid.find('.'), std::string::npos);
  StepSeconds(1.0, DT);
  EXPECT_EQ(label->text(), "-3");
  // Two events for three changes: the addition came before the first count had finished, so those
  // two shared one event.
  EXPECT_EQ(finished, 2);
}

TEST_F(SlidingNumberTest, ResetShowsZeroWithoutCountingBackUp) {
  number->SetNumber(40);
  StepSeconds(1.0, DT);
  // The reset clears the target along with the current value. Otherwise the number would climb
  // back to 40, and adding 6 later would show 46.
  number->ResetCurrentNumber();
  EXPECT_EQ(number->CurrentNumber(), 0.0f);
  EXPECT_EQ(label->text(), "40");  // the label follows at the next change
  StepSeconds(1.0, DT);
  EXPECT_EQ(number->CurrentNumber(), 0.0f);
  number->AddToNumber(6);
  StepSeconds(1.0, DT);
  EXPECT_EQ(label->text(), "6");
}

// ---- idle life ----

class IdleLifeTest : public testing_support::EngineFixture {
 protected:
  // 1/60 is not exact in binary, so the tests that use it compare with tolerances or count frames.
  static constexpr double FRAME_60 = 1.0 / 60.0;
};

TEST_F(IdleLifeTest, ABreathSwellsByItsShareTallerThanWideAndRestsWhenDisabled) {
  GameObject* doll = GameObject::Create("Doll");
  doll->transform()->SetLocalScale({2, 2, 1});
  auto* breathe = doll->AddComponent<Breathe>();
  breathe->Period = 4;
  breathe->Amount = 0.02f;
  // Starting values outside the reachable range, so the first sample replaces them.
  float lowest = 10, highest = 0, widest = 0;
  for (int i = 0; i < 4 * 60; ++i) {
    Step(1, FRAME_60);
    const Vec3 s = doll->transform()->localScale();
    lowest = std::min(lowest, s.y);
    highest = std::max(highest, s.y);
    widest = std::max(widest, s.x);
  }
  // The resting scale is the low point of a breath. Height grows by the full share, 2 x 1.02 =
  // 2.04, and width by half of it, 2 x 1.01 = 2.02.
  EXPECT_NEAR(lowest, 2.0f, 1e-3f);
  EXPECT_NEAR(highest, 2.04f, 1e-3f);
  EXPECT_NEAR(widest, 2.02f, 1e-3f);
  // Held still while the needle is out, and breathing again after it.
  GameObject* needle = GameObject::Create("Needle");
  breathe->HoldWhileShown = needle;
  // One second is left for the breath to settle back to rest before stillness is demanded.
  Step(60, FRAME_60);
  for (int i = 0; i < 4 * 60; ++i) {
    Step(1, FRAME_60);
    EXPECT_NEAR(doll->transform()->localScale().y, 2.0f, 1e-4f);
  }
  // The needle stays active and is merely scaled to nothing, which has to count as not shown. Five
  // seconds, one more than a breath, leave time to take it up again.
  needle->transform()->SetLocalScale({0, 0, 0});
  highest = 0;
  for (int i = 0; i < 5 * 60; ++i) {
    Step(1, FRAME_60);
    highest = std::max(highest, doll->transform()->localScale().y);
  }
  EXPECT_NEAR(highest, 2.04f, 1e-3f);
  doll->SetActive(false);
  // Deactivation in the middle of a breath must give back the exact original scale.
  EXPECT_EQ(doll->transform()->localScale(), Vec3(2, 2, 1));
}

// The flash rule: no light changes more than three times a second. The
// lamp's level turns (from rising to falling or back) at most twice per
// wave, so fewer than six turns a second keeps it under three changes.
TEST_F(IdleLifeTest, TheLampWaversWithinItsDepthAndNeverFasterThanThreeTimesASecond) {
  GameObject* light = GameObject::CreateUI("Light");
  auto* image = light->AddComponent<engine::Image>();
  image->SetColor(engine::Color::White().WithAlpha(0.8f));
  auto* flicker = light->AddComponent<LampFlicker>();
  flicker->Hz[0] = 0.45f;
  // The faster wave alone turns 2 x 2.9 = 5.8 times a second, or 116 times in the 20 seconds, just
  // under the limit of 120. Raising it to 3 would use up that margin.
  flicker->Hz[1] = 2.9f;
  flicker->Depth = 0.35f;
  const int seconds = 20;
  int turns = 0;
  float previous = -1, direction = 0, lowest = 1, highest = 0;
  for (int i = 0; i < seconds * 60; ++i) {
    Step(1, FRAME_60);
    const float level = flicker->Level();
    lowest = std::min(lowest, level);
    highest = std::max(highest, level);
    // The level multiplies the alpha the image had to begin with, so with a depth of 0.35 the
    // alpha stays between 0.52 and 0.8.
    EXPECT_NEAR(image->color().a, 0.8f * level, 1e-4f);
    // The -1 marks that there is no earlier sample yet. Equal neighbours are skipped, so a flat
    // stretch keeps its direction and is not taken for a turn.
    if (previous >= 0 && level != previous) {
      const float now = level > previous ? 1.0f : -1.0f;
      if (direction != 0 && now != direction) ++turns;
      direction = now;
    }
    previous = level;
  }
  EXPECT_GE(lowest, 0.65f - 1e-4f);
  EXPECT_LE(highest, 1.0f);
  // A lamp that never changed would pass the other checks, so some movement is required.
  EXPECT_GT(highest - lowest, 0.1f) << "the light should waver";
  EXPECT_LT(turns, 6 * seconds);
}

TEST_F(IdleLifeTest, EyesBlinkNowAndThenEachOnItsOwnSeedAndTheSameEveryRun) {
  struct Eye {
    GameObject* object;
    std::vector<int> shut;  // frames at which a blink began
  };
  std::vector<Eye> eyes;
  // Two eyes share a seed and the third differs, which lets one run check both that a seed repeats
  // its blinks and that another seed does not.
  for (uint32_t seed : {1u, 1u, 2u}) {
    GameObject* go = GameObject::Create("Eye");
    go->AddComponent<engine::SpriteRenderer>();
    auto* blink = go->AddComponent<Blink>();
    blink->MinGap = 2;
    blink->MaxGap = 5;
    blink->Length = 0.2f;
    blink->Seed = seed;
    eyes.push_back({go, {}});
  }
  const int frames = 60 * 60;
  std::vector<bool> open(eyes.size(), true);
  std::vector<int> longest(eyes.size(), 0), closedFor(eyes.size(), 0);
  for (int f = 0; f < frames; ++f) {
    Step(1, FRAME_60);
    for (size_t i = 0; i < eyes.size(); ++i) {
      const float y = eyes[i].object->transform()->localScale().y;
      EXPECT_GE(y, 0.0f);
      EXPECT_LE(y, 1.0f);
      const bool nowOpen = y > 0.999f;
      // Only the change from open to not open is recorded, so a blink counts once however many
      // frames it lasts.
      if (open[i] && !nowOpen) eyes[i].shut.push_back(f);
      closedFor[i] = nowOpen ? 0 : closedFor[i] + 1;
      longest[i] = std::max(longest[i], closedFor[i]);
      open[i] = nowOpen;
    }
  }
  for (size_t i = 0; i < eyes.size(); ++i) {
    SCOPED_TRACE(i);
    // A minute of gaps of 2 to 5 seconds.
    EXPECT_GE(eyes[i].shut.size(), 11u);
    EXPECT_LE(eyes[i].shut.size(), 31u);
    // 0.2 seconds are 12 frames, with one more allowed because a blink need not begin exactly on a
    // frame.
    EXPECT_LE(longest[i], 13) << "a blink lasts its length";
  }
  EXPECT_EQ(eyes[0].shut, eyes[1].shut);
  EXPECT_NE(eyes[0].shut, eyes[2].shut);
}

TEST_F(IdleLifeTest, DustStaysInItsBoxFadingInAndOutAndRainFallsThroughIt) {
  for (bool falling : {false, true}) {
    SCOPED_TRACE(falling ? "rain" : "dust");
    GameObject* box = GameObject::Create(falling ? "Rain" : "Dust");
    std::vector<engine::SpriteRenderer*> pieces;
    for (int i = 0; i < 8; ++i) {
      // The pieces are children of the box and exist before Drift is added to it. Their alpha of
      // 0.5 is the ceiling that fading must respect.
      GameObject* piece = GameObject::Create("Piece", box->transform());
      auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
      renderer->SetAlpha(0.5f);
      pieces.push_back(renderer);
    }
    auto* drift = box->AddComponent<Drift>();
    drift->At = {1, 2};
    drift->Size = {4, 3};
    drift->Falling = falling;
    drift->Rise = 0.1f;
    drift->Sway = 0.2f;
    drift->Life = 5;
    drift->Speed = 6;
    std::vector<Vec3> first;
    // Ten seconds, twice the Life of 5, so the checks also cover what happens after a life has
    // ended.
    for (int f = 0; f < 600; ++f) {
      Step(1, FRAME_60);
      for (auto* renderer : pieces) {
        const Vec3 p = renderer->transform()->localPosition();
        // At is the lower left corner, so the box spans x from 1 to 5 and y from 2 to 5. Sway may
        // carry a piece 0.2 past either side, and the floor is lowered by 15 percent of the
        // height, to 1.55.
        EXPECT_GE(p.x, 1 - 0.2f - 1e-4f);
        EXPECT_LE(p.x, 5 + 0.2f + 1e-4f);
        EXPECT_LE(p.y, 5 + 1e-4f);
        EXPECT_GE(p.y, 2 - 3 * 0.15f - 1e-4f);
        EXPECT_GE(renderer->color().a, 0.0f);
        EXPECT_LE(renderer->color().a, 0.5f + 1e-4f);
      }
      // The reference positions are taken after the first frame, when Drift has already run once,
      // so being placed in the box does not count as moving.
      if (f == 0)
        for (auto* renderer : pieces) first.push_back(renderer->transform()->localPosition());
    }
    int moved = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
      moved += pieces[i]->transform()->localPosition() != first[i];
    EXPECT_EQ(moved, 8);
  }
}

}  // namespace
}  // namespace Velmo
