/*
 * Checks how an animator picks its state from parameters and how the state's clip drives the
 * object and its children. Tests load a controller or build one in code, add an animator to an
 * object, set parameters, and then step frames, since a parameter change switches the state only
 * when a frame runs. They read back the current state, the transforms and the logged warnings. A
 * second theme is the way back: the values an object had before it was animated must return on a
 * rebind, on a controller swap, or on entering a state that does not animate them.
 */
#include "AnimTestSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using anim_test::EventRecorder;
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationKey;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::LogLevel;
using engine::Vec3;

class AnimatorTest : public anim_test::AnimFixture {};

/// The popup contract: an int parameter "Event" (1 opens, -1 closes), opening
/// and closing clips whose end events call Sync, hidden before the first opening.
TEST_F(AnimatorTest, PopupEventParameterSelectsTheOpeningAndClosingStates) {
  GameObject* popup = GameObject::CreateUI("PopupInfo");
  GameObject* panel = GameObject::CreateUI("Panel", popup->transform());
  auto* rec = popup->AddComponent<EventRecorder>();
  rec->Listen({"Sync"});
  auto* a =
      popup->AddComponent<Animator>(engine::LoadAnimatorController(Asset("popup.controller.json")));
  ASSERT_TRUE(a->controller());

  // One frame in the default state is enough to apply its pose, which scales the panel to zero in
  // x and y but keeps z at 1.
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Hidden"));
  EXPECT_EQ(panel->transform()->localScale(), Vec3(0, 0, 1));
  EXPECT_EQ(a->GetInteger("Event"), 0);

  a->SetInteger("Event", 1);
  // This frame enters Open but does not reach the clip's end, so Sync must not have been called
  // yet.
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Open"));
  EXPECT_TRUE(rec->calls.empty());
  // Half a second is enough for the opening to finish and call Sync once; the check that the state
  // is still Open relies on the parameter being left at 1.
  StepSeconds(0.5);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Sync"}));
  EXPECT_EQ(panel->transform()->localScale(), Vec3(1, 1, 1));
  // "Event" stays 1 and the popup stays open: the opening does not restart.
  EXPECT_EQ(a->GetInteger("Event"), 1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Open"));

  a->SetInteger("Event", -1);
  // The second Sync comes from the end of the closing clip, so the list grows to two rather than
  // starting afresh.
  StepSeconds(0.5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Close"));
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Sync", "Sync"}));
  EXPECT_EQ(panel->transform()->localScale(), Vec3(0, 0, 1));
}

TEST_F(AnimatorTest, TriggersSwitchStatesAndAreConsumed) {
  GameObject* button = GameObject::CreateUI("Button");
  // A scale other than 1 tells the button's own value apart from the animated one: the selected
  // look ends near 1.1, and going back to Normal must give 2 again.
  button->transform()->SetLocalScale({2, 2, 1});
  auto* a = button->AddComponent<Animator>(
      engine::LoadAnimatorController(Asset("button.controller.json")));
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Normal"));

  a->SetTrigger("Selected");
  EXPECT_TRUE(a->IsTriggerSet("Selected"));
  StepSeconds(0.25);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Selected"));
  // Taking the transition uses the trigger up. Left set, it could fire the same transition again
  // later.
  EXPECT_FALSE(a->IsTriggerSet("Selected"));
  EXPECT_NEAR(button->transform()->localScale().x, 1.1f, 0.02f);

  // A trigger taken back before the frame does nothing.
  a->SetTrigger("Normal");
  a->ResetTrigger("Normal");
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Selected"));

  // "Normal" animates nothing, so the scale the selected look used returns
  // to the button's own.
  a->SetTrigger("Normal");
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Normal"));
  EXPECT_EQ(button->transform()->localScale(), Vec3(2, 2, 1));
}

// A control's animation transition knows no animator, only the call names.
TEST_F(AnimatorTest, TriggersAreReachableByNameAndUnknownNamesPassQuietly) {
  GameObject* button = GameObject::CreateUI("Button");
  auto* a = button->AddComponent<Animator>(
      engine::LoadAnimatorController(Asset("button.controller.json")));
  ASSERT_TRUE(button->HasCall("SetTrigger"));
  ASSERT_TRUE(button->HasCall("ResetTrigger"));
  Step(1);

  testing_support::LogCapture log;
  // The message carries the parameter's name as a std::string and has the same effect as calling
  // the animator directly.
  button->SendMessage("SetTrigger", std::string("Selected"));
  EXPECT_TRUE(a->IsTriggerSet("Selected"));
  button->SendMessage("ResetTrigger", std::string("Selected"));
  EXPECT_FALSE(a->IsTriggerSet("Selected"));
  // This controller animates two of a control's five states.
  button->SendMessage("ResetTrigger", std::string("Highlighted"));
  button->SendMessage("SetTrigger", std::string("Pressed"));
  // A known name sent after the unknown ones must still work, which the switch to Selected
  // confirms.
  button->SendMessage("SetTrigger", std::string("Selected"));
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Selected"));

  // The calls go with the animator.
  engine::DestroyImmediate(a);
  EXPECT_FALSE(button->HasCall("SetTrigger"));
}

TEST_F(AnimatorTest, BoolAndFloatConditionsAndExitTimes) {
  auto c = std::make_shared<AnimatorController>("c");
  c->AddBool("Angry");
  c->AddFloat("Anger");
  // States without a clip are enough here, since only the conditions decide which one is current.
  c->AddState("Calm", nullptr);
  c->AddState("Shake", nullptr);
  c->AddState("Scream", nullptr);
  // Both conditions must hold at once: with Angry true and Anger 0.4 the state stays Calm, and 0.6
  // lets it pass.
  c->AddTransition(
      "Calm", "Shake",
      {engine::AnimatorCondition::If("Angry"), engine::AnimatorCondition::Greater("Anger", 0.5f)});
  c->AddTransition("Shake", "Scream", {engine::AnimatorCondition::Less("Anger", 0.2f)});
  auto* a = GameObject::Create("Doll")->AddComponent<Animator>(c);

  a->SetBool("Angry", true);
  a->SetFloat("Anger", 0.4f);
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Calm"));
  a->SetFloat("Anger", 0.6f);
  // One frame moves on to Shake and no further, because 0.6 is not below the 0.2 that leads to
  // Scream. Angry is still true afterwards: unlike a trigger, a bool is not used up.
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Shake"));
  EXPECT_TRUE(a->GetBool("Angry"));
  EXPECT_FLOAT_EQ(a->GetFloat("Anger"), 0.6f);
  a->SetFloat("Anger", 0.1f);
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Scream"));
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreWarningsThatChangeNothing) {
  auto* a = GameObject::Create("Doll")->AddComponent<Animator>(
      engine::LoadAnimatorController(Asset("popup.controller.json")));
  Step(1);
  // Opened after the first frame, so the count covers just the five calls below. Each gives one
  // warning that names the object, Doll.
  testing_support::LogCapture log;
  a->SetInteger("Evnt", 1);
  a->SetTrigger("Event");  // an int, not a trigger
  EXPECT_EQ(a->GetInteger("Nothing"), 0);
  a->Play("Opened");
  // The state exists but the layer does not, so this is refused as well; otherwise the state below
  // would be Open instead of Hidden.
  a->Play("Open", 3);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Doll"), 5);
  EXPECT_TRUE(log.Contains("no state named 'Opened'"));
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Hidden"));
  EXPECT_TRUE(a->HasState("Open"));
  EXPECT_FALSE(a->HasState("Opened"));
}

TEST_F(AnimatorTest, CurvesReachChildrenByPath) {
  GameObject* root = GameObject::Create("Doll");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  GameObject* title = GameObject::Create("Title", panel->transform());
  GameObject* badge = GameObject::Create("Badge", panel->transform());
  auto* a = root->AddComponent<Animator>(
      AnimatorController::FromClips("c", {engine::LoadAnimationClip(Asset("child_paths.json"))}));

  // The rotation is eased: 0.15625 is 3t² - 2t³ at t = 0.25, so the panel has turned about 14.06
  // degrees, where a straight line would give 22.5.
  Step(1, 0.25);
  EXPECT_EQ(root->transform()->localPosition(), Vec3(2, 3, 4));
  EXPECT_EQ(title->transform()->localScale(), Vec3(0.5f, 1, 1));
  EXPECT_NEAR(panel->transform()->localRotation(), 90 * 0.15625f, 1e-4f);
  EXPECT_FALSE(badge->activeSelf());
  // The clip switched the badge off by 0.25 and switches it on again by 0.5, so curves must keep
  // reaching a child while it is inactive.
  Step(1, 0.25);
  EXPECT_TRUE(badge->activeSelf());
  (void)a;
}

TEST_F(AnimatorTest, MissingTargetsAreReportedOnceAndTheRestStillPlays) {
  GameObject* root = GameObject::Create("Doll");
  // Made with Create rather than CreateUI, so it has no rectangle transform and the anchored
  // position curve below has nothing to write to.
  GameObject* title = GameObject::Create("Title", root->transform());
  auto clip = std::make_shared<AnimationClip>("Clip", 1);
  clip->AddCurve("Ghost/Arm", AnimatedProperty::Scale, 2,
                 {AnimationKey::Vector(0, {0, 0}), AnimationKey::Vector(1, {1, 1})});
  clip->AddCurve("Title", AnimatedProperty::AnchoredPosition, 2,
                 {AnimationKey::Vector(0, {0, 0}), AnimationKey::Vector(1, {1, 1})});
  clip->AddCurve("Title", AnimatedProperty::Rotation, 1,
                 {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(1, 100)});
  // Opened before the animator is added, so that warnings given as early as that moment are
  // counted too.
  testing_support::LogCapture log;
  root->AddComponent<Animator>(AnimatorController::FromClips("c", {clip}));
  // About thirty frames run, yet each bad curve may warn just once. The rotation on the same child
  // still plays and is near 50 of its 100 degrees halfway through.
  StepSeconds(0.5);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Ghost/Arm', which is not found"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "which has no rectangle transform"), 1);
  EXPECT_NEAR(title->transform()->localRotation(), 50, 0.5f);
}

TEST_F(AnimatorTest, RectTransformCurvesMoveAndResizeUserInterface) {
  GameObject* root = GameObject::CreateUI("Roll");
  auto clip = std::make_shared<AnimationClip>("Enter", 1);
  clip->AddCurve("", AnimatedProperty::AnchoredPosition, 2,
                 {AnimationKey::Vector(0, {-100, 0}), AnimationKey::Vector(1, {0, 0})});
  clip->AddCurve("", AnimatedProperty::SizeDelta, 2,
                 {AnimationKey::Vector(0, {10, 10}), AnimationKey::Vector(1, {30, 50})});
  root->AddComponent<Animator>(AnimatorController::FromClips("c", {clip}));
  // A quarter of the way along straight lines: x goes from -100 to -75, the width from 10 to 15
  // and the height from 10 to 20.
  Step(1, 0.25);
  EXPECT_EQ(root->rectTransform()->anchoredPosition(), engine::Vec2(-75, 0));
  EXPECT_EQ(root->rectTransform()->sizeDelta(), engine::Vec2(15, 20));
}

TEST_F(AnimatorTest, RebindReturnsEveryAnimatedPropertyToItsDefault) {
  GameObject* root = GameObject::Create("GameplayUI");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  GameObject* title = GameObject::Create("Title", panel->transform());
  GameObject* badge = GameObject::Create("Badge", panel->transform());
  // Set before the animator is added, so these become the defaults that a rebind has to bring
  // back.
  root->transform()->SetLocalPosition({9, 9, 9});
  title->transform()->SetLocalScale({3, 3, 3});
  auto* a = root->AddComponent<Animator>(
      AnimatorController::FromClips("c", {engine::LoadAnimationClip(Asset("child_paths.json"))}));

  // The two assertions after this make sure the clip has really moved things, as a rebind with
  // nothing to restore would prove little.
  StepSeconds(0.75);
  ASSERT_NE(root->transform()->localPosition(), Vec3(9, 9, 9));
  ASSERT_NE(panel->transform()->localRotation(), 0);

  // The defaults are back as soon as the call returns, with no frame in between, and playback is
  // at zero again.
  a->Rebind();
  EXPECT_EQ(root->transform()->localPosition(), Vec3(9, 9, 9));
  EXPECT_EQ(title->transform()->localScale(), Vec3(3, 3, 3));
  EXPECT_EQ(panel->transform()->localRotation(), 0);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0);

  // It plays again from the start, and a second rebind still restores the
  // values from before the animator ever touched them.
  Step(1, 0.25);
  EXPECT_EQ(root->transform()->localPosition(), Vec3(2, 3, 4));
  // Fails if the defaults were captured again after the first rebind while the clip was already
  // playing, because (2, 3, 4) would then be restored.
  a->Rebind();
  EXPECT_EQ(root->transform()->localPosition(), Vec3(9, 9, 9));
}

TEST_F(AnimatorTest, RebindResetsParametersAndTheDefaultState) {
  auto* a = GameObject::Create("Popup")->AddComponent<Animator>(
      engine::LoadAnimatorController(Asset("popup.controller.json")));
  a->SetInteger("Event", 1);
  Step(2);
  ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Open"));
  a->Rebind();
  EXPECT_EQ(a->GetInteger("Event"), 0);
  // The frames matter: an Event still at 1 would open the popup again, so staying in Hidden
  // confirms that the reset reached the transitions.
  Step(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Hidden"));
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorsFreezeAndResume) {
  GameObject* go = GameObject::Create("Doll");
  auto* a = go->AddComponent<Animator>(
      AnimatorController::FromClips("c", {engine::LoadAnimationClip(Asset("events.json"))}));
  Step(1, 0.25);
  a->SetEnabled(false);
  // These 2.5 seconds must not count. The clip moves by (10, 20) a second, so the position stays
  // at its 0.25 s value and the next enabled frame gives the 0.5 s value.
  Step(10, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(2.5f, 5, 0));
  a->SetEnabled(true);
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(5, 10, 0));

  go->SetActive(false);
  // An inactive object freezes its animator in the same way, and playback goes on from 0.5 to 0.75
  // afterwards.
  Step(10, 0.25);
  go->SetActive(true);
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(7.5f, 15, 0));

  // Play while disabled takes effect once enabled again.
  a->SetEnabled(false);
  a->Play("Events");
  // The restart is remembered but the pose stays put; the first enabled frame then plays from zero
  // to 0.25, giving (2.5, 5) rather than (10, 20).
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(7.5f, 15, 0));
  a->SetEnabled(true);
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(2.5f, 5, 0));
}

