/*
 * Runs clips on small object trees and checks what reaches canvas groups, images and sprite
 * renderers. A test builds the objects, describes the curves, starts an animator through Play,
 * advances the clock in quarter-second steps and reads the components back. Curve paths are
 * relative to the animated object: an empty path means the object itself, a name means a child.
 * Pictures come from a loader the fixture installs, which the tests share with the animation code
 * through a map of sprites.
 */
#include "AnimTestSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationKey;
using engine::Animator;
using engine::AnimatorController;
using engine::Color;
using engine::GameObject;

/// Sprites by resource path, made on demand, so clips can name pictures
/// without files.
class AnimatedGraphicsTest : public anim_test::AnimFixture {
 protected:
  // The loader is set for the whole engine library and captures this fixture, so it has to be
  // taken out again before the fixture dies.
  AnimatedGraphicsTest() {
    engine::SetAnimationSpriteLoader([this](const std::string& path) {
      // Counted before the map is consulted, so a second request for a known path also raises the
      // number. That lets a test tell whether the animation code keeps the sprites it was given.
      ++loads;
      auto& sprite = sprites[path];
      if (!sprite) sprite = engine::Sprite::CreateSolid(path, {8, 8});
      return sprite;
    });
  }
  // Without this, the next caller would run a lambda that points at a destroyed fixture.
  ~AnimatedGraphicsTest() override { engine::SetAnimationSpriteLoader(nullptr); }

  // The clip becomes the single state of a new controller and so its default state, which is why
  // no test has to name a state to start it.
  static Animator* Play(GameObject* go, std::shared_ptr<AnimationClip> clip) {
    return go->AddComponent<Animator>(AnimatorController::FromClips("c", {std::move(clip)}));
  }

  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
  int loads = 0;
};

TEST_F(AnimatedGraphicsTest, AlphaFadesTheCanvasGroupBeforeTheGraphic) {
  GameObject* panel = GameObject::CreateUI("Panel");
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  auto* image = panel->AddComponent<engine::Image>();
  GameObject* label = GameObject::CreateUI("Label", panel->transform());
  auto* labelImage = label->AddComponent<engine::Image>();
  labelImage->SetColor({1, 0, 0, 1});

  auto clip = std::make_shared<AnimationClip>("Fade", 1);
  clip->AddCurve("", AnimatedProperty::Alpha, 1,
                 {AnimationKey::Scalar(0, 1), AnimationKey::Scalar(1, 0)});
  clip->AddCurve("Label", AnimatedProperty::Alpha, 1,
                 {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(1, 1)});
  // One step of 0.25 s through a one-second clip: the panel's curve from 1 to 0 stands at 0.75 and
  // the label's from 0 to 1 at 0.25. The panel has both a group and an image, and only the group
  // takes the value. The label has no group, so its own colour's alpha changes and the red stays.
  Animator* a = Play(panel, clip);
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
  EXPECT_FLOAT_EQ(image->alpha(), 1);
  EXPECT_EQ(labelImage->color(), Color(1, 0, 0, 0.25f));

  // Rebinding puts back what the components held before the clip touched them, here an alpha of 1
  // on both.
  a->Rebind();
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_EQ(labelImage->color(), Color(1, 0, 0, 1));
}

