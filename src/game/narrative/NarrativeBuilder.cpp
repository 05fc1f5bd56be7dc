#include "game/narrative/NarrativeBuilder.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/data/ContentReader.h"
#include "game/data/DataSelf.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/gameover/CountdownTimer.h"
#include "game/gameplay/gameover/PopupGameOver.h"
#include "game/gameplay/idle/IdleScenery.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/narrative/GalleryDoll.h"
#include "game/narrative/GalleryShelf.h"
#include "game/narrative/GalleryShelfsManager.h"
#include "game/narrative/GameAchievementManager.h"
#include "game/narrative/GameOptions.h"
#include "game/narrative/GameStoryManager.h"
#include "game/narrative/JumpscareDolls.h"
#include "game/narrative/JumpscareManager.h"
#include "game/narrative/JumpscareObject.h"
#include "game/narrative/NarrativeData.h"
#include "game/narrative/PopupBridgingStory.h"
#include "game/narrative/PopupGalleryDoll.h"
#include "game/narrative/PopupStory.h"
#include "game/narrative/SoundCaption.h"
#include "game/narrative/StoryContent.h"
#include "game/narrative/StoryImageBatch.h"
#include "game/narrative/StoryImageSlide.h"
#include "game/narrative/StoryText.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/motion/TypingText.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/widgets/VolSlider.h"

#include <filesystem>

