/*
 * Builds a screen that plays the game's sounds in enum order through a real audio manager, and
 * prints their lengths and peaks as a table. The build function sets up the data and audio first,
 * then creates the labels, progress bar, marker and rows and hands references to them to the
 * driver. The driver's task starts a sound, waits the time the start returned, then waits a short
 * gap. Update moves the bar separately, from the elapsed time and length that each start resets.
 */
#include "app/demos/SoundsDemo.h"

#include "app/demos/Demos.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/Enum.h"
#include "game/data/DataStatic.h"
#include "game/ui/kit/Theme.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using Velmo::Enum::Sound;
using Channel = Velmo::Enum::AudioSource;

const Color BACKDROP = Color::FromRGBA8(0x0E, 0x0A, 0x0A);
const Color INK = Velmo::Theme::BONE;
const Color DIM_INK = Color::FromRGBA8(0x7C, 0x72, 0x64);
const Color THREAD_RED = Color::FromRGBA8(0xB0, 0x2A, 0x2A);
const Color TRACK = Color::FromRGBA8(0x2A, 0x22, 0x1E);

// Inside the outer 5 % a television may crop.
constexpr float SAFE_X = 110;
// Five percent of a 1920x1080 frame is 96 by 54, so 110 and 70 both clear it.
constexpr float SAFE_Y = 70;
constexpr float LIST_X = 1180;
// The list does not scroll: 25 rows end at 82 + 25 * 37 = 1007, just inside the bottom margin at
// 1010.
constexpr float ROW_HEIGHT = 37;
constexpr float BAR_WIDTH = 900;
// Between two sounds, and how much of the music's loop is played.
constexpr float GAP_SECONDS = 0.7f;
constexpr float MUSIC_SECONDS = 12.0f;

// Negative because Place measures from the top-left corner with y pointing up: row 0 is at -82,
// row 3 at -193.
float RowY(int32_t index) {
  return -SAFE_Y - 12 - ROW_HEIGHT * static_cast<float>(index);
}

// The result may be null, and Label checks for that.
std::shared_ptr<engine::Font> DemoFont(bool bold) {
  return engine::Resources::Load<engine::Font>(bold ? "Font/Carlito-Bold" : "Font/Calibri");
}

// Anchors and pivot all sit at the top left, so position is the offset from the parent's top-left
// corner and, as the anchors coincide, size is the real size.
GameObject* Place(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  engine::RectTransform* rect = go->rectTransform();
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return go;
}

// If the font does not load, the text component keeps the one it started with.
engine::Text* Label(GameObject* go, std::string text, int size, Color color, bool bold) {
  auto* label = go->AddComponent<engine::Text>();
  if (auto font = DemoFont(bold)) label->SetFont(std::move(font));
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(engine::TextAnchor::MiddleLeft);
  label->SetRaycastTarget(false);
  return label;
}

// The defaults stand for a missing or silent clip: no length, and a peak of minus infinity.
struct Measured {
  double seconds = 0;
  double peakDb = -INFINITY;
};

