// The music's tension layer on the table, played through the real game with
// input scripts and read through the state view: it rises with the doll's
// anger and falls back when a part is sewn on, and it is heard only as a
// share of the music's own volume.

#include "app/driver/GameRun.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Settings.h"
#include "game/audio/AudioManager.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace app::test {
namespace {

Velmo::AudioManager* Audio() {
  Velmo::Manager* hub = Velmo::Manager::GetInstance();
  return hub ? hub->Audio.get() : nullptr;
}

void PickWrong(GameRun& run) {
  const GameState s = run.State();
  std::string wrong;
  for (const std::string& part : s.OfferedParts)
    if (part != s.WantedPart) wrong = part;
  ASSERT_FALSE(wrong.empty()) << Describe(s);
  run.Play("tap @PartButton" + wrong + "\nwait 15\n");
}

/// Picks the wanted part and sews it on with the remote's OK, pressing only
/// when a press would sew.
void SewTheWantedPart(GameRun& run) {
  const int before = run.State().PartsAttached;
  run.Play("tap @PartButton" + run.State().WantedPart +
           "\nwait until sewready == true within 600\n");
  for (int frame = 0; frame < 4000 && run.State().PartsAttached == before; ++frame) {
    const GameState s = run.State();
    ASSERT_FALSE(s.GameOver) << Describe(s);
    const bool over = std::find(s.AcceptedPoints.begin(), s.AcceptedPoints.end(),
                                s.PointUnderNeedle) != s.AcceptedPoints.end();
    if (s.SewReady && over)
      run.Play("press OK\nwait 2\n");
    else
      run.Step();
  }
  ASSERT_GT(run.State().PartsAttached, before) << Describe(run.State());
}

float Tension(GameRun& run) {
  return run.State().Tension;
}

TEST(TensionTest, TheLayerRisesWithTheDollsAngerAndFallsBackWhenAPartIsSewn) {
  testing_support::TempDir dir = FreshDataDir("tension");
  GameRun run(dir, 3, false, TV);
  engine::Settings::Get().Set(Velmo::Const::KEY_CONNECTIVITY_CHECK_URL, "http://127.0.0.1:9");
  run.Play(START_WITH_THE_REMOTE, 3000);
  run.Step(120);
  // A calm doll: the music alone.
  EXPECT_EQ(Tension(run), 0.0f) << Describe(run.State());
  ASSERT_NE(Audio(), nullptr);
  EXPECT_FALSE(Audio()->GetTensionChannel()->isPlaying());

  PickWrong(run);
  run.Step(240);
  const float one = Tension(run);
  EXPECT_GT(one, 0.0f) << Describe(run.State());
  PickWrong(run);
  run.Step(240);
  const float two = Tension(run);
  EXPECT_GT(two, one) << "more anger, more tension";
  EXPECT_LT(two, 1.0f);
  // Heard as a share of the music: the layer's channel follows its volume.
  engine::audio::AudioSource* layer = Audio()->GetTensionChannel();
  engine::audio::AudioSource* music = Audio()->GetChannel(Velmo::Enum::AudioSource::BGM);
  EXPECT_TRUE(layer->isPlaying());
  EXPECT_NEAR(layer->volume(), music->volume() * two, 1e-4f);
  ASSERT_GT(run.State().Anger, 0);

  SewTheWantedPart(run);
  run.Step(180);
  const float relieved = Tension(run);
  EXPECT_LT(relieved, two * 0.75f) << "a sewn part brings relief";
  // Off the table the layer falls silent and stops.
  run.Play(R"(
    wait until popups == PopupClue within 600
    wait 40
    press OK
    wait until shown == 0
    wait until input == true
    press Escape
    wait until popups == PopupPause within 60
    wait 40
    press Left
    wait 4
    expect selected == ConfirmButton
    press OK
    wait until screen == MainMenu within 120
  )");
  run.Step(600);
  EXPECT_EQ(Tension(run), 0.0f);
  EXPECT_FALSE(layer->isPlaying());
}

}  // namespace
}  // namespace app::test