namespace Velmo {

namespace {

using engine::AnimatedProperty;
using engine::AnimationKey;
using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using namespace Kit;
using namespace Theme;

// Overlay canvases above the gameplay and its effects; the game's popups
// and the hub's draw above the jumpscare and the stories.
constexpr int JUMPSCARE_ORDER = Order::JUMPSCARE;
constexpr int STORY_ORDER = Order::STORY;
constexpr int CAPTION_ORDER = Order::CAPTIONS;
// The size of one story picture; the strip's offsets are multiples of this width.
constexpr float DESIGN_WIDTH = 1920;
constexpr float DESIGN_HEIGHT = 1080;
/// The dolls whose pre-jumpscare turns the room upside down.
constexpr bool FLIPS_ROOM[7] = {false, true, false, true, false, false, true};

// Turns a call on a target into a click handler. The handler keeps a Ref instead of the bare
// pointer and asks it again at the click, so nothing is called when the Ref gives null.
template <class T, class F>
std::function<void()> On(T* target, F f) {
  Ref<T> ref(target);
  return [ref, f] {
    if (T* t = ref.get()) f(*t);
  };
}

std::shared_ptr<engine::AnimatorController> PopupController() {
  return engine::Resources::Load<engine::AnimatorController>("Anim/popup/Popup");
}

/// A popup's frame as the shared popups have it: the backdrop and the
/// content panel, hidden until the animator opens them.
template <class P>
P* PopupFrame(const std::string& name, Transform* parent, Vec2 size, const std::string& panelArt) {
  // The root stays active and carries the popup and its animator, while the two children below
  // start inactive. Deactivating the root instead would stop the very animator that has to open
  // them.
  GameObject* root = Stretched(name, parent);
  auto* popup = root->AddComponent<P>();
  auto* animator = root->AddComponent<engine::Animator>(PopupController());
  // Popups answer while the game is paused, so they animate in real time.
  animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
  popup->Animator = animator;
  GameObject* overlay = Stretched("Overlay", root->transform());
  overlay->AddComponent<engine::Image>()->SetColor(NIGHT.WithAlpha(0));
  overlay->SetActive(false);
  popup->Overlay = overlay;
  GameObject* content = Rect("Content", root->transform(), {0.5f, 0.5f}, {0, 0}, size);
  content->AddComponent<engine::CanvasGroup>();
  content->SetActive(false);
  popup->Content = content;
  Picture(Stretched("Panel", content->transform()), panelArt, CLOTH, true);
  return popup;
}

/// A plain colour, without art.
engine::Image* Solid(GameObject* go, Color color) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  // Plain colours let clicks through to what lies beneath them; BuildPagedStory switches this back
  // on for the one backdrop that has to block them.
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* Body(GameObject* go, std::string text, int size, Color color) {
  engine::Text* label = VerbatimLabel(go, std::move(text), size, color, false);
  label->SetLineSpacing(1.15f);
  return label;
}

// --- Content the narrative plays -----------------------------------------------

constexpr const char* STAGE_EVENT = "PlaySfx";
constexpr const char* STORY_IMAGE_FADE_IN = "Anim/story/StoryImageFadeIn";
constexpr const char* STORY_IMAGE_FADE_OUT = "Anim/story/StoryImageFadeOut";
constexpr const char* STORY_BATCH_FADE_OUT = "Anim/story/StoryImageBatchFadeOut";

/// The clip at `resourcePath`, or none with `problem` naming the file and
/// the field; `event`, when given, must be raised by it.
std::shared_ptr<engine::AnimationClip> ReadClip(const std::string& resourcePath,
                                                const std::string& field, const char* event,
                                                const NarrativeData& data, std::string& problem) {
  const auto mapped = engine::Resources::MapPath(resourcePath);
  if (!mapped) {
    problem = data.FileLabel + ": " + field +
              ": not a resource path this game maps to a file, "
              "found \"" +
              resourcePath + "\"";
    return nullptr;
  }
  const std::filesystem::path file = mapped->string() + ".json";
  std::string why;
  auto clip = engine::LoadAnimationClip(file.string(), why);
  if (!clip) {
    problem = ContentFile::Refusal(file, why);
    return nullptr;
  }
  if (event) {
    const auto& events = clip->events();
    if (std::none_of(events.begin(), events.end(),
                     [&](const engine::AnimationEvent& e) { return e.function == event; })) {
      problem = ContentFile::EventRefusal(file, event);
      return nullptr;
    }
  }
  return clip;
}

/// The stage's clip and sounds, the story sequences' pictures and fades:
/// everything the narrative plays that a designer names, read before
/// anything is built so a mistake stops the scene with its file and field.
struct NarrativeContent {
  std::shared_ptr<engine::AnimationClip> StageClip;
  std::vector<std::shared_ptr<engine::audio::AudioClip>> StageSounds;
  std::shared_ptr<engine::AnimationClip> ImageFadeIn, ImageFadeOut, BatchFadeOut;
};

std::string ReadContent(const NarrativeData& data, NarrativeContent& out) {
  std::string problem;
  const JumpscareStageRecord& stage = data.JumpscareStage;
  // Without a loader for a kind (a build without sound or pictures) nothing
  // can tell a missing file from one not read; the scene goes on silent or
  // with stand-ins, as everywhere else.
  const bool sounds = engine::Resources::HasLoader<engine::audio::AudioClip>();
  const bool pictures = engine::Resources::HasLoader<engine::Sprite>();
  for (size_t i = 0; i < stage.Sounds.size(); ++i) {
    auto clip = engine::Resources::Load<engine::audio::AudioClip>(stage.Sounds[i]);
    if (!clip && sounds)
      return data.FileLabel + ": JumpscareStage.Sounds[" + std::to_string(i) +
             "]: no sound clip at \"" + stage.Sounds[i] + "\"";
    out.StageSounds.push_back(std::move(clip));
  }
  out.StageClip = ReadClip(stage.Clip, "JumpscareStage.Clip", nullptr, data, problem);
  if (!out.StageClip) return problem;
  for (const engine::AnimationEvent& event : out.StageClip->events()) {
    if (event.function != STAGE_EVENT) continue;
    const int* index = std::get_if<int>(&event.argument);
    if (!index || *index < 0 || *index >= static_cast<int>(out.StageSounds.size()))
      return data.FileLabel + ": JumpscareStage.Sounds: the clip \"" + stage.Clip +
             "\" plays sound " + (index ? std::to_string(*index) : std::string("(none)")) +
             ", but only " + std::to_string(out.StageSounds.size()) + " are listed";
  }

  bool batches = false;
  for (const auto* story : {&data.OpeningStory, &data.ClosingStory}) {
    const char* name = story == &data.OpeningStory ? "OpeningStory" : "ClosingStory";
    for (size_t p = 0; p < story->size(); ++p) {
      const StoryPage& page = (*story)[p];
      for (size_t i = 0; i < page.ImageBatch.size(); ++i) {
        batches = true;
        auto sprite = engine::Resources::Load<engine::Sprite>(page.ImageBatch[i]);
        if (pictures && (!sprite || sprite->isPlaceholder()))
          return data.FileLabel + ": " + name + "[" + std::to_string(p) + "].ImageBatch[" +
                 std::to_string(i) + "]: no picture at \"" + page.ImageBatch[i] + "\"";
      }
    }
  }
  if (!batches) return {};
  out.ImageFadeIn = ReadClip(STORY_IMAGE_FADE_IN, "ImageBatch", "FadeInFinished", data, problem);
  if (!out.ImageFadeIn) return problem;
  out.ImageFadeOut = ReadClip(STORY_IMAGE_FADE_OUT, "ImageBatch", nullptr, data, problem);
  if (!out.ImageFadeOut) return problem;
  out.BatchFadeOut = ReadClip(STORY_BATCH_FADE_OUT, "ImageBatch", "FadeOutFinished", data, problem);
  if (!out.BatchFadeOut) return problem;
  return {};
}

// --- Jumpscares -------------------------------------------------------------

/// How long the close-up takes to arrive: under a tenth of a second.
constexpr float SCARE_ARRIVAL = 0.06f;
/// The eyes of an `Eyes` close-up, and the width of a marionette's string,
/// in design pixels.
constexpr float SCARE_EYE_SIZE = 90;
constexpr float SCARE_STRING_WIDTH = 3;
constexpr float SCARE_STRING_LENGTH = 1400;

Vec3 Offset(float x, float y) {
  return {x, y, 0};
}

/// The curves of a full jumpscare's close-up, by the doll's motion. Every
/// motion comes in from nothing in `SCARE_ARRIVAL` and is whole by the
/// sting; jitter and jerks move the picture, never its brightness, so
/// nothing flashes.
void ScareCurves(engine::AnimationClip& clip, const JumpscareRecord& r) {
  using engine::KeyTangent;
  const float l = r.Length;
  const float s = r.StingAt;
  const float k = r.Strength;
  const float in = std::max(0.0f, s - SCARE_ARRIVAL);
  auto scalar = [](float t, float v, KeyTangent tangent = KeyTangent::Linear) {
    return AnimationKey::Scalar(t, v, tangent);
  };
  auto vec = [](float t, Vec3 v, KeyTangent tangent = KeyTangent::Linear) {
    return AnimationKey::Vector(t, v, tangent);
  };
  auto size = [&](float v) { return Vec3(v, v, 1); };
  // Invisible until it comes, then there at once.
  std::vector<AnimationKey> colour{AnimationKey::Colour(0, {1, 1, 1, 0}, KeyTangent::Stepped),
                                   AnimationKey::Colour(in, {1, 1, 1, 0}),
                                   AnimationKey::Colour(s, {1, 1, 1, 1})};

  switch (r.Motion) {
    case ScareMotion::Lunge: {
      clip.AddCurve(
          "Closeup", AnimatedProperty::Scale, 3,
          {vec(0, size(0.55f)), vec(in, size(0.55f)), vec(s + 0.03f, size(1 + 0.22f * k)),
           vec(s + 0.22f, size(1.02f)), vec(l, size(1 + 0.08f * k), KeyTangent::EaseInOut)});
      clip.AddCurve("Closeup", AnimatedProperty::AnchoredPosition, 2,
                    {vec(in, Offset(0, -70 * k)), vec(s + 0.03f, Offset(0, 24 * k)),
                     vec(s + 0.22f, Offset(0, 0))});
      // A shudder that dies away after the hit.
      std::vector<AnimationKey> shudder;
      for (int i = 0; i <= 10; ++i) {
        const float t = s + 0.04f * static_cast<float>(i);
        const float a = 2.2f * k * (1 - static_cast<float>(i) / 10.0f);
        shudder.push_back(scalar(t, i % 2 ? a : -a));
      }
      clip.AddCurve("Closeup", AnimatedProperty::Rotation, 1, shudder);
      break;
    }
    case ScareMotion::HeadJerk: {
      // The twins jerk one way and the other; a single head just one way.
      const float side = r.DollId % 2 ? -1.0f : 1.0f;
      clip.AddCurve(
          "Closeup", AnimatedProperty::Scale, 3,
          {vec(0, size(0.9f)), vec(in, size(0.9f)), vec(s, size(1.05f)), vec(s + 0.3f, size(1.05f)),
           vec(s + 0.34f, size(1.12f)), vec(l, size(1.1f), KeyTangent::EaseInOut)});
      clip.AddCurve("Closeup", AnimatedProperty::Rotation, 1,
                    {scalar(0, 0), scalar(s + 0.3f, 0), scalar(s + 0.34f, -15 * k * side),
                     scalar(s + 0.62f, -13 * k * side), scalar(s + 0.67f, 8 * k * side),
                     scalar(s + 0.95f, 5 * k * side), scalar(l, 0, KeyTangent::EaseInOut)});
      clip.AddCurve("Closeup", AnimatedProperty::AnchoredPosition, 2,
                    {vec(s + 0.3f, Offset(0, 0)), vec(s + 0.34f, Offset(-40 * k * side, 18 * k)),
                     vec(s + 0.62f, Offset(-36 * k * side, 14 * k)),
                     vec(s + 0.67f, Offset(22 * k * side, 0)), vec(l, Offset(0, 0))});
      break;
    }
    case ScareMotion::Jitter: {
      clip.AddCurve(
          "Closeup", AnimatedProperty::Scale, 3,
          {vec(0, size(0.85f)), vec(in, size(0.85f)), vec(s, size(1.08f)), vec(l, size(1.13f))});
      // Held jumps from place to place, thirty a second, calming at the end;
      // a fixed pattern, so a seeded run shows the same frames.
      constexpr float OFFSETS[][2] = {{14, -9},  {-17, 6}, {8, 15},   {-6, -16}, {18, 4},
                                      {-12, 12}, {3, -7},  {-15, -3}, {11, 9},   {-4, 17}};
      std::vector<AnimationKey> place{vec(0, Offset(0, 0), KeyTangent::Stepped)};
      std::vector<AnimationKey> turn{scalar(0, 0, KeyTangent::Stepped)};
      const int steps = 30;
      for (int i = 0; i < steps; ++i) {
        const float t = s + static_cast<float>(i) / 30.0f;
        const float fade = i < steps / 2 ? 1.0f : 0.5f;
        const float* o = OFFSETS[i % 10];
        place.push_back(vec(t, Offset(o[0] * k * fade, o[1] * k * fade), KeyTangent::Stepped));
        turn.push_back(scalar(t, (i % 3 - 1) * 2.4f * k * fade, KeyTangent::Stepped));
      }
      place.push_back(vec(s + 1.0f, Offset(0, 0)));
      turn.push_back(scalar(s + 1.0f, 0));
      clip.AddCurve("Closeup", AnimatedProperty::AnchoredPosition, 2, place);
      clip.AddCurve("Closeup", AnimatedProperty::Rotation, 1, turn);
      break;
    }
    case ScareMotion::Eyes: {
      clip.AddCurve("Closeup", AnimatedProperty::Scale, 3,
                    {vec(0, size(0.8f)), vec(in, size(0.8f)), vec(s, size(1.0f)),
                     vec(l, size(1 + 0.07f * k), KeyTangent::EaseInOut)});
      // The face sinks into the dark once, over a sixth of a second, and the
      // eyes stay lit.
      colour.push_back(AnimationKey::Colour(s + 0.3f, {1, 1, 1, 1}));
      colour.push_back(AnimationKey::Colour(s + 0.47f, {0.32f, 0.3f, 0.3f, 1}));
      for (size_t i = 0; i < r.Eyes.size(); ++i) {
        const std::string eye = "Closeup/Eye" + std::to_string(i);
        clip.AddCurve(eye, AnimatedProperty::Alpha, 1,
                      {scalar(0, 0), scalar(s + 0.3f, 0), scalar(s + 0.47f, 1)});
        clip.AddCurve(eye, AnimatedProperty::Scale, 3,
                      {vec(0, size(0.5f)), vec(s + 0.3f, size(0.5f)), vec(s + 0.5f, size(1.4f * k)),
                       vec(l, size(1.1f * k), KeyTangent::EaseInOut)});
      }
      break;
    }
    case ScareMotion::Strings: {
      clip.AddCurve(
          "Closeup", AnimatedProperty::Scale, 3,
          {vec(0, size(0.9f)), vec(in, size(0.9f)), vec(s, size(1.04f)), vec(l, size(1.08f))});
      // Yanked up as the strings go taut, dropped, and tugged again.
      clip.AddCurve("Closeup", AnimatedProperty::AnchoredPosition, 2,
                    {vec(in, Offset(0, -90 * k)), vec(s + 0.02f, Offset(0, 40 * k)),
                     vec(s + 0.12f, Offset(0, -12 * k)), vec(s + 0.2f, Offset(0, 26 * k)),
                     vec(s + 0.3f, Offset(0, 0)), vec(s + 0.7f, Offset(0, 0)),
                     vec(s + 0.74f, Offset(0, 32 * k)), vec(s + 0.86f, Offset(0, 0))});
      clip.AddCurve("Closeup", AnimatedProperty::Rotation, 1,
                    {scalar(s, 0), scalar(s + 0.08f, 3 * k), scalar(s + 0.2f, -2 * k),
                     scalar(s + 0.3f, 0), scalar(s + 0.74f, -3 * k), scalar(s + 0.9f, 0)});
      for (size_t i = 0; i < r.Strings.size(); ++i)
        clip.AddCurve("Closeup/String" + std::to_string(i), AnimatedProperty::Alpha, 1,
                      {scalar(0, 0), scalar(std::max(0.0f, s - 0.04f), 0), scalar(s, 0.85f)});
      break;
    }
  }
  clip.AddCurve("Closeup", AnimatedProperty::Color, 4, colour);
}

/// The close-up arrives with the sting, in under a tenth of a second, and
/// moves as its doll does (see `ScareMotion`), then holds on its last frame;
/// reduced, it stays smaller, dimmer and still, whatever the doll. The
/// backdrop darkens first and ends opaque either way: the close-up's own
/// dark frame melts into it, where a see-through backdrop would show the
/// shrunken picture's edges as a box. The only flash is one pale flicker of
/// lamplight with the sting.
std::shared_ptr<engine::AnimationClip> JumpscareClip(const std::string& name,
                                                     const JumpscareRecord& record, bool reduced) {
  auto clip = std::make_shared<engine::AnimationClip>(name, record.Length);
  const float l = record.Length;
  const float s = record.StingAt;
  clip->AddCurve("Backdrop", AnimatedProperty::Alpha, 1,
                 {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(std::max(0.05f, s), 1)});
  if (reduced) {
    clip->AddCurve("Closeup", AnimatedProperty::Scale, 3,
                   {AnimationKey::Vector(0, {0.5f, 0.5f, 1}),
                    AnimationKey::Vector(l, {0.62f, 0.62f, 1}, engine::KeyTangent::EaseInOut)});
    clip->AddCurve("Closeup", AnimatedProperty::Color, 4,
                   {AnimationKey::Colour(0, {0.45f, 0.42f, 0.42f, 0}),
                    AnimationKey::Colour(std::max(0.05f, s), {0.5f, 0.46f, 0.46f, 1})});
    clip->AddEvent(s, "PlaySfx", record.DollId);
    clip->AddEvent(l, "JumpscareAnimFinished");
    return clip;
  }
  ScareCurves(*clip, record);
  clip->AddCurve("Flash", AnimatedProperty::Active, 1,
                 {AnimationKey::Scalar(0, 0), AnimationKey::Scalar(s, 1)});
  clip->AddCurve("Flash", AnimatedProperty::Alpha, 1,
                 {AnimationKey::Scalar(s, 0.35f), AnimationKey::Scalar(s + 0.15f, 0)});
  clip->AddEvent(s, "PlaySfx", record.DollId);
  clip->AddEvent(l, "JumpscareAnimFinished");
  return clip;
}

/// The gameplay screen's moment before the jumpscare: the camera shakes and,
/// for some dolls, the room turns over; reduced, a short still pause.
std::shared_ptr<engine::AnimationClip> PreJumpscareClip(const std::string& name, int dollId,
                                                        bool reduced) {
  const float length = reduced ? 0.4f : 1.0f;
  auto clip = std::make_shared<engine::AnimationClip>(name, length);
  if (!reduced) {
    clip->AddEvent(0.0f, "BeginCameraShake");
    // The id indexes a table of seven, so it has to lie between 0 and 6. Doll 1 gets the turn at
    // 0.55 seconds, while doll 0 only shakes.
    if (FLIPS_ROOM[dollId]) clip->AddEvent(0.55f, "RotateCamera");
  }
  // Placed at the very end in both forms, after 0.4 seconds when reduced and after 1 second
  // otherwise, so the shake and the turn come before it.
  clip->AddEvent(length, "PreJumpscareAnimFinished");
  return clip;
}

JumpscareManager* BuildJumpscares(const NarrativeScene& s, const NarrativeData& data,
                                  const NarrativeContent& content) {
  GameObject* canvas = Kit::OverlayCanvas("JumpscareCanvas", s.Root->transform(), JUMPSCARE_ORDER);
  auto* stage = canvas->AddComponent<JumpscareObject>();
  // The stage's own clip, on the stage, so its events reach the stage.
  auto* stageAnimator = canvas->AddComponent<engine::Animator>(
      engine::AnimatorController::FromClips("JumpscareStage", {content.StageClip}));
  stageAnimator->SetEnabled(false);
  stage->Animator = stageAnimator;
  stage->StageAnimClip = content.StageClip->name();
  stage->SfxClips = content.StageSounds;
  auto* manager = s.Managers->AddComponent<JumpscareManager>();
  GameObject* channel = GameObject::Create("JumpscareSfx", s.Managers->transform());
  auto* source = channel->AddComponent<engine::audio::AudioSource>();
  source->SetPlayOnAwake(false);
  manager->AudioSource = source;
  manager->GameDataManager = s.Data;
  manager->GameStatusManager = s.Status;
  manager->JumpscareObject = stage;
  manager->MainCamera = s.Zoom;
  manager->GameplayUI = s.GameplayUI;
  manager->DollPartButtons = s.PartButtons;
  stage->JumpscareManager = manager;
  stage->GameStatusManager = s.Status;
  stage->DeactivatedColor = {1, 1, 1, 0};

  // The interface rests in a still state; the controller would otherwise
  // open on its first pre-jumpscare.
  std::vector<std::shared_ptr<const engine::AnimationClip>> preClips{
      std::make_shared<engine::AnimationClip>("Idle", 0.1f, true)};
  for (int id = 0; id < NarrativeData::DOLL_COUNT; ++id) {
    const DollRecord* doll = s.DollsData ? s.DollsData->Find(id) : nullptr;
    const JumpscareRecord* record = data.FindJumpscare(id);
    const std::string key = doll ? doll->Key : std::to_string(id);
    GameObject* go = Stretched("Jumpscare" + key, canvas->transform());
    Solid(Stretched("Backdrop", go->transform()), NIGHT);
    GameObject* closeup = Stretched("Closeup", go->transform());
    auto* picture = closeup->AddComponent<engine::Image>();
    picture->SetRaycastTarget(false);
    picture->SetPreserveAspect(true);
    auto sprite = engine::Resources::Load<engine::Sprite>(record->Closeup);
    if (!Art(record->Closeup.substr(std::string("Sprite/").size())) && doll) {
      // Until the close-up is painted the whole doll looms instead.
      sprite = engine::Resources::Load<engine::Sprite>(doll->DollSprite);
    }
    picture->SetSprite(sprite);
    // Scales with the close-up, so the picture never shows its edges.
    if (auto vignette = Art("game/JumpscareVignette")) {
      auto* edge = Stretched("Vignette", closeup->transform())->AddComponent<engine::Image>();
      edge->SetSprite(vignette);
      edge->SetRaycastTarget(false);
    }
    // The pieces the doll's own motion moves, on the close-up so they move
    // with it: eyes that light up, strings that go taut.
    if (auto glint = Art("idle/EyeGlint"))
      for (size_t i = 0; i < record->Eyes.size(); ++i) {
        const Vec2 at = record->Eyes[i];
        GameObject* eye = Rect("Eye" + std::to_string(i), closeup->transform(), {0.5f, 0.5f},
                               {at.x - 960.0f, 540.0f - at.y}, {SCARE_EYE_SIZE, SCARE_EYE_SIZE});
        auto* image = eye->AddComponent<engine::Image>();
        image->SetSprite(glint);
        image->SetRaycastTarget(false);
        image->SetColor(engine::Color::White().WithAlpha(0));
      }
    for (size_t i = 0; i < record->Strings.size(); ++i) {
      const Vec2 at = record->Strings[i];
      GameObject* string = Rect("String" + std::to_string(i), closeup->transform(), {0.5f, 0.5f},
                                {at.x - 960.0f, 540.0f - at.y},
                                {SCARE_STRING_WIDTH, SCARE_STRING_LENGTH}, {0.5f, 0});
      Solid(string, DIM_BONE.WithAlpha(0));
    }
    // One pale flicker of lamplight with the sting: a single flash, and never
    // a red screen.
    GameObject* flash = Stretched("Flash", go->transform());
    engine::Image* flashImage = Solid(flash, BONE);
    flash->SetActive(false);
    stage->JumpscareImages.emplace_back(flashImage);

    const std::string clipName = "Jumpscare" + key;
    const std::string reducedName = clipName + "Reduced";
    auto controller = engine::AnimatorController::FromClips(
        clipName,
        {JumpscareClip(clipName, *record, false), JumpscareClip(reducedName, *record, true)});
    auto* animator = go->AddComponent<engine::Animator>(controller);
    animator->SetEnabled(false);
    auto* doll3 = go->AddComponent<JumpscareDolls>();
    doll3->JumpscareObject = stage;
    doll3->Animator = animator;
    doll3->JumpscareAnimClip = clipName;
    doll3->ReducedAnimClip = reducedName;
    doll3->CameraZoom = s.Zoom;
    doll3->GameplayUI = s.GameplayUI;
    doll3->GameData = s.Data;
    doll3->DelayAfterFinish = record->DelayAfterFinish;
    go->transform()->SetLocalScale({0, 0, 0});
    stage->JumpscareAnims.push_back({id});
    stage->JumpscareDolls.emplace_back(doll3);

    const std::string pre = "PreJumpscare" + key;
    preClips.push_back(PreJumpscareClip(pre, id, false));
    preClips.push_back(PreJumpscareClip(pre + "Reduced", id, true));
    manager->PreJumpscareAnims.push_back(pre);
    manager->ReducedPreJumpscareAnims.push_back(pre + "Reduced");
  }
  if (GameplayUI* ui = s.GameplayUI) {
    preClips.push_back(
        std::make_shared<engine::AnimationClip>(ui->PreJumpscareAnimSilentDollPart2, 0.05f));
    auto controller = engine::AnimatorController::FromClips("PreJumpscare", preClips);
    auto* animator = ui->gameObject()->GetComponent<engine::Animator>();
    if (!animator)
      animator = ui->gameObject()->AddComponent<engine::Animator>(controller);
    else
      animator->SetController(controller);
    ui->Animator = animator;
    ui->PreJumpscareAnims = manager->PreJumpscareAnims;
    ui->JumpscareManager = manager;
  }
  if (s.Game) s.Game->JumpscareObjects = canvas;
  return manager;
}

// --- Game over --------------------------------------------------------------

engine::Button* ArtButton(const std::string& name, Transform* parent, Vec2 position,
                          const std::string& art, std::string_view phrase,
                          std::function<void()> onClick) {
  // The art keeps its icon in the left 120 pixels; the caption sits beside
  // it and clear of the stitched rim on the right, where a long caption
  // ("MAIN MENU") would otherwise run over the thread.
  constexpr float ICON = 110, RIM = 30;
  engine::Button* button = ClothButton(name, parent, {0.5f, 0}, position, {400, 120}, art, phrase,
                                       ICON, false, std::move(onClick));
  if (Art(art)) CaptionBetween(button, ICON, RIM);
  return button;
}

// Builds the popup with its countdown and three buttons and returns it with the buttons disabled.
// The clicks go to GameStatusManager and not to the popup, so the game flow decides what a choice
// does.
PopupGameOver* BuildGameOver(const NarrativeScene& s, const NarrativeData& data) {
  auto* popup =
      PopupFrame<PopupGameOver>("PopupGameOver", s.PopupCanvas, {900, 600}, "game/GameOverPanel");
  Transform* panel = popup->Content->transform();
  GameObject* title = Rect("Title", panel, {0.5f, 1}, {0, -50}, {780, 90}, {0.5f, 1});
  popup->TitleText = Label(title, "GameOver/Title", TITLE_SIZE, BONE);
  GameObject* info = Rect("Info", panel, {0.5f, 1}, {0, -150}, {780, 60}, {0.5f, 1});
  popup->InfoText = VerbatimLabel(info, "", HEADING_SIZE - 4, BRASS);
  GameObject* timerGo = Rect("CountdownTimer", panel, {0.5f, 0.5f}, {0, -10}, {300, 150});
  auto* timer = timerGo->AddComponent<CountdownTimer>();
  timer->Text = VerbatimLabel(timerGo, "", 120, BONE);
  timerGo->SetActive(false);
  // The popup's own object never hides, so the seconds go on while the
  // label is away.
  timer->SetMainRoutine(popup);
  popup->CountdownTimer = timer;
  popup->CountdownTime = data.CountdownTime;
  popup->GameStatus = s.Status;

  GameStatusManager* status = s.Status;
  // Retry and main menu come without the countdown: they stand in the middle
  // of the room it leaves, not at the foot of an empty panel.
  constexpr float CHOICE_Y = 150;
  popup->ReviveButton =
      ArtButton("ReviveButton", panel, {0, 60}, "game/ReviveButton", "GameOver/Revive",
                On(status, [](GameStatusManager& g) { g.ReviveButtonClicked(); }));
  // With the pivot on the lower edge, the position gives the height of the button's foot above the
  // panel's: 60 for revive, 150 for the other two.
  popup->ReviveButton->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});
  popup->RetryButton =
      ArtButton("RetryButton", panel, {-210, CHOICE_Y}, "game/RetryButton", "GameOver/Retry",
                On(status, [](GameStatusManager& g) { g.RetryButtonClicked(); }));
  popup->RetryButton->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});
  popup->MainMenuButton = ArtButton(
      "MainMenuButton", panel, {210, CHOICE_Y}, "game/MainMenuButton", "GameOver/MainMenu",
      On(status, [](GameStatusManager& g) { g.MainMenuButtonClicked(); }));
  popup->MainMenuButton->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0});
  // The neighbours are given in the order up, down, left, right. Retry and main menu lead to one
  // another and nowhere else; revive has no neighbours, since it belongs to the countdown and the
  // other two come without it.
  popup->RetryButton->SetNavigation(engine::Navigation::ExplicitNavigation(
      nullptr, nullptr, nullptr, popup->MainMenuButton.get()));
  popup->MainMenuButton->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, popup->RetryButton.get(), nullptr));
  popup->ReviveButton->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, nullptr));
  popup->ButtonList = {popup->ReviveButton, popup->RetryButton, popup->MainMenuButton};
  popup->DisableButtons();
  return popup;
}

