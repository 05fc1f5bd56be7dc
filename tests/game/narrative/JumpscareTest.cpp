#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "game/core/Enum.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/JumpscareDolls.h"
#include "game/narrative/JumpscareObject.h"
#include "game/narrative/NarrativeData.h"
#include "game/narrative/NarrativeFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velmo {
namespace {

class JumpscareTest : public testing::NarrativeFixture {
 protected:
  /// What the game-over popup says when it is asked to show (the tests run
  /// without a network client).
  static constexpr const char* ASKED = "Error: no network client";

  JumpscareDolls* Stage(int id) {
    return Jumpscares()->GetJumpscareObject()->JumpscareDolls[id].get();
  }
  bool OnStage(int id) { return Stage(id)->transform()->localScale().x > 0; }
  bool PopupAsked() { return GameOverPopup()->IsCheckingConnection(); }

  /// Steps until `done` or `seconds` pass; false on time-out.
  template <class F>
  bool StepUntil(F done, double seconds) {
    for (double t = 0; t < seconds; t += FRAME) {
      if (done()) return true;
      Step();
    }
    return done();
  }
};

TEST_F(JumpscareTest, EachDollsJumpscareRunsInOrderAndItsFinishDelayCountsRealTime) {
  BuildNarrativeScene();
  auto data = NarrativeData::Load();
  ASSERT_TRUE(data);
  testing_support::LogCapture log;
  for (int id = 0; id < 7; ++id) {
    SCOPED_TRACE("doll " + std::to_string(id));
    const JumpscareRecord& record = *data.Data->FindJumpscare(id);
    const std::string sting(Enum::Name(
        static_cast<Enum::Sound>(static_cast<int>(Enum::Sound::JumpscareAlteredMimicSFX) + id)));
    log.Clear();
    Flow->IsGameOver = true;
    Jumpscares()->ActivatePreJumpscare(id);
    EXPECT_EQ(Jumpscares()->DollId, id);
    // The pre-jumpscare first; the stage waits for its end.
    Step();
    EXPECT_FALSE(OnStage(id));
    ASSERT_TRUE(StepUntil([&] { return OnStage(id); }, 2.0));
    EXPECT_TRUE(log.Contains("Pre jumpscare animation is finished"));
    EXPECT_EQ(Jumpscares()->GetJumpscareObject()->CurrentJumpscareDollId, id);
    EXPECT_TRUE(Stage(id)->Animator->enabled());
    // The sting's flash is lamplight, never a red screen.
    const engine::Color flash =
        Stage(id)->transform()->Find("Flash")->GetComponent<engine::Image>()->color();
    EXPECT_LT(flash.r - std::min(flash.g, flash.b), 0.2f);
    // The gameplay screen goes a tenth of a second in.
    EXPECT_TRUE(UI->IsShown());
    StepSeconds(0.15);
    EXPECT_FALSE(UI->IsShown());
    // The sting at its marked frame, then the clip's end starts the delay.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Delay is"); }, record.Length + 0.5));
    EXPECT_EQ(log.Count(sting), 1) << sting;
    EXPECT_TRUE(log.Contains(fmt::format("Delay is {} second(s)", record.DelayAfterFinish)));
    // Game time stands still; the delay does not.
    engine::Time::SetTimeScale(0);
    StepSeconds(record.DelayAfterFinish - 0.1);
    EXPECT_EQ(log.Count(ASKED), 0);
    StepSeconds(0.2);
    EXPECT_EQ(log.Count(ASKED), 1);
    engine::Time::SetTimeScale(1);
    // The doll stays behind the popup until the flow moves on.
    EXPECT_TRUE(OnStage(id));
    Jumpscares()->HideJumpscareDoll();
    EXPECT_FALSE(OnStage(id));
    EXPECT_FALSE(Stage(id)->Animator->enabled());
    UI->ShowGameplayUI();
  }
}

// Each doll scares in its own way: the close-up arrives in under a tenth of
// a second, then moves as its doll moves, and no two dolls move alike; the
// doll whose eyes change lights them, the marionette's strings show. The
// reduced scare of every doll holds still.
TEST_F(JumpscareTest, EachDollsCloseupArrivesAtOnceAndMovesInItsOwnWay) {
  BuildNarrativeScene();
  auto data = NarrativeData::Load();
  ASSERT_TRUE(data);
  struct Path {
    float arrival = -1;   // seconds from the first sight to fully there
    float travelled = 0;  // design pixels the picture moved after arriving
    float turned = 0;     // degrees it turned, summed
    float darkest = 1;    // the lowest red of the picture once there
    float eyes = 0, strings = 0;
    std::vector<float> signature;
  };
  for (bool reduced : {false, true}) {
    GameOptions::SetReduceJumpscares(reduced);
    std::vector<Path> paths;
    for (int id = 0; id < 7; ++id) {
      SCOPED_TRACE((reduced ? "reduced, doll " : "doll ") + std::to_string(id));
      const JumpscareRecord& record = *data.Data->FindJumpscare(id);
      Flow->IsGameOver = true;
      Jumpscares()->ActivatePreJumpscare(id);
      ASSERT_TRUE(StepUntil([&] { return OnStage(id); }, 2.0));
      auto* closeup = static_cast<engine::RectTransform*>(Stage(id)->transform()->Find("Closeup"));
      ASSERT_NE(closeup, nullptr);
      const engine::Image* picture = closeup->GetComponent<engine::Image>();
      Path path;
      double seen = -1;
      engine::Vec2 last = closeup->anchoredPosition();
      float lastTurn = closeup->localRotation();
      for (double t = 0; t < record.Length; t += FRAME) {
        Step();
        const float alpha = picture->color().a;
        if (seen < 0 && alpha > 0.02f) seen = t;
        if (path.arrival < 0 && alpha >= 0.999f) path.arrival = static_cast<float>(t - seen);
        const engine::Vec2 at = closeup->anchoredPosition();
        if (path.arrival >= 0) {
          path.travelled += std::hypot(at.x - last.x, at.y - last.y);
          path.turned += std::abs(closeup->localRotation() - lastTurn);
          path.darkest = std::min(path.darkest, picture->color().r);
        }
        last = at;
        lastTurn = closeup->localRotation();
        path.signature.push_back(at.x + at.y + closeup->localRotation() * 10 +
                                 closeup->localScale().x * 100);
        for (const char* piece : {"Eye0", "String0"})
          if (engine::Transform* p = closeup->Find(piece))
            (piece[0] == 'E' ? path.eyes : path.strings) =
                std::max(piece[0] == 'E' ? path.eyes : path.strings,
                         p->GetComponent<engine::Image>()->color().a);
      }
      EXPECT_GE(path.arrival, 0.0f) << "the close-up never arrived";
      if (reduced) {
        EXPECT_EQ(path.travelled, 0.0f);
        EXPECT_EQ(path.turned, 0.0f);
      } else {
        EXPECT_LE(path.arrival, 0.1f);
        if (record.Motion == ScareMotion::Eyes) {
          // Still, but the face sinks into the dark and the eyes light.
          EXPECT_GT(path.eyes, 0.9f);
          EXPECT_LT(path.darkest, 0.5f) << "the face sinks into the dark";
        } else {
          EXPECT_GT(path.travelled + path.turned, 10.0f) << "it should move once there";
        }
        if (record.Motion == ScareMotion::Strings) {
          EXPECT_GT(path.strings, 0.5f);
        }
      }
      paths.push_back(path);
      StepUntil([&] { return PopupAsked(); }, record.DelayAfterFinish + 1.0);
      Jumpscares()->HideJumpscareDoll();
      UI->ShowGameplayUI();
    }
    if (reduced) continue;
    for (int a = 0; a < 7; ++a)
      for (int b = a + 1; b < 7; ++b) {
        EXPECT_NE(paths[a].signature, paths[b].signature) << a << " and " << b << " move alike";
      }
  }
}

TEST_F(JumpscareTest, ReducedJumpscaresPlayTheGentleCloseupAndTheUnlockedEndingReplacesThePopup) {
  BuildNarrativeScene();
  GameOptions::SetReduceJumpscares(true);
  EXPECT_TRUE(StoredTable<DeviceData>()->ReduceJumpscares);
  StoryManager()->SetEndingFlags(true, false, false);
  Flow->IsGameOver = true;
  Jumpscares()->ActivatePreJumpscare(4);
  StepSeconds(0.6);
  ASSERT_TRUE(OnStage(4));
  EXPECT_TRUE(Stage(4)->Animator->GetCurrentAnimatorStateInfo().IsName("JumpscareWaxDollReduced"));
  StepSeconds(3.5);
  engine::Transform* closeup = Stage(4)->transform()->Find("Closeup");
  ASSERT_NE(closeup, nullptr);
  EXPECT_LE(closeup->localScale().x, 0.63f);
  // Smaller and dimmer, on a stage dark all over: the shrunken picture's
  // edges never show the table through as a box.
  EXPECT_LE(closeup->GetComponent<engine::Image>()->color().r, 0.5f);
  EXPECT_FLOAT_EQ(Stage(4)->transform()->Find("Backdrop")->GetComponent<engine::Image>()->color().a,
                  1.0f);
  EXPECT_NE(closeup->Find("Vignette"), nullptr);
  // The ending story comes instead of the popup, and it is marked started.
  EXPECT_FALSE(PopupAsked());
  EXPECT_TRUE(StoryManager()->GetEndingWasInterrupted());
  EXPECT_TRUE(StoredTable<UserData>()->EndingWasInterrupted);
}

TEST_F(JumpscareTest, TheStagePlaysItsOwnClipAndRefusesASoundItDoesNotHave) {
  BuildNarrativeScene();
  JumpscareObject* stage = Jumpscares()->GetJumpscareObject();
  ASSERT_NE(stage->Animator.get(), nullptr);
  EXPECT_FALSE(stage->Animator->enabled()) << "still until a jumpscare";
  ASSERT_FALSE(stage->SfxClips.empty());
  stage->StartJumpscareAnim(2);
  EXPECT_TRUE(stage->Animator->enabled());
  testing_support::LogCapture log;
  const int count = static_cast<int>(stage->SfxClips.size());
  for (int index : {-1, count}) {
    stage->PlaySfx(index);
    EXPECT_TRUE(log.Contains(
        fmt::format("Jumpscare sfx audio won't play because of index issue. Index: {}", index)));
  }
}

TEST_F(JumpscareTest, ADollWithoutAJumpscareGoesStraightToThePopup) {
  BuildNarrativeScene();
  testing_support::LogCapture log;
  Jumpscares()->ActivateJumpscare(9);
  EXPECT_TRUE(log.Contains("Jumpscare anim for doll id 9 does not exist"));
  EXPECT_TRUE(PopupAsked());
}

}  // namespace
}  // namespace Velmo
