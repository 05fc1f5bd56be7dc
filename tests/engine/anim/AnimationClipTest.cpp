/*
 * Checks animation clips as data, without an engine or an animator: loading from files and text,
 * evaluating curves at given times, ordering events and refusing bad input. Clips arrive by two
 * routes with different manners. Those read from JSON are checked strictly, and a fault gives null
 * plus a warning that names the source. Those built in code have out-of-order keys sorted and
 * event times pulled into range.
 */
#include "engine/anim/AnimationClip.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatedProperty;
using engine::AnimationKey;
using engine::KeyTangent;
using engine::LogLevel;

TEST(AnimationClipTest, LoadsAClipFile) {
  auto clip = engine::LoadAnimationClip("assets/anim/test/events.json");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Events");
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  EXPECT_FALSE(clip->isLooping());
  ASSERT_EQ(clip->curves().size(), 1u);
  EXPECT_EQ(clip->curves()[0].property(), AnimatedProperty::Position);
  // Position keys may hold two or three numbers, and the curve remembers which: this file uses
  // two.
  EXPECT_EQ(clip->curves()[0].componentCount(), 2);

  // Events come back in time order, each with its argument.
  ASSERT_EQ(clip->events().size(), 3u);
  EXPECT_EQ(clip->events()[0].function, "Begin");
  // An event without an argument holds the empty alternative of the variant, not a zero or an
  // empty string.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events()[0].argument));
  EXPECT_EQ(clip->events()[1].function, "Middle");
  EXPECT_EQ(std::get<int>(clip->events()[1].argument), 7);
  EXPECT_EQ(clip->events()[2].function, "End");
  EXPECT_EQ(std::get<std::string>(clip->events()[2].argument), "done");
}

// The text has no "name", so "assets/anim/Flicker.json" supplies "Flicker". It also has neither
// curves nor events, which shows that both may be left out.
TEST(AnimationClipTest, NameDefaultsToTheFileStem) {
  auto clip = engine::ParseAnimationClip(R"({"version": 1, "length": 2, "loop": true})",
                                         "assets/anim/Flicker.json");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Flicker");
  EXPECT_TRUE(clip->isLooping());
}

TEST(AnimationClipTest, CurvesInterpolateByTheirKeysTangents) {
  engine::AnimationClip clip("c", 3);
  // Sorted, the keys are 1 at one second and 0 at two. Time 0 therefore gives 1, time 1.5 gives
  // the midpoint 0.5, and time 9 gives 0 although it lies beyond the clip's length of 3.
  clip.AddCurve("", AnimatedProperty::Alpha, 1,
                {AnimationKey::Scalar(2, 0), AnimationKey::Scalar(1, 1)});
  clip.AddCurve("", AnimatedProperty::Rotation, 1,
                {AnimationKey::Scalar(0, 10, KeyTangent::Stepped), AnimationKey::Scalar(1, 20)});
  clip.AddCurve(
      "", AnimatedProperty::Scale, 2,
      {AnimationKey::Vector(0, {0, 0}, KeyTangent::EaseInOut), AnimationKey::Vector(1, {4, 8})});
  clip.AddCurve("", AnimatedProperty::Active, 1,
                {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(1, 1)});
  // The curves are looked up by the order they were added, and the references are taken once all
  // four are in place, so no later addition can disturb them.
  const auto& linear = clip.curves()[0];
  const auto& stepped = clip.curves()[1];
  const auto& eased = clip.curves()[2];
  const auto& flag = clip.curves()[3];

  // Keys added out of order are sorted; outside the keys the ends hold.
  EXPECT_FLOAT_EQ(linear.Evaluate(0)[0], 1);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f)[0], 0.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(9)[0], 0);

  // A key's tangent shapes the stretch that follows it: the stepped key at 0 holds 10 right up to
  // the key at 1.
  EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f)[0], 10);
  EXPECT_FLOAT_EQ(stepped.Evaluate(1)[0], 20);

  // The easing is u * u * (3 - 2u). At u = 0.5 it gives 0.5, so x is half of 4. At u = 0.25 it
  // gives 0.0625 * 2.5 = 0.15625, which is applied to the y target of 8.
  EXPECT_FLOAT_EQ(eased.Evaluate(0.5f)[0], 2);
  EXPECT_FLOAT_EQ(eased.Evaluate(0.25f)[1], 8 * 0.15625f);

  // An active flag never blends, even with a linear key.
  EXPECT_FLOAT_EQ(flag.Evaluate(0.9f)[0], 0);
  EXPECT_FLOAT_EQ(flag.Evaluate(1)[0], 1);
}