// --- Stories ----------------------------------------------------------------

/// A page's picture sequence over its picture: each fades in over the one
/// before, and the whole fades out when the page is left.
StoryImageBatch* BuildImageBatch(PopupStory* story, Transform* picture,
                                 const std::vector<std::string>& pictures,
                                 const NarrativeContent& content) {
  GameObject* go = Stretched("ImageBatch", picture);
  auto* group = go->AddComponent<engine::CanvasGroup>();
  auto* batch = go->AddComponent<StoryImageBatch>();
  auto* animator = go->AddComponent<engine::Animator>(
      engine::AnimatorController::FromClips("StoryImageBatch", {content.BatchFadeOut}));
  animator->SetEnabled(false);
  batch->PopupStory = story;
  batch->NextButton = story->NextButton;
  batch->Animator = animator;
  batch->FadeOutAnimClip = content.BatchFadeOut->name();
  batch->CanvasGroup = group;
  for (size_t i = 0; i < pictures.size(); ++i) {
    GameObject* imageGo = Stretched("StoryImage" + std::to_string(i), go->transform());
    auto* image = imageGo->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetSprite(engine::Resources::Load<engine::Sprite>(pictures[i]));
    image->SetColor(Color{1, 1, 1, 0});
    auto* imageAnimator =
        imageGo->AddComponent<engine::Animator>(engine::AnimatorController::FromClips(
            "StoryImage", {content.ImageFadeIn, content.ImageFadeOut}));
    imageAnimator->SetEnabled(false);
    auto* storyImage = imageGo->AddComponent<StoryImage>();
    storyImage->StoryImageBatch = batch;
    storyImage->Animator = imageAnimator;
    storyImage->FadeInAnimClip = content.ImageFadeIn->name();
    storyImage->FadeOutAnimClip = content.ImageFadeOut->name();
    imageGo->SetActive(false);
    batch->StoryImages.emplace_back(storyImage);
  }
  return batch;
}

