#include "app/autoplay/ScriptedPlayer.h"
#include "app/driver/GameRun.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/services/ServiceSettings.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/gameplay/sewing/SewPointPooler.h"
#include "game/gameplay/sewing/SewStringLinePooler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Velmo {
namespace {

using app::test::GameRun;

// The whole game, headless, driven by input scripts and the state view.
class SewingPlayTest : public ::testing::Test {
 protected:
  std::unique_ptr<GameRun> Launch(const std::string& name, uint64_t seed, bool tv = true) {
    _dirs.push_back(std::make_unique<testing_support::TempDir>(name));
    auto run = std::make_unique<GameRun>(*_dirs.back(), seed);
    // Offline at once, rather than waiting on a real address.
    engine::Settings::Get().Set(Const::KEY_CONNECTIVITY_CHECK_URL, "http://127.0.0.1:9");
    // Nobody presses a headless video's close button: it ends by itself.
    engine::Settings::Get().Set(engine::services::ServiceSettings::ADS_AUTO_CLOSE, "true");
    // As on a television: the sew button takes the selection when it shows,
    // so OK presses it in the very next frame.
    if (tv) engine::Settings::Get().Set(Const::KEY_TV, "true");
    return run;
  }

  /// The scripted player brings the first doll to the table (past the
  /// menu, stories, tutorial and clue) and, with `pick`, picks the wanted
  /// part; the test takes over from there.
  static void ToTable(GameRun& run, bool pick) {
    app::ScriptedPlayerOptions options;
    options.picks = pick;
    // With sewing switched off, the sew press is left to the test, which has to choose its frame.
    options.sews = false;
    app::ScriptedPlayer::Install(run.Engine(), options);
    // The frame limit turns a run stuck in a menu into a failure that describes the state, instead
    // of an endless loop.
    for (int frame = 0; frame < 4000; ++frame) {
      const app::GameState s = run.State();
      if (pick ? s.SewReady
               : (s.DollOnTable && s.InputOn && s.PopupsShown == 0 && !s.OfferedParts.empty()))
        return;
      run.Step();
    }
    FAIL() << "the doll never got ready: " << app::Describe(run.State());
  }

  /// Frames until the state view shows the needle over the due point.
  static int FramesUntilOnDue(GameRun& run) {
    // The state is read before each step, so the result is the number of steps taken: 0 means the
    // needle is already there. A negative PointUnderNeedle never counts as a match.
    for (int frames = 0; frames < 600; ++frames) {
      const app::GameState s = run.State();
      if (s.PointUnderNeedle >= 0 && s.PointUnderNeedle == s.DuePointIndex) return frames;
      run.Step();
    }
    // FAIL() compiles only in a function returning void, so the failure is added by hand and the
    // caller gets -1.
    ADD_FAILURE() << "the needle never reached the due point: " << app::Describe(run.State());
    return -1;
  }