// A clip read from a file is refused when an event lies after its end, but AddEvent moves the time
// to the nearer end instead: 5 becomes 1 and -1 becomes 0.
TEST(AnimationClipTest, EventsOutsideTheClipAreClampedInCode) {
  engine::AnimationClip clip("c", 1);
  clip.AddEvent(5, "Late");
  clip.AddEvent(-1, "Early");
  clip.AddEvent(0, "Zero");
  ASSERT_EQ(clip.events().size(), 3u);
  // Early and Zero now share time 0, and the one added first stays first.
  EXPECT_EQ(clip.events()[0].function, "Early");
  EXPECT_EQ(clip.events()[0].time, 0);
  EXPECT_EQ(clip.events()[1].function, "Zero");
  EXPECT_EQ(clip.events()[2].time, 1);
}

TEST(AnimationClipTest, MissingFileGivesNullAndAWarningNamingIt) {
  testing_support::LogCapture log;
  EXPECT_FALSE(engine::LoadAnimationClip("assets/anim/test/nothing_here.json"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "assets/anim/test/nothing_here.json"), 1);
}

TEST(AnimationClipTest, MalformedClipsAreRefusedWithTheProblemNamed) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each text is meant to fail for one reason, so a new case should be valid apart from its fault.
  // The second string is a fragment of the warning, often the quoted field name. In the colour
  // case three and four values are each allowed, but not mixed within one curve.
  const Case cases[] = {
      {R"({"version": 1, "length": 1,)", "not well-formed"},
      {R"([])", "not a JSON object"},
      {R"({"length": 1})", "\"version\" is missing"},
      {R"({"version": 9, "length": 1})", "unsupported version 9"},
      {R"({"version": 1})", "\"length\""},
      {R"({"version": 1, "length": -1})", "\"length\""},
      {R"({"version": 1, "length": 1, "loop": "yes"})", "\"loop\""},
      {R"({"version": 1, "length": 1, "curves": {}})", "\"curves\" must be an array"},
      {R"({"version": 1, "length": 1, "curves": [{"property": "wobble", "keys": [{"t": 0, "v": 1}]}]})",
       "unknown property \"wobble\""},
      {R"({"version": 1, "length": 1, "curves": [{"property": "alpha", "keys": []}]})",
       "\"keys\" must be a non-empty array"},
      {R"({"version": 1, "length": 1, "curves": [{"property": "alpha", "keys": [{"v": 1}]}]})",
       "\"t\""},
      {R"({"version": 1, "length": 1, "curves": [{"property": "position", "keys": [{"t": 0, "v": [1]}]}]})",
       "array of 2 or 3 numbers"},
      {R"({"version": 1, "length": 1, "curves": [{"property": "color", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [1, 1, 1, 1]}]}]})",
       "same number of values"},
      {R"({"version": 1, "length": 1, "curves": [{"property": "active", "keys": [{"t": 0, "v": 1}]}]})",
       "true or false"},
      {R"({"version": 1, "length": 1, "curves": [{"property": "sprite", "keys": [{"t": 0, "v": 3}]}]})",
       "sprite resource path"},
      {R"({"version": 1, "length": 1, "curves": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "tangent": "bouncy"}]}]})",
       "\"tangent\""},
      {R"({"version": 1, "length": 1, "events": [{"time": 0.5}]})", "\"function\""},
      {R"({"version": 1, "length": 1, "events": [{"time": 2, "function": "F"}]})",
       "after the clip's end"},
      {R"({"version": 1, "length": 1, "events": [{"time": 0, "function": "F", "int": 1.5}]})",
       "\"int\" must be a whole number"},
      {R"({"version": 1, "length": 1, "events": [{"time": 0, "function": "F", "int": 1, "text": "a"}]})",
       "at most one"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count of exactly one from including warnings of the
    // case before.
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::ParseAnimationClip(c.text, "bad_clip.json")) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Warning, "bad_clip.json"), 1) << c.text;
    // The failure text shows the first captured line, with a guard for the case that nothing was
    // logged.
    EXPECT_TRUE(log.Contains(c.problem))
        << c.text << " -> " << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

}  // namespace