PopupStory* BuildPagedStory(const NarrativeScene& s, Transform* canvas, const std::string& name,
                            const std::vector<StoryPage>& pages, StoryType type,
                            const NarrativeContent& played) {
  GameObject* root = Stretched(name, canvas);
  auto* story = root->AddComponent<PopupStory>();
  story->MyStoryType = type;
  story->GameStatus = s.Status;
  GameObject* background = Stretched("Background", root->transform());
  Solid(background, NIGHT)->SetRaycastTarget(true);
  background->SetActive(false);
  story->Background = background;
  GameObject* content = Stretched("Content", root->transform());
  auto* group = content->AddComponent<engine::CanvasGroup>();
  content->SetActive(false);
  story->Content = content;

  // The pictures side by side; a page moves the strip to its own. They
  // slide behind a window of one picture in the middle of the screen, so a
  // screen wider than the pictures shows dark sides, not the next page.
  GameObject* window =
      Rect("Window", content->transform(), {0.5f, 0.5f}, {0, 0}, {DESIGN_WIDTH, DESIGN_HEIGHT});
  window->AddComponent<engine::RectMask2D>();
  GameObject* strip =
      Rect("Strip", window->transform(), {0, 0.5f}, {0, 0},
           {DESIGN_WIDTH * static_cast<float>(pages.size()), DESIGN_HEIGHT}, {0, 0.5f});
  for (size_t i = 0; i < pages.size(); ++i) {
    GameObject* picture =
        Rect("Picture" + std::to_string(i), strip->transform(), {0, 0.5f},
             {DESIGN_WIDTH * static_cast<float>(i), 0}, {DESIGN_WIDTH, DESIGN_HEIGHT}, {0, 0.5f});
    auto* image = picture->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    if (auto sprite = engine::Resources::Load<engine::Sprite>(pages[i].Picture))
      image->SetSprite(sprite);
    if (s.Idle)
      if (const IdleMotionData::RainPage* rain = s.Idle->FindRainPage(pages[i].Picture))
        IdleScenery::AddRain(picture->transform(), *s.Idle, *rain);
    story->StoryData.push_back(
        {Vec3{-DESIGN_WIDTH * static_cast<float>(i), 0, 0}, Phrase::Get(pages[i].Text)});
  }
  // The lower fifth of every picture is kept quiet for the text.
  GameObject* band =
      Rect("TextBand", content->transform(), {0.5f, 0}, {0, 0}, {DESIGN_WIDTH, 250}, {0.5f, 0});
  Solid(band, NIGHT.WithAlpha(0.78f));
  GameObject* textGo = Rect("StoryText", band->transform(), {0.5f, 0.5f}, {0, 0}, {1180, 220});
  auto* textGroup = textGo->AddComponent<engine::CanvasGroup>();
  engine::Text* text = Body(textGo, "", BODY_SIZE + 2, BONE);
  auto* typing = textGo->AddComponent<TypingText>();
  typing->Text = text;
  typing->SecondPerLetter = 0.025f;

  auto* storyText = root->AddComponent<StoryText>();
  storyText->StoryTextCanvas = textGroup;
  storyText->Text = text;
  storyText->Typing = typing;
  auto* slide = root->AddComponent<StoryImageSlide>();
  slide->StoryImage = strip->rectTransform();
  slide->PopupStory = story;
  auto* appear = root->AddComponent<StoryContent>();
  appear->StoryCanvasGroup = group;
  appear->PopupStory = story;
  story->StoryText = storyText;
  story->StoryImageSlide = slide;
  story->StoryContent = appear;

  // The paging buttons keep clear of the outer twentieth of the screen,
  // which a television may crop.
  story->PrevButton =
      ClothButton("PrevButton", band->transform(), {0, 0.5f}, {235, 0}, {220, 100}, "",
                  "Story/Prev", 0, false, On(story, [](PopupStory& p) { p.PrevButtonClicked(); }));
  story->NextButton =
      ClothButton("NextButton", band->transform(), {1, 0.5f}, {-235, 0}, {220, 100}, "",
                  "Story/Next", 0, true, On(story, [](PopupStory& p) { p.NextButtonClicked(); }));
  story->PrevButton->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, nullptr, story->NextButton.get()));
  story->NextButton->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, nullptr, story->PrevButton.get(), nullptr));
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].ImageBatch.empty()) continue;
    Transform* picture = strip->transform()->Find("Picture" + std::to_string(i));
    story->StoryData[i].ImageBatch = static_cast<int>(story->StoryImageBatches.size());
    story->StoryImageBatches.emplace_back(
        BuildImageBatch(story, picture, pages[i].ImageBatch, played));
  }
  return story;
}