  // Outlive the runs the tests hold.
  std::vector<std::unique_ptr<testing_support::TempDir>> _dirs;
};

// Both blocks use one seed, so the needle takes the same path in each. If the first run finds the
// due point after 40 steps, the second presses after 39 and must be judged wrong. Each block
// destroys its run before the next is launched.
TEST_F(SewingPlayTest, APressIsJudgedWhereTheNeedleStoodInTheFrameItArrived) {
  constexpr uint64_t SEED = 2;
  int onDue = -1;
  {
    auto run = Launch("sew-on-time", SEED);
    ToTable(*run, true);
    onDue = FramesUntilOnDue(*run);
    // The second run steps onDue - 1 frames, so 0 would leave no earlier frame to test. A search
    // that failed with -1 stops here too.
    ASSERT_GT(onDue, 0);
    run->Play("press Return");
    run->Step();
    const app::GameState s = run->State();
    EXPECT_EQ(s.PointsSewn, 1) << app::Describe(s);
    EXPECT_EQ(s.Anger, 0);
  }
  {
    // The same run, one frame earlier: the needle is not yet there.
    auto run = Launch("sew-early", SEED);
    ToTable(*run, true);
    run->Step(onDue - 1);
    const app::GameState before = run->State();
    // Guards the premise: if the needle already stood on the due point here, the press below would
    // prove nothing.
    ASSERT_NE(before.PointUnderNeedle, before.DuePointIndex) << app::Describe(before);
    run->Play("press Return");
    run->Step();
    const app::GameState s = run->State();
    EXPECT_EQ(s.PointsSewn, 0) << app::Describe(s);
    EXPECT_GT(s.Anger, 0) << "a press off the due point is a mistake";
  }
}

TEST_F(SewingPlayTest, APressDuringTheSuccessAnimationIsIgnored) {
  auto run = Launch("sew-twice", 2);
  ToTable(*run, true);
  FramesUntilOnDue(*run);
  run->Play("press Return");
  run->Step();
  ASSERT_EQ(run->State().PointsSewn, 1);
  EXPECT_FALSE(run->State().SewReady);
  run->Play("press Return");
  // The second press comes while SewReady is false, so it must neither sew a point nor count as a
  // mistake.
  run->Step(2);
  EXPECT_EQ(run->State().PointsSewn, 1);
  EXPECT_EQ(run->State().Anger, 0);
  run->Play("wait until sewready == true within 120");
  EXPECT_EQ(run->State().LinesDrawn, 0) << "the first stitch draws no thread";
}

TEST_F(SewingPlayTest, AWrongPickAddsTheLevelsAngerAndPlaysTheDollsOwnSound) {
  auto run = Launch("wrong-pick", 2, false);
  ToTable(*run, false);
  const app::GameState s = run->State();
  std::string wrong;
  // Keeps the last offered part that is not the wanted one. The name stays empty if only the
  // wanted part is on offer, which the assertion below catches.
  for (const auto& name : s.OfferedParts)
    if (name != s.WantedPart) wrong = name;
  ASSERT_FALSE(wrong.empty());
  run->Play("tap @PartButton" + wrong + "\nwait 3\n");
  const app::GameState after = run->State();
  EXPECT_EQ(after.Anger, 25) << "level 0's wrong-part amount";
  EXPECT_EQ(after.PartBeingSewn, "") << "a wrong pick moves nothing";
  EXPECT_EQ(after.OfferedParts, s.OfferedParts);

  auto* hub = engine::FindObjectOfType<Manager>(true);
  ASSERT_NE(hub, nullptr);
  // The dolls' own sounds sit next to each other in the enum in DollId order: doll 0 gives value
  // 7, doll 2 gives 9.
  const auto sound = static_cast<Enum::Sound>(7 + after.DollId);
  auto clip = hub->Audio->GetClip(sound);
  // The anger checks above have already run, so a missing sound file skips only the sound check.
  if (!clip) GTEST_SKIP() << "the sound files have not landed";
  std::vector<engine::audio::VoiceInfo> voices;
  engine::audio::AudioSystem::Current()->GetVoices(voices);
  EXPECT_TRUE(std::any_of(voices.begin(), voices.end(),
                          [&](const engine::audio::VoiceInfo& v) { return v.clip == clip; }))
      << "no " << Enum::Name(sound) << " playing";
}

TEST_F(SewingPlayTest, TheScriptedPlayerCompletesDollsAndThePoolsStopGrowing) {
  auto run = Launch("autoplay", 3);
  app::ScriptedPlayerOptions options;
  options.goalDolls = 2;
  auto& player = app::ScriptedPlayer::Install(run->Engine(), options);
  // An object is either free or in use, so the two sizes add up to what the pool has made so far,
  // however many are out at the moment.
  auto made = [] {
    auto* points = engine::FindObjectOfType<SewPointPooler>(true);
    auto* lines = engine::FindObjectOfType<SewStringLinePooler>(true);
    return std::pair<size_t, size_t>(points->m_freeList.size() + points->GetAllUsedObjects().size(),
                                     lines->m_freeList.size() + lines->GetAllUsedObjects().size());
  };
  std::pair<size_t, size_t> afterFirst{};
  for (int frame = 0; frame < 20000 && !player.reachedGoal(); ++frame) {
    run->Step();
    // Sampled once, in the first frame that shows one finished doll; a first count of 0 means no
    // sample has been taken yet.
    if (player.dollsCompleted() == 1 && afterFirst.first == 0) afterFirst = made();
  }
  ASSERT_TRUE(player.reachedGoal()) << player.Summary() << "; " << app::Describe(run->State());
  EXPECT_EQ(player.mistakes(), 0);
  EXPECT_GT(player.partsSewn(), 4);
  EXPECT_EQ(made(), afterFirst) << "a pool grew after the first doll";
}

TEST_F(SewingPlayTest, AClumsyScriptedPlayerFillsTheAngerBarRevivesAndGoesOn) {
  auto run = Launch("autoplay-clumsy", 3);
  app::ScriptedPlayerOptions options;
  options.goalDolls = 1;
  options.mistakes = 0.3;
  options.seed = 3;
  auto& player = app::ScriptedPlayer::Install(run->Engine(), options);
  // The first loop ends at a game over and the second at the goal, so the doll has to be finished
  // after the anger bar has filled.
  for (int frame = 0; frame < 30000 && player.gameOvers() == 0; ++frame) run->Step();
  ASSERT_GE(player.gameOvers(), 1) << player.Summary();
  for (int frame = 0; frame < 30000 && !player.reachedGoal(); ++frame) run->Step();
  EXPECT_TRUE(player.reachedGoal()) << player.Summary() << "; " << app::Describe(run->State());
  EXPECT_GT(player.mistakes(), 3);
  // The first game over of a run offers the revive, and a player takes it.
  EXPECT_GE(player.revives(), 1) << player.Summary();
}

}  // namespace
}  // namespace Velmo