TEST_F(AnimatorTest, SpeedsMultiplyTheClipsTime) {
  auto c = std::make_shared<AnimatorController>("c");
  c->AddState("Fast", engine::LoadAnimationClip(Asset("events.json")), 2);
  GameObject* go = GameObject::Create("Doll");
  auto* a = go->AddComponent<Animator>(c);
  // The state's speed of 2 times the animator's 0.5 is 1, so 0.25 s of game time is 0.25 s of clip
  // time. The reported length stays 1 and is not halved by the state's speed.
  a->SetSpeed(0.5f);
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(2.5f, 5, 0));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().length, 1);
}

TEST_F(AnimatorTest, SwappingTheControllerRestoresWhatTheOldOneAnimated) {
  GameObject* go = GameObject::Create("Doll");
  go->transform()->SetLocalPosition({1, 1, 1});
  auto* a = go->AddComponent<Animator>(
      AnimatorController::FromClips("c", {engine::LoadAnimationClip(Asset("events.json"))}));
  Step(1, 0.25);
  // The old controller's changes are undone inside this call, before another frame runs, so they
  // cannot be taken for defaults by the new one.
  a->SetController(engine::LoadAnimatorController(Asset("popup.controller.json")));
  EXPECT_EQ(go->transform()->localPosition(), Vec3(1, 1, 1));
  Step(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Hidden"));
}

// Based on the plain engine fixture, so that the test itself chooses when the animation system is
// added.
class AnimatorWithoutSystemTest : public testing_support::EngineFixture {};

TEST_F(AnimatorWithoutSystemTest, AnimatorsEnabledBeforeTheSystemJoinIt) {
  GameObject* go = GameObject::Create("Doll");
  go->AddComponent<Animator>(AnimatorController::FromClips(
      "c", {engine::LoadAnimationClip("assets/anim/test/events.json")}));
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(0, 0, 0));
  // The system picks up the animator that is already enabled. Its time begins now: the 0.25 s that
  // passed before is not made up, or the next position would be (5, 10, 0).
  auto& system = Engine().AddSystem<engine::AnimationSystem>();
  EXPECT_EQ(system.animatorCount(), 1u);
  Step(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vec3(2.5f, 5, 0));
  // Destroying the object must take its animator off the system's list at once, without waiting
  // for a frame.
  engine::DestroyImmediate(go);
  EXPECT_EQ(system.animatorCount(), 0u);
}

}  // namespace