PopupBridgingStory* BuildBridgingPopup(const NarrativeScene& s) {
  auto* popup = PopupFrame<PopupBridgingStory>("PopupBridgingStory", s.PopupCanvas, {1600, 900},
                                               "ui/PopupPanel");
  Transform* panel = popup->Content->transform();
  GameObject* pictureGo = Rect("Picture", panel, {0, 0.5f}, {60, 20}, {800, 450}, {0, 0.5f});
  popup->Picture = pictureGo->AddComponent<engine::Image>();
  popup->Picture->SetRaycastTarget(false);
  popup->Picture->SetPreserveAspect(true);
  GameObject* title = Rect("Title", panel, {0.5f, 1}, {0, -40}, {1400, 80}, {0.5f, 1});
  Label(title, "Story/BridgingTitle", HEADING_SIZE, BRASS);
  // The picture takes the panel from 60 to 860, and the text, hung from the right edge, starts at
  // 1600 - 60 - 640 = 900. That leaves a gap of 40; widening either one uses it up.
  GameObject* bodyGo = Rect("Body", panel, {1, 0.5f}, {-60, 20}, {640, 600}, {1, 0.5f});
  engine::Text* body = Body(bodyGo, "", BODY_SIZE - 4, BONE);
  body->SetAlignment(engine::TextAnchor::MiddleLeft);
  auto* typing = bodyGo->AddComponent<TypingText>();
  typing->Text = body;
  typing->SecondPerLetter = 0.02f;
  popup->BodyText = body;
  popup->Typing = typing;
  engine::Button* next =
      ClothButton("ContinueButton", panel, {0.5f, 0}, {0, 90}, {360, 100}, "", "Story/Continue", 0,
                  true, On(popup, [](PopupBridgingStory& p) { p.ContinueClicked(); }));
  // The popup has a single button, which serves both as the way on and as the close button.
  popup->CloseButton = next;
  popup->ButtonList = {Ref<engine::Button>(next)};
  return popup;
}