TEST_F(AnimatedGraphicsTest, ColourCurvesTintGraphicsAndSpriteRenderers) {
  GameObject* doll = GameObject::Create("Doll");
  auto* renderer = doll->AddComponent<engine::SpriteRenderer>();
  renderer->SetColor({1, 1, 1, 0.5f});
  GameObject* eye = GameObject::CreateUI("Eye", doll->transform());
  auto* image = eye->AddComponent<engine::Image>();

  auto clip = std::make_shared<AnimationClip>("Glow", 1);
  // Three components leave the alpha alone.
  clip->AddCurve("", AnimatedProperty::Color, 3,
                 {AnimationKey::Colour(0, {1, 1, 1}), AnimationKey::Colour(1, {0, 0, 1})});
  clip->AddCurve("Eye", AnimatedProperty::Color, 4,
                 {AnimationKey::Colour(0, {0, 0, 0, 0}), AnimationKey::Colour(1, {1, 0.5f, 0, 1})});
  Play(doll, clip);
  // Two steps reach 0.5 s, halfway. White to blue gives (0.5, 0.5, 1), and the renderer keeps the
  // alpha of 0.5 it was set up with. The four-component curve also drives the alpha, so the eye
  // gets half of (1, 0.5, 0, 1).
  Step(2, 0.25);
  EXPECT_EQ(renderer->color(), Color(0.5f, 0.5f, 1, 0.5f));
  EXPECT_EQ(image->color(), Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(AnimatedGraphicsTest, SpriteCurvesSwapPicturesAndRestoreTheOriginal) {
  auto original = engine::Sprite::CreateSolid("Needle", {8, 8});
  GameObject* needle = GameObject::Create("Needle");
  auto* renderer = needle->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(original);
  GameObject* icon = GameObject::CreateUI("Icon", needle->transform());
  auto* image = icon->AddComponent<engine::Image>();

  auto clip = std::make_shared<AnimationClip>("Blink", 1, true);
  clip->AddSpriteCurve("", {{0, "Sprite/NeedleSelected"}, {0.5f, "Sprite/NeedleDeselected"}});
  clip->AddSpriteCurve("Icon", {{0, "Sprite/Coin"}});
  Animator* a = Play(needle, clip);
  Step(1, 0.25);
  EXPECT_EQ(renderer->sprite(), sprites["Sprite/NeedleSelected"]);
  EXPECT_EQ(image->sprite(), sprites["Sprite/Coin"]);
  // The clock now stands at 0.75 s, past the key at 0.5. Two more steps make 1.25 s, which the
  // looping clip wraps to 0.25, back under the first key.
  Step(2, 0.25);
  EXPECT_EQ(renderer->sprite(), sprites["Sprite/NeedleDeselected"]);
  Step(2, 0.25);
  EXPECT_EQ(renderer->sprite(), sprites["Sprite/NeedleSelected"]);
  // Each path is loaded once, however often it is shown.
  EXPECT_EQ(loads, 3);

  a->Rebind();
  EXPECT_EQ(renderer->sprite(), original);
  // The icon had no picture before the clip, so restoring it means leaving it empty again.
  EXPECT_FALSE(image->sprite());
}

TEST_F(AnimatedGraphicsTest, SpriteCurvesLoadFromClipFiles) {
  auto clip = engine::ParseAnimationClip(R"({
    "version": 1, "length": 1,
    "curves": [{"property": "sprite", "keys": [{"t": 0, "v": "Sprite/A"}, {"t": 0.5, "v": "Sprite/B"}]}]
  })",
                                         "sprites.json");
  ASSERT_TRUE(clip);
  GameObject* go = GameObject::CreateUI("Icon");
  auto* image = go->AddComponent<engine::Image>();
  Play(go, clip);
  // At 0.75 s the second key, set at 0.5, is the one that holds.
  Step(3, 0.25);
  EXPECT_EQ(image->sprite(), sprites["Sprite/B"]);
}

TEST_F(AnimatedGraphicsTest, AnObjectWithoutAGraphicIsReported) {
  auto clip = std::make_shared<AnimationClip>("Fade", 1);
  clip->AddCurve("", AnimatedProperty::Alpha, 1, {AnimationKey::Scalar(0, 1)});
  clip->AddSpriteCurve("", {{0, "Sprite/A"}});
  // Capturing starts before the animator exists, so warnings given while it is being set up are
  // counted too.
  testing_support::LogCapture log;
  Play(GameObject::Create("Empty"), clip);
  // Three frames but one warning for each curve: a missing target is not reported anew each frame.
  // The wording differs because an alpha curve looks for a graphic and a sprite curve for an
  // image.
  Step(3);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "which has no graphic or sprite renderer"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "which has no image or sprite renderer"), 1);
}

}  // namespace