// Decodes the whole clip on each call, once per sound for the printed table and again whenever the
// sound starts.
Measured Measure(const engine::audio::AudioClip* clip) {
  Measured m;
  if (!clip) return m;
  m.seconds = clip->length();
  int peak = 0;
  // Widened to int first because 16 bits hold -32768 but not +32768.
  for (int16_t s : clip->DecodeAll()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Relative to full scale: a peak of 32768 gives 0 dB and 16384 gives about -6.02. Silence skips
  // the logarithm of zero.
  if (peak > 0) m.peakDb = 20 * std::log10(peak / 32768.0);
  return m;
}

const char* ChannelName(std::optional<Channel> channel) {
  if (!channel) return "no channel";
  switch (*channel) {
    case Channel::OneShot:
      return "one-shot channel";
    case Channel::SFX:
      return "effects channel";
    case Channel::BGM:
      return "music channel";
  }
  return "no channel";
}

std::optional<Channel> ChannelOf(Sound sound) {
  Velmo::DataStatic* data = Velmo::DataStatic::GetInstance();
  if (!data) return std::nullopt;
  return data->GameDataSO().GetAudioType(sound);
}

// Plays the sounds in turn and keeps the screen in step.
class SoundsDemoDriver : public engine::Behaviour {
 public:
  engine::Ref<Velmo::AudioManager> Audio;
  engine::Ref<engine::Text> Name;
  engine::Ref<engine::Text> Details;
  engine::Ref<engine::Text> Counter;
  engine::Ref<engine::RectTransform> Bar;
  engine::Ref<engine::RectTransform> Marker;
  std::vector<engine::Ref<engine::Text>> Rows;

 protected:
  void Start() override { StartTask(PlayInTurn()); }

  void Update() override {
    if (!Bar) return;
    // Clamped so the bar stays full during the gap after a sound; a length of 0 leaves it empty.
    // At 3 s of 12 the share is 0.25, which is 225 of the 900 units.
    const double done = _length > 0 ? std::min(1.0, _elapsed / _length) : 0.0;
    // Unscaled time, to keep step with the realtime waits in PlayInTurn whatever the game's time
    // scale is.
    _elapsed += engine::Time::unscaledDeltaTime();
    Bar->SetSizeDelta({static_cast<float>(BAR_WIDTH * done), Bar->sizeDelta().y});
  }

 private:
  engine::Task PlayInTurn() {
    for (;;) {
      for (int32_t i = 0; i < Velmo::Enum::SOUND_COUNT; ++i) {
        const auto sound = static_cast<Sound>(i);
        const float seconds = Play(sound, i);
        co_await engine::WaitForSecondsRealtime(seconds);
        // Play returns at most 12 s for the music, so without this stop a longer track would run
        // on under the sounds that follow.
        if (sound == Sound::MainBGM && Audio)
          if (auto* music = Audio->GetChannel(Channel::BGM)) music->Stop();
        co_await engine::WaitForSecondsRealtime(GAP_SECONDS);
      }
      // Asked only after a full pass, so a run that ends here has gone through every sound once.
      if (DemoEndsAfterOnePass()) {
        DemoPassFinished();
        co_return;
      }
    }
  }

  // Starts one sound and shows it; returns how long to let it play.
  float Play(Sound sound, int32_t index) {
    const auto clip = Audio ? Audio->GetClip(sound) : nullptr;
    const Measured m = Measure(clip.get());
    const std::optional<Channel> channel = ChannelOf(sound);
    // Repaints all rows, which also dims the one lit by the previous sound.
    for (size_t r = 0; r < Rows.size(); ++r)
      if (Rows[r]) Rows[r]->SetColor(static_cast<int32_t>(r) == index ? INK : DIM_INK);
    // The marker is 12 shorter than a row, so 6 down centres it. The build function places it with
    // the same offsets.
    if (Marker) Marker->SetAnchoredPosition({LIST_X - 26, RowY(index) - 6});
    if (Name) Name->SetText(std::string(Velmo::Enum::Name(sound)));
    if (Counter)
      Counter->SetText(fmt::format("Sound {} of {}", index + 1, Velmo::Enum::SOUND_COUNT));
    if (Details)
      Details->SetText(clip ? fmt::format("{} - {:.2f} s - peak {:.1f} dBFS", ChannelName(channel),
                                          m.seconds, m.peakDb)
                            : std::string("no clip: nothing plays"));
    // The smaller of the two, so music shorter than the limit is not waited on past its end.
    const float seconds = sound == Sound::MainBGM
                              ? std::min(MUSIC_SECONDS, static_cast<float>(m.seconds))
                              : static_cast<float>(m.seconds);
    // Restarts the bar for Update. This comes before the early return, so a missing clip, with
    // length 0, shows an empty bar instead of the last sound's.
    _elapsed = 0;
    _length = seconds;
    // With nothing to play the entry still stays up for a second, so its message can be read.
    if (!clip || !Audio) return 1.0f;
    engine::Log::Info("[SoundsDemo] Playing {}", Velmo::Enum::Name(sound));
    // An empty channel compares unequal here, so a sound without one goes through PlayClip.
    if (channel == Channel::OneShot)
      Audio->PlayOneShot(sound);
    else
      Audio->PlayClip(sound);
    return seconds;
  }

  double _elapsed = 0;
  double _length = 0;
};

}  // namespace