struct BuiltStories {
  GameStoryManager* Manager = nullptr;
  PopupStory* Opening = nullptr;
};

BuiltStories BuildStories(const NarrativeScene& s, const NarrativeData& data,
                          const NarrativeContent& content) {
  GameObject* canvas = Kit::OverlayCanvas("StoryCanvas", s.Root->transform(), STORY_ORDER);
  auto* manager = s.Managers->AddComponent<GameStoryManager>();
  manager->GameData = s.Data;
  manager->GameDolls = s.Dolls;
  manager->GameStatus = s.Status;
  manager->PauseButton = s.Pause;
  for (const BridgingStoryRecord& record : data.BridgingStories) {
    BridgingStory story;
    for (const std::string& key : record.Paragraphs)
      story.BridgingStoryTexts.push_back(Phrase::Get(key));
    manager->BridgingStories.push_back(std::move(story));
  }
  for (int id = 0; id < NarrativeData::DOLL_COUNT; ++id)
    manager->BridgingPictures.push_back("Sprite/stories/Doll" + std::to_string(id));

  PopupStory* opening = BuildPagedStory(s, canvas->transform(), "PopupOpeningStory",
                                        data.OpeningStory, StoryType::Opening, content);
  opening->GameStoryManager = manager;
  PopupStory* closing = BuildPagedStory(s, canvas->transform(), "PopupClosingStory",
                                        data.ClosingStory, StoryType::Closing, content);
  closing->GameStoryManager = manager;
  manager->PopupClosingStory = closing;
  // A first run's backdrop is up before the first frame, so the menu never
  // flashes before the opening story.
  if (DataSelf* self = DataSelf::GetInstance();
      self && (!self->User || self->User->FirstTimePlaying))
    opening->ShowBackground();

  PopupBridgingStory* bridging = BuildBridgingPopup(s);
  manager->PopupBridgingStory = bridging;

  if (GameObject* go = engine::Resources::Instantiate("Popup/PopupInfo", s.PopupCanvas)) {
    go->SetName("PopupPreClosingStory");
    if (auto* popup = go->GetComponent<PopupInfo>()) {
      popup->SetDefault()->SetTitleText(data.PreClosingStory + "/Title");
      popup->SetInfoText(data.PreClosingStory);
      popup->SetButtonText("Story/Continue");
      popup->SetButtonListener(On(manager, [](GameStoryManager& m) { m.ShowClosingStory(); }));
      manager->PopupPreClosingStory = popup;
      if (popup->CloseButton)
        s.Status->PreClosingStoryCloseButton = popup->CloseButton->gameObject();
    }
  }

  s.Status->PopupOpeningStory = opening;
  s.Status->PopupBridgingStoryContent = bridging->Content;
  s.Status->GameStoryManager = manager;
  s.Data->GameStoryManager = manager;
  s.Dolls->GameStory = manager;
  if (s.Game) s.Game->GameStoryManager = manager;
  return {manager, opening};
}

// --- Gallery ----------------------------------------------------------------

// The wood of the doll popup's frame, each side, as its nine slices keep it.
constexpr float GALLERY_FRAME_BORDER = 80;

PopupGalleryDoll* BuildGalleryPopup(const NarrativeScene& s) {
  auto* popup =
      PopupFrame<PopupGalleryDoll>("PopupGalleryDoll", s.PopupCanvas, {1500, 880}, "ui/PopupPanel");
  Transform* panel = popup->Content->transform();
  // Wide enough that the widest doll at the mat's full height fits its width.
  GameObject* frame = Rect("Frame", panel, {0, 0.5f}, {40, 0}, {860, 820}, {0, 0.5f});
  Picture(frame, "screens/GalleryFrame", CLOTH, true);
  // The picture is fitted to the cloth mat inside the wood, so a tall doll's
  // feet stay on the mat rather than over the frame.
  GameObject* mat = Stretched("Mat", frame->transform());
  mat->rectTransform()->SetSizeDelta({-2 * GALLERY_FRAME_BORDER, -2 * GALLERY_FRAME_BORDER});
  popup->CanvasRect = mat->rectTransform();
  GameObject* icon = Rect("DollIcon", mat->transform(), {0.5f, 0.5f}, {0, 0}, {700, 660});
  popup->DollIcon = icon->AddComponent<engine::Image>();
  popup->DollIcon->SetRaycastTarget(false);
  popup->DollIcon->SetPreserveAspect(true);
  GameObject* name = Rect("DollName", panel, {1, 1}, {-50, -70}, {510, 90}, {1, 1});
  popup->DollNameText = VerbatimLabel(name, "", TITLE_SIZE - 12, BRASS);
  GameObject* info = Rect("DollInfo", panel, {1, 0.5f}, {-50, 10}, {510, 560}, {1, 0.5f});
  popup->DollInfoText = Body(info, "", BODY_SIZE - 4, BONE);
  popup->DollInfoText->SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::Button* close =
      ClothButton("CloseButton", panel, {1, 0}, {-305, 70}, {320, 100}, "", "Menu/Back", 0, false,
                  On(popup, [](PopupGalleryDoll& p) { p.Close(); }));
  popup->CloseButton = close;
  popup->ButtonList = {Ref<engine::Button>(close)};
  return popup;
}

