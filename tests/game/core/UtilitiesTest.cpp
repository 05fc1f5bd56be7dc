/*
 * Covers the small helpers the game code leans on: callbacks that run once, alpha changes, record
 * cloning, hex conversion, constants backed by settings, and sound names. They are called
 * directly, without an engine fixture. The settings test works on process-wide overrides, so it
 * clears them before it starts and again at its end.
 */
#include "engine/core/Math.h"
#include "game/core/Const.h"
#include "game/core/Enum.h"
#include "game/core/Extension.h"
#include "game/core/Helper.h"
#include "game/core/Util.h"

#include "engine/core/Settings.h"

#include <gtest/gtest.h>

namespace Velmo {
namespace {

TEST(UtilTest, ExecuteCallbackRunsOnceAndKeepsACallbackStoredWhileRunning) {
  std::function<void()> slot;
  Util::ExecuteCallback(slot);  // nothing to run

  int runs = 0;
  slot = [&] { ++runs; };
  Util::ExecuteCallback(slot);
  Util::ExecuteCallback(slot);
  EXPECT_EQ(runs, 1);

  // The slot has to be emptied before the callback is called. Clearing it afterwards would wipe
  // the successor that this callback stores in the same slot.
  slot = [&] {
    ++runs;
    slot = [&] { runs += 10; };
  };
  Util::ExecuteCallback(slot);
  ASSERT_TRUE(slot);
  Util::ExecuteCallback(slot);
  // The outer callback took runs from 1 to 2, and the one it stored added 10.
  EXPECT_EQ(runs, 12);

  std::function<void(int, std::string)> two = [&](int a, std::string b) {
    runs += a + static_cast<int>(b.size());
  };
  Util::ExecuteCallback(two, 1, std::string("ab"));
  EXPECT_FALSE(two);
  // The arguments are passed through: 12 + 1 + 2, the last being the length of "ab".
  EXPECT_EQ(runs, 15);
}

// The alpha helpers need no more of a graphic than color() and SetColor(), so this plain struct is
// enough.
struct FakeGraphic {
  engine::Color c{0.1f, 0.2f, 0.3f, 0.9f};
  engine::Color color() const { return c; }
  void SetColor(engine::Color v) { c = v; }
};

TEST(ExtensionTest, AlphaIsClampedAndColourKept) {
  struct Case {
    // 0.9 + 0.3 would be 1.2 and is held at 1; 0.2 - 0.5 would be -0.3 and is held at 0; the third
    // sum is in range and passes unchanged.
    float start, delta, expected;
  } cases[] = {{0.9f, 0.3f, 1.0f}, {0.2f, -0.5f, 0.0f}, {0.5f, 0.25f, 0.75f}};
  for (const auto& c : cases) {
    FakeGraphic g;
    g.c.a = c.start;
    Extension::ModifyAlpha(g, c.delta);
    EXPECT_FLOAT_EQ(g.c.a, c.expected);
    EXPECT_FLOAT_EQ(g.c.g, 0.2f);
  }
  FakeGraphic g;
  Extension::SetAlpha(g, 7.0f);
  EXPECT_FLOAT_EQ(g.c.a, 1.0f);
}

struct AB {
  int a = 0;
  std::string b;
};
GRIMSEW_RECORD(AB, a, b);
struct BC {
  std::string b;
  // The 7 is a marker: it survives a clone from AB because AB has no field of that name to
  // overwrite it.
  std::vector<int> c{7};
};
GRIMSEW_RECORD(BC, b, c);

TEST(ExtensionTest, CloneCopiesDeeplyAndBetweenLikeNamedFields) {
  AB source{3, "shared"};
  AB copy = Extension::Clone(source);
  EXPECT_EQ(copy.a, 3);
  EXPECT_EQ(copy.b, "shared");
  // Fields are matched by name, so b is copied and a, which BC lacks, is dropped.
  BC other = Extension::Clone<AB, BC>(source);
  EXPECT_EQ(other.b, "shared");
  EXPECT_EQ(other.c, std::vector<int>{7});
}

TEST(HelperTest, HexConversion) {
  EXPECT_EQ(Helper::FromHexString("0aFF"), (std::vector<uint8_t>{0x0A, 0xFF}));
  // An odd last digit is ignored, so "abc" gives one byte. Digits that are not hex give nullopt,
  // which callers can tell apart from an empty result.
  EXPECT_EQ(Helper::FromHexString("abc"), (std::vector<uint8_t>{0xAB}));
  EXPECT_EQ(Helper::FromHexString(""), std::vector<uint8_t>{});
  EXPECT_EQ(Helper::FromHexString("zz"), std::nullopt);
  const uint8_t bytes[] = {0x0A, 0xFF, 0x00};
  EXPECT_EQ(Helper::ToHexString(bytes), "0AFF00");
}

TEST(ConstTest, ServiceValuesAreSettingsWithTheShippedDefaults) {
  auto& s = engine::Settings::Get();
  s.ResetOverrides();
  Const::DefineSettings();
  EXPECT_EQ(Const::REQUEST_CHECK_ID().size(), 3u);
  EXPECT_EQ(Const::REQUEST_CHECK_ID()[0], "auth.login");
  EXPECT_EQ(Const::AUTH_USERNAME(), "GameManager");
  EXPECT_EQ(Const::AUTH_PASSWORD().size(), 18u);
  EXPECT_EQ(Const::AUTH_VOSK_PASSWORD(), "qelto457");
  EXPECT_EQ(Const::ADS_GAME_ID().size(), 7u);
  s.Set(Const::KEY_GAME_MANAGER_URL, "https://gm.example/");
  // The address is put together at the time of the call, so an override takes effect at once; the
  // base already ends in a slash.
  EXPECT_EQ(Const::URL_REQUEST(), "https://gm.example/api/v2/request");
  EXPECT_FALSE(Helper::IsAndroidTv());
  s.Set(Const::KEY_TV, "true");
  EXPECT_TRUE(Helper::IsAndroidTv());
  // No line of the settings listing may show this password in plain text.
  for (const auto& line : s.Describe()) EXPECT_EQ(line.find("qelto457"), std::string::npos);
  s.ResetOverrides();
}

TEST(EnumTest, SoundNamesRoundTrip) {
  // The cast relies on the sound values running from 0 to SOUND_COUNT - 1 without gaps.
  for (int i = 0; i < Enum::SOUND_COUNT; ++i) {
    auto sound = static_cast<Enum::Sound>(i);
    EXPECT_EQ(Enum::SoundFromName(Enum::Name(sound)), sound);
  }
  EXPECT_EQ(Enum::Name(Enum::Sound::FailEffectSFX), "FailEffectSFX");
  EXPECT_EQ(Enum::SoundFromName("Nope"), std::nullopt);
}

}  // namespace
}  // namespace Velmo