void BuildSoundsDemo() {
  Velmo::DataStatic::GetInstance()->Initialize();
  auto* audio = GameObject::Create("SoundsDemoAudio")->AddComponent<Velmo::AudioManager>();
  audio->LoadAsset();
  for (Channel c : {Channel::OneShot, Channel::SFX, Channel::BGM}) audio->SetVolume(c, 1.0f);

  fmt::print("{:<32} {:>9} {:>11}\n", "sound", "seconds", "peak dBFS");
  for (int32_t i = 0; i < Velmo::Enum::SOUND_COUNT; ++i) {
    const auto sound = static_cast<Sound>(i);
    const auto clip = audio->GetClip(sound);
    const Measured m = Measure(clip.get());
    if (clip)
      fmt::print("{:<32} {:>9.3f} {:>11.2f}\n", Velmo::Enum::Name(sound), m.seconds, m.peakDb);
    else
      fmt::print("{:<32} {:>9} {:>11}\n", Velmo::Enum::Name(sound), "missing", "-");
  }
  // Pushes the table out now, since redirected output is usually buffered and the demo runs on
  // after this.
  std::fflush(stdout);

  GameObject* canvasObject = GameObject::CreateUI("DemoCanvas");
  canvasObject->AddComponent<engine::Canvas>();
  // Matching the height keeps the vertical layout fixed while the width varies with the screen's
  // shape.
  canvasObject->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
  Transform* canvas = canvasObject->transform();
  GameObject* backdrop = GameObject::CreateUI("Backdrop", canvas);
  backdrop->rectTransform()->StretchToParent();
  backdrop->AddComponent<engine::Image>()->SetColor(BACKDROP);

  auto* driver = GameObject::Create("SoundsDemo")->AddComponent<SoundsDemoDriver>();
  driver->Audio = audio;
  Label(Place("Title", canvas, {SAFE_X, -SAFE_Y}, {1000, 70}), "Grimsew: sounds", 52, INK, true);
  driver->Counter =
      Label(Place("Counter", canvas, {SAFE_X, -300}, {900, 44}), "", 32, DIM_INK, false);
  driver->Name = Label(Place("Name", canvas, {SAFE_X, -350}, {1040, 90}), "", 60, INK, true);
  driver->Details = Label(Place("Details", canvas, {SAFE_X, -450}, {1040, 50}), "", 34, INK, false);

  GameObject* track = Place("Track", canvas, {SAFE_X, -530}, {BAR_WIDTH, 14});
  track->AddComponent<engine::Image>()->SetColor(TRACK);
  // A child of the track with width 0. Its pivot is on the left, so Update's widening makes it
  // grow to the right.
  GameObject* bar = Place("Bar", track->transform(), {0, 0}, {0, 14});
  bar->AddComponent<engine::Image>()->SetColor(THREAD_RED);
  driver->Bar = bar->rectTransform();

  // The top is at 1080 - 70 - 90 = 920 down, so the 90-high box ends at the bottom margin.
  Label(Place("Help", canvas, {SAFE_X, -(1080 - SAFE_Y - 90)}, {1000, 90}),
        "Each sound plays in turn on the channel the game gives it,\n"
        "then the list starts again. The music plays 12 s of its loop.",
        30, DIM_INK, false);

  GameObject* marker = Place("Marker", canvas, {LIST_X - 26, RowY(0) - 6}, {10, ROW_HEIGHT - 12});
  marker->AddComponent<engine::Image>()->SetColor(THREAD_RED);
  driver->Marker = marker->rectTransform();
  for (int32_t i = 0; i < Velmo::Enum::SOUND_COUNT; ++i) {
    GameObject* row = Place(fmt::format("Row{}", i), canvas, {LIST_X, RowY(i)}, {700, ROW_HEIGHT});
    // Pushed in enum order, because Play finds the row to light by the sound's index.
    driver->Rows.push_back(
        Label(row, std::string(Velmo::Enum::Name(static_cast<Sound>(i))), 28, DIM_INK, false));
  }
}

}  // namespace app