/// The remote walks the shelves as they stand, four over three, from the
/// back button down to the two buttons at the foot. An empty shelf is passed
/// over: the walk goes on in the same direction from it.
void LinkGalleryRemote(Transform* gallery, const std::vector<engine::Button*>& dolls,
                       engine::Button* achievements, engine::Button* leaderboard) {
  // The tables below describe exactly seven places. With another number of dolls nothing is linked
  // here.
  if (dolls.size() != 7) return;
  using engine::Navigation;
  // The back button is found by its name among the gallery's children. If it is missing, the links
  // that would lead to it are simply empty.
  Transform* backTransform = gallery->Find("BackButton");
  engine::Button* back = backTransform ? backTransform->GetComponent<engine::Button>() : nullptr;
  // Turns a shelf number into its button; a number outside 0 to 6 gives null, which means no
  // neighbour that way.
  const auto at = [&](int i) -> engine::Selectable* {
    return i >= 0 && i < 7 ? dolls[static_cast<size_t>(i)] : nullptr;
  };
  // The shelf below (or above) each one, by where it stands.
  const int below[4] = {4, 4, 5, 6};
  const int above[3] = {1, 2, 3};
  // The upper row, dolls 0 to 3. Up leads to the back button, and so does left from doll 0; doll 3
  // has nothing to its right. Doll 2, for example, goes down to 5, left to 1 and right to 3.
  for (int i = 0; i < 4; ++i)
    dolls[static_cast<size_t>(i)]->SetNavigation(Navigation::ExplicitNavigation(
        back, at(below[i]), i == 0 ? back : at(i - 1), i == 3 ? nullptr : at(i + 1)));
  // The lower row, dolls 4 to 6. Doll 5 goes up to 2, down to the achievements, left to 4 and
  // right to 6; from doll 6 the way down is the leaderboard, which stands on that side.
  for (int j = 4; j < 7; ++j)
    dolls[static_cast<size_t>(j)]->SetNavigation(
        Navigation::ExplicitNavigation(at(above[j - 4]), j == 6 ? leaderboard : achievements,
                                       j == 4 ? nullptr : at(j - 1), j == 6 ? nullptr : at(j + 1)));
  // Down and right both enter the shelves at doll 0, whose up and left links lead back here.
  if (back) back->SetNavigation(Navigation::ExplicitNavigation(nullptr, at(0), nullptr, at(0)));
  // The two buttons at the foot lead to each other sideways and up to the outer dolls of the lower
  // row, 4 and 6.
  achievements->SetNavigation(Navigation::ExplicitNavigation(at(4), nullptr, nullptr, leaderboard));
  leaderboard->SetNavigation(Navigation::ExplicitNavigation(at(6), nullptr, achievements, nullptr));
}

void BuildGallery(const NarrativeScene& s, const NarrativeData& data,
                  GameAchievementManager* achievements) {
  Transform* gallery = s.GalleryUI->transform();
  // The frame's own placeholder shelf and hint give way to the shelves.
  if (Transform* old = gallery->Find("Shelves")) old->gameObject()->SetActive(false);
  PopupGalleryDoll* popup = BuildGalleryPopup(s);
  GameObject* shelves = Rect("GalleryShelves", gallery, {0.5f, 0.5f}, {0, -10}, {1400, 800});
  auto* manager = s.GalleryUI->AddComponent<GalleryShelfsManager>();
  manager->GameDollsManager = s.Dolls;
  manager->PopupGalleryDoll = popup;
  constexpr float PLACE_W = 280, PLACE_H = 336;
  // The plate over the board's front (the board's middle is 18 px above
  // the place's foot, the doll's feet 50), its screws in from each end.
  constexpr Vec2 PLAQUE{310, 46};
  constexpr float PLAQUE_Y = 18 - 50, PLAQUE_SCREWS = 20;
  std::vector<engine::Button*> buttons;
  for (int id = 0; id < NarrativeData::DOLL_COUNT; ++id) {
    const DollRecord* doll = s.DollsData ? s.DollsData->Find(id) : nullptr;
    const GalleryRecord* record = data.FindGallery(id);
    const int row = id < 4 ? 0 : 1;
    const int inRow = row == 0 ? id : id - 4;
    const int count = row == 0 ? 4 : 3;
    const float x = (static_cast<float>(inRow) - (count - 1) / 2.0f) * (PLACE_W + 40);
    const float y = row == 0 ? 200 : -185;
    GameObject* place = Rect("Shelf" + std::to_string(id), shelves->transform(), {0.5f, 0.5f},
                             {x, y}, {PLACE_W, PLACE_H});
    engine::Image* niche = Picture(place, "screens/GalleryShelf", CLOTH);
    auto* shelf = place->AddComponent<GalleryShelf>();
    shelf->ShelfId = id;
    shelf->GalleryShelfsManager = manager;

    GameObject* figure =
        Rect("GalleryDoll", place->transform(), {0.5f, 0}, {0, 50}, {230, 280}, {0.5f, 0});
    auto* image = figure->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    auto sprite = doll ? engine::Resources::Load<engine::Sprite>(doll->DollSprite) : nullptr;
    image->SetSprite(sprite);
    auto* button = figure->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    // The remote's place shows on the niche round the doll, lit warm; the
    // doll itself keeps its own colours.
    if (auto lit = Art("screens/GalleryShelfSelected")) {
      button->SetTargetGraphic(niche);
      button->SetTransition(engine::Transition::SpriteSwap);
      engine::SpriteState states;
      states.selectedSprite = lit;
      button->SetSpriteState(states);
    }
    auto* galleryDoll = figure->AddComponent<GalleryDoll>();
    galleryDoll->DollIconSprite = sprite;
    galleryDoll->DollIconSizeMultiplier = record ? record->SizeMultiplier : 1.0f;
    galleryDoll->DollName = doll ? Phrase::Get(doll->DollName) : std::string();
    galleryDoll->DollInfo = record ? Phrase::Get(record->Info) : std::string();
    button->onClick.AddPersistentListener(
        On(galleryDoll, [](GalleryDoll& d) { d.GalleryDollClicked(); }));
    // The brass plate on the shelf's board carries the name; it belongs to
    // the doll, so an empty shelf shows none.
    GameObject* plaque = Rect("Plaque", figure->transform(), {0.5f, 0}, {0, PLAQUE_Y}, PLAQUE);
    Picture(plaque, "screens/GalleryPlaque", BRASS);
    GameObject* plaqueName = Stretched("Name", plaque->transform());
    plaqueName->rectTransform()->SetSizeDelta({-2 * PLAQUE_SCREWS, 0});
    // Engraved in the regular face: the longest name fits on one line.
    VerbatimLabel(plaqueName, galleryDoll->DollName, SMALL_SIZE, SOOT, false);
    shelf->GalleryDoll = galleryDoll;
    buttons.push_back(button);

    GameObject* locked = Stretched("Locked", place->transform());
    Picture(locked, "screens/GalleryLocked", SOOT);
    shelf->LockedPlace = locked;
    manager->GalleryShelves.emplace_back(shelf);
  }
  // The achievements and the leaderboard in the bottom corners, inside the
  // band a television may crop (5 % of each side, of a phone's wider screen
  // too) and clear of the name plates of the shelves above.
  Ref<GameAchievementManager> ach(achievements);
  constexpr Vec2 CORNER_BUTTON{340, 100};
  constexpr float CORNER_X = 130 + CORNER_BUTTON.x / 2, CORNER_Y = 70 + CORNER_BUTTON.y / 2;
  engine::Button* achievementButton =
      ClothButton("AchievementButton", gallery, {0, 0}, {CORNER_X, CORNER_Y}, CORNER_BUTTON, "",
                  "Gallery/Achievements", 0, false, [ach] {
                    if (ach) ach->ShowAchievement();
                  });
  engine::Button* leaderboardButton =
      ClothButton("LeaderboardButton", gallery, {1, 0}, {-CORNER_X, CORNER_Y}, CORNER_BUTTON, "",
                  "Gallery/Leaderboard", 0, false, [ach] {
                    if (ach) ach->ShowLeaderboard();
                  });
  LinkGalleryRemote(gallery, buttons, achievementButton, leaderboardButton);
}

// --- Achievements, options, captions ------------------------------------------

GameAchievementManager* BuildAchievements(const NarrativeScene& s, const NarrativeData& data) {
  auto* manager = s.Managers->AddComponent<GameAchievementManager>();
  manager->SetTargets(data.Achievements);
  manager->DollCount = s.Dolls ? static_cast<int32_t>(s.Dolls->GetDolls().size()) : 7;
  manager->HandDisplayTable();
  if (GameObject* go = engine::Resources::Instantiate("Popup/PopupInfo", s.PopupCanvas)) {
    go->SetName("PopupNoGooglePlay");
    if (auto* popup = go->GetComponent<PopupInfo>()) {
      popup->SetDefault()->SetPhraseKey("NotLoginPlayServices");
      manager->PopupNoGooglePlay = popup;
    }
  }
  s.Data->GameAchievementManager = manager;
  if (s.Game) s.Game->GameAchievementManager = manager;
  return manager;
}

/// A switch of the options screen: its picture follows the stored value. It
/// is named after its row ("CaptionsSwitch"), so a script or a log tells the
/// two switches apart.
engine::Button* OptionSwitch(Transform* panel, const std::string& name, std::string_view phrase,
                             float y, bool (*get)(), void (*set)(bool)) {
  GameObject* row = Rect(name, panel, {0.5f, 0.5f}, {0, y}, {1100, 110});
  GameObject* label = Rect("Name", row->transform(), {0, 0.5f}, {0, 0}, {700, 80}, {0, 0.5f});
  Label(label, phrase, HEADING_SIZE - 6, BONE)->SetAlignment(engine::TextAnchor::MiddleLeft);
  GameObject* go =
      Rect(name + "Switch", row->transform(), {1, 0.5f}, {-60, 0}, {160, 90}, {1, 0.5f});
  auto* image = go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  button->SetTransition(engine::Transition::SpriteSwap);
  Ref<engine::Button> ref(button);
  auto show = [ref, get] {
    engine::Button* b = ref.get();
    if (!b) return;
    const std::string look = get() ? "screens/OptionsToggleOn" : "screens/OptionsToggleOff";
    if (auto* img = b->GetComponent<engine::Image>()) {
      if (auto art = Art(look))
        img->SetSprite(art);
      else
        img->SetColor(get() ? BLOOD : CLOTH);
    }
    engine::SpriteState states;
    states.highlightedSprite = Art(look + "Selected");
    states.selectedSprite = states.highlightedSprite;
    states.pressedSprite = states.highlightedSprite;
    b->SetSpriteState(states);
  };
  show();
  button->onClick.AddPersistentListener([get, set, show] {
    set(!get());
    show();
  });
  return button;
}

void BuildOptions(const NarrativeScene& s) {
  // Without an options screen, or without a child called "Panel" in it, no switches are added.
  Transform* panel = s.OptionUI ? s.OptionUI->transform()->Find("Panel") : nullptr;
  if (!panel) return;
  // Room for two more rows above the volumes: the panel grows about its
  // centre and only the title moves, so the volume rows stay where players
  // (and scripts) find them.
  auto* rect = static_cast<engine::RectTransform*>(panel);
  rect->SetSizeDelta({1240, 960});
  // The title is found by name among the panel's direct children; the other children keep their
  // positions.
  for (int i = 0; i < panel->childCount(); ++i) {
    Transform* child = panel->GetChild(i);
    if (child->gameObject()->name() == "Title")
      static_cast<engine::RectTransform*>(child)->SetAnchoredPosition({0, 390});
  }
  engine::Button* reduce =
      OptionSwitch(panel, "ReduceJumpscares", "Options/ReduceJumpscares", 275,
                   &GameOptions::ReduceJumpscares, &GameOptions::SetReduceJumpscares);
  engine::Button* captions = OptionSwitch(panel, "Captions", "Options/Captions", 170,
                                          &GameOptions::Captions, &GameOptions::SetCaptions);
  // The remote walks from the switches down into the first slider.
  engine::Slider* first = nullptr;
  // Takes the first volume row that has its slider set, in the order the search returns them, and
  // passes over rows without one.
  for (VolSlider* slider : panel->gameObject()->GetComponentsInChildren<VolSlider>(true))
    if (slider->Slider && !first) first = slider->Slider.get();
  if (first) {
    // Works on a copy of the slider's navigation and changes only the way up, so its other links
    // stay as they were.
    engine::Navigation nav = first->navigation();
    nav.selectOnUp = captions;
    first->SetNavigation(nav);
  }
  reduce->SetNavigation(
      engine::Navigation::ExplicitNavigation(nullptr, captions, nullptr, nullptr));
  // With no slider found, first is null and the way down from the captions switch is empty.
  captions->SetNavigation(engine::Navigation::ExplicitNavigation(reduce, first, nullptr, nullptr));
}

SoundCaption* BuildCaptions(const NarrativeScene& s) {
  GameObject* canvas = Kit::OverlayCanvas("CaptionCanvas", s.Root->transform(), CAPTION_ORDER);
  auto* caption = canvas->AddComponent<SoundCaption>();
  GameObject* strip = Rect("Caption", canvas->transform(), {0.5f, 0}, {0, 280}, {900, 70});
  Solid(strip, NIGHT.WithAlpha(0.8f));
  GameObject* text = Stretched("Text", strip->transform());
  caption->Text = VerbatimLabel(text, "", SMALL_SIZE, BONE, false);
  caption->Strip = strip;
  caption->AngryBar = s.Anger;
  strip->SetActive(false);
  return caption;
}

}  // namespace

std::string BuildNarrative(const NarrativeScene& s) {
  auto data = NarrativeData::Load();
  if (!data) return data.Error;
  if (!s.Root || !s.Managers || !s.Status || !s.Data || !s.Dolls || !s.PopupCanvas)
    return "The narrative needs the scene's managers and popup canvas";
  NarrativeContent content;
  if (std::string problem = ReadContent(*data.Data, content); !problem.empty()) return problem;
  GameAchievementManager* achievements = BuildAchievements(s, *data.Data);
  JumpscareManager* jumpscares = BuildJumpscares(s, *data.Data, content);
  const BuiltStories built = BuildStories(s, *data.Data, content);
  GameStoryManager* stories = built.Manager;
  jumpscares->GetJumpscareObject()->GameStoryManager = stories;
  s.Status->JumpscareManager = jumpscares;
  s.Status->PopupGameOver = BuildGameOver(s, *data.Data);
  if (s.GalleryUI) BuildGallery(s, *data.Data, achievements);
  BuildOptions(s);
  SoundCaption* caption = BuildCaptions(s);
  stories->Caption = caption;
  built.Opening->Caption = caption;
  if (PopupStory* closing = stories->PopupClosingStory.get()) closing->Caption = caption;
  for (const Ref<JumpscareDolls>& doll : jumpscares->GetJumpscareObject()->JumpscareDolls)
    if (doll) doll->Caption = caption;
  return {};
}

}  // namespace Velmo
