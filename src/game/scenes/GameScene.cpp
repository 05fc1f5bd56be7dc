#include "game/scenes/GameScene.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/text/Localization.h"
#include "engine/ui/Slider.h"
#include "game/core/Enum.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/DifficultyData.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/difficulty/GamePointManager.h"
#include "game/gameplay/flow/Camera2D.h"
#include "game/gameplay/flow/CameraShake.h"
#include "game/gameplay/flow/CameraZoom.h"
#include "game/gameplay/flow/GameManager.h"
#include "game/gameplay/flow/GameScreen.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/flow/GameplayBackground.h"
#include "game/gameplay/flow/GameplayUI.h"
#include "game/gameplay/flow/PauseButton.h"
#include "game/gameplay/flow/SewEffect.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/motion/LerpFloat.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupSelection.h"
#include "game/ui/util/PrefabKit.h"
#include "game/ui/widgets/VolSlider.h"
#include "game/ui/widgets/VolText.h"

namespace Velmo {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using namespace SceneKit;

// Where things sit in the world (1 unit = 100 design pixels; the camera
// sees 19.2 by 10.8 units at the design size).
constexpr float TABLE_TOP = -1.6f;
constexpr float ZOOM_DURATION = 0.6f;

// Overlay canvases, back to front; the hub's popups draw above all of them.
constexpr int MENU_ORDER = 10;
constexpr int GAME_ORDER = 5;
constexpr int PART_BUTTON_ORDER = 6;
constexpr int EFFECT_ORDER = 40;
constexpr int GAME_POPUP_ORDER = 90;

template <class F>
std::function<void()> On(GameStatusManager* status, F f) {
  Ref<GameStatusManager> ref(status);
  return [ref, f] {
    if (GameStatusManager* s = ref.get()) f(*s);
  };
}

/// Everything the screens wire to.
struct Scene {
  GameObject* root = nullptr;
  GameManager* game = nullptr;
  GameStatusManager* status = nullptr;
  GameDataManager* data = nullptr;
  GameDollsManager* dolls = nullptr;
  GamePointManager* points = nullptr;
  GameDifficultyManager* difficulty = nullptr;
  AngryBar* anger = nullptr;
  engine::Camera* camera = nullptr;
  CameraZoom* zoom = nullptr;
  CameraShake* shake = nullptr;
  Camera2D* camera2D = nullptr;
  engine::EventSystem* events = nullptr;
  PauseButton* pause = nullptr;
  GameplayUI* gameplayUI = nullptr;
  Transform* popupCanvas = nullptr;
};

void BuildCamera(Scene& s) {
  GameObject* go = GameObject::Create("Main Camera", s.root->transform());
  go->SetTag("MainCamera");
  go->transform()->SetLocalPosition({0, 0, -10});
  s.camera = go->AddComponent<engine::Camera>();
  s.camera->SetBackgroundColor(SOOT);
  s.camera2D = go->AddComponent<Camera2D>();
  s.camera2D->CameraArray = {Ref<engine::Camera>(s.camera)};
  auto* mover = go->AddComponent<LerpTransform>();
  mover->Duration = ZOOM_DURATION;
  auto* sizer = go->AddComponent<LerpFloat>();
  sizer->Duration = ZOOM_DURATION;
  s.zoom = go->AddComponent<CameraZoom>();
  s.zoom->Camera2D = s.camera2D;
  s.zoom->LerpTransform = mover;
  s.zoom->LerpFloat = sizer;
  s.zoom->Camera = s.camera;
  s.zoom->CameraTransform = go->transform();
  sizer->CameraZoom = s.zoom;
  s.shake = go->AddComponent<CameraShake>();
}

void BuildRoom(Scene& s, GameplayBackground* background) {
  // The room behind the table shows only while a run is on screen.
  GameObject* room = WorldPicture("GameplayBackground", s.root->transform(),
                                  "game/GameplayBackground", {19.2f, 10.8f}, CLOTH, -20);
  room->SetActive(false);
  background->GameplayBackgroundImage = room;
  GameObject* table =
      WorldPicture("Table", room->transform(), "game/Table", {19.2f, 10.8f / 2 + TABLE_TOP + 0.9f},
                   engine::Color::FromRGBA8(0x3B, 0x28, 0x1E), -10);
  const float tableHeight = 10.8f / 2 + TABLE_TOP + 0.9f;
  table->transform()->SetLocalPosition({0, -5.4f + tableHeight / 2, 0});
}

GameObject* Overlay(const std::string& name, Scene& s, int order) {
  return PrefabKit::MakeOverlayCanvas(name, s.root->transform(), order);
}

GameObject* Heading(Transform* parent, std::string_view phrase, Vec2 position) {
  GameObject* go = Rect("Title", parent, {0.5f, 1}, position, {1200, 110}, {0.5f, 1});
  Label(go, phrase, TITLE_SIZE, BONE);
  return go;
}

void Column(const std::vector<engine::Button*>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::Selectable* up = i > 0 ? buttons[i - 1] : nullptr;
    engine::Selectable* down = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
    buttons[i]->SetNavigation(engine::Navigation::ExplicitNavigation(up, down, nullptr, nullptr));
  }
}

GameObject* BuildMainMenu(Scene& s, GameScreen* screen) {
  GameObject* canvas = Overlay("MainMenuUI", s, MENU_ORDER);
  Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "screens/MainMenuBackground", SOOT);
  GameObject* title = Rect("Title", t, {0.5f, 1}, {0, -110}, {1100, 300}, {0.5f, 1});
  if (Art("screens/Title"))
    Picture(title, "screens/Title", BONE)->SetPreserveAspect(true);
  else
    Label(title, "Menu/Title", 150, BONE);
  GameObject* tagline = Rect("Tagline", t, {0.5f, 1}, {0, -420}, {1100, 60}, {0.5f, 1});
  Label(tagline, "Menu/Tagline", SMALL_SIZE + 2, DIM_BONE, false);

  GameStatusManager* status = s.status;
  engine::Button* play =
      ClothButton("PlayButton", t, {0.5f, 0.5f}, {0, -80}, {460, 120}, "Menu/Play", true,
                  On(status, [](GameStatusManager& g) { g.PlayButtonClicked(); }));
  engine::Button* gallery =
      ClothButton("GalleryButton", t, {0.5f, 0.5f}, {0, -225}, {420, 104}, "Menu/Gallery", false,
                  On(status, [](GameStatusManager& g) { g.GalleryButtonClicked(); }));
  engine::Button* options =
      ClothButton("OptionButton", t, {0.5f, 0.5f}, {0, -355}, {420, 104}, "Menu/Options", false,
                  On(status, [](GameStatusManager& g) { g.OptionButtonClicked(); }));
  play->gameObject()->AddComponent<EventSystemDefaultSelector>();
  // The sign-in button's place; until the login lands it tells the player
  // what the platform's game services allow.
  Ref<GameScreen> screenRef(screen);
  engine::Button* signIn = ClothButton("LoginButton", t, {1, 1}, {-120, -70}, {300, 90},
                                       "Menu/SignIn", false, [screenRef] {
                                         if (GameScreen* g = screenRef.get())
                                           g->ShowGoogleLeaderboard();
                                       });
  signIn->GetComponent<engine::RectTransform>()->SetPivot({1, 1});
  Column({play, gallery, options});
  engine::Navigation nav = play->navigation();
  nav.selectOnUp = signIn;
  play->SetNavigation(nav);
  signIn->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, play, nullptr, nullptr));
  status->PlayButton = play->gameObject();
  return canvas;
}

GameObject* BuildGallery(Scene& s) {
  GameObject* canvas = Overlay("GalleryUI", s, MENU_ORDER);
  Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "screens/MainMenuBackground", SOOT);
  Heading(t, "Gallery/Title", {0, -70});
  GameObject* shelf = Rect("Shelves", t, {0.5f, 0.5f}, {0, -10}, {1500, 640});
  Picture(shelf, "screens/GalleryShelf", CLOTH, true);
  GameObject* hint = Rect("Hint", shelf->transform(), {0.5f, 0.5f}, {0, 0}, {1200, 80});
  Label(hint, "Gallery/Empty", BODY_SIZE, DIM_BONE, false);
  engine::Button* back =
      ClothButton("BackButton", t, {0.5f, 0}, {0, 110}, {360, 100}, "Menu/Back", false,
                  On(s.status, [](GameStatusManager& g) { g.ToMainMenu(); }));
  back->gameObject()->AddComponent<EventSystemDefaultSelector>();
  return canvas;
}

VolSlider* VolumeRow(Scene& s, Transform* panel, VolSlider::VolTypes type, std::string_view phrase,
                     float y) {
  GameObject* row = Rect(std::string(phrase), panel, {0.5f, 0.5f}, {0, y}, {1000, 120});
  GameObject* name = Rect("Name", row->transform(), {0, 0.5f}, {0, 0}, {300, 80}, {0, 0.5f});
  Label(name, phrase, HEADING_SIZE - 6, BONE)->SetAlignment(engine::TextAnchor::MiddleLeft);

  GameObject* track = Rect("Slider", row->transform(), {0, 0.5f}, {320, 0}, {520, 44}, {0, 0.5f});
  Picture(track, "ui/PopupSeam", engine::Color::FromRGBA8(0x3A, 0x2C, 0x2E));
  GameObject* fillArea = Stretched("FillArea", track->transform());
  GameObject* fill = Stretched("Fill", fillArea->transform());
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->SetColor(BLOOD);
  fillImage->SetRaycastTarget(false);
  GameObject* handleArea = Stretched("HandleArea", track->transform());
  GameObject* handle = Rect("Handle", handleArea->transform(), {0, 0.5f}, {0, 0}, {60, 84});
  auto* handleImage = Picture(handle, "ui/PopupButtonGrey", BONE);
  handleImage->SetRaycastTarget(true);
  track->GetComponent<engine::Image>()->SetRaycastTarget(true);

  auto* slider = track->AddComponent<engine::Slider>();
  slider->SetFillRect(fill->rectTransform());
  slider->SetHandleRect(handle->rectTransform());
  slider->SetTargetGraphic(handleImage);
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  engine::ColorBlock colors = slider->colors();
  colors.normalColor = {0.78f, 0.74f, 0.70f, 1};
  colors.selectedColor = {1, 0.86f, 0.55f, 1};
  colors.highlightedColor = colors.selectedColor;
  slider->SetColors(colors);

  GameObject* value = Rect("Value", row->transform(), {1, 0.5f}, {0, 0}, {140, 80}, {1, 0.5f});
  auto* valueText = VerbatimLabel(value, "100", HEADING_SIZE - 6, BONE);
  auto* volText = value->AddComponent<VolText>();
  volText->VolumeText = valueText;

  auto* vol = track->AddComponent<VolSlider>();
  vol->Slider = slider;
  vol->VolType = type;
  vol->GameData = s.data;
  vol->VolText = volText;
  Ref<VolSlider> ref(vol);
  slider->onValueChanged.AddPersistentListener([ref](float) {
    if (VolSlider* v = ref.get()) v->UpdateVolume();
  });
  return vol;
}

GameObject* BuildOptions(Scene& s) {
  GameObject* canvas = Overlay("OptionUI", s, MENU_ORDER);
  Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "screens/MainMenuBackground", SOOT);
  GameObject* panel = Rect("Panel", t, {0.5f, 0.5f}, {0, -20}, {1240, 640});
  Picture(panel, "screens/OptionsPanel", CLOTH, true);
  Heading(panel->transform(), "Options/Title", {0, -40});
  VolSlider* sfx = VolumeRow(s, panel->transform(), VolSlider::VolTypes::Sfx, "Options/Sfx", 60);
  VolSlider* bgm = VolumeRow(s, panel->transform(), VolSlider::VolTypes::Bgm, "Options/Music", -90);
  // Leaving the options screen is what keeps the moved volumes.
  Ref<GameDataManager> data(s.data);
  engine::Button* back =
      ClothButton("BackButton", panel->transform(), {0.5f, 0}, {0, 60}, {360, 100}, "Menu/Back",
                  false, On(s.status, [](GameStatusManager& g) { g.ToMainMenu(); }));
  sfx->Slider->gameObject()->AddComponent<EventSystemDefaultSelector>();
  engine::Selectable* a = sfx->Slider.get();
  engine::Selectable* b = bgm->Slider.get();
  sfx->Slider->SetNavigation(engine::Navigation::ExplicitNavigation(back, b, nullptr, nullptr));
  bgm->Slider->SetNavigation(engine::Navigation::ExplicitNavigation(a, back, nullptr, nullptr));
  back->SetNavigation(engine::Navigation::ExplicitNavigation(b, a, nullptr, nullptr));
  return canvas;
}

SewEffect* BuildEffect(Scene& s, Transform* parent, const std::string& name, const std::string& art,
                       engine::Color tint, std::string_view caption) {
  GameObject* go = Stretched(name, parent);
  go->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
  Picture(Stretched("Wash", go->transform()), art, tint);
  GameObject* text = Rect("Caption", go->transform(), {0.5f, 0.5f}, {0, 220}, {1200, 140});
  Label(text, caption, TITLE_SIZE + 12, BONE);
  auto clip = engine::Resources::Load<engine::AnimationClip>("Anim/game/" + name);
  auto* effect = go->AddComponent<SewEffect>();
  if (clip) {
    auto controller = engine::AnimatorController::FromClips(name, {clip});
    auto* animator = go->AddComponent<engine::Animator>(controller);
    animator->SetEnabled(false);
    effect->Animator = animator;
  }
  effect->EffectAnimClip = name;
  effect->GameStatusManager = s.status;
  go->SetActive(false);
  return effect;
}

engine::Button* IconButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                           Vec2 size, const std::string& icon, std::string_view phrase, bool red,
                           std::function<void()> onClick) {
  engine::Button* button =
      ClothButton(name, parent, anchor, position, size, phrase, red, std::move(onClick));
  button->GetComponent<engine::RectTransform>()->SetPivot(anchor);
  if (Art(icon)) {
    GameObject* glyph = Rect("Icon", button->transform(), {0.5f, 0.5f}, {0, 0}, size * 0.6f);
    Picture(glyph, icon, BONE)->SetPreserveAspect(true);
    if (auto* caption = button->GetComponentInChildren<engine::Text>()) caption->SetEnabled(false);
  }
  return button;
}

GameObject* BuildGameplay(Scene& s) {
  GameObject* canvas = Overlay("MainGameUI", s, GAME_ORDER);
  Transform* t = canvas->transform();
  s.gameplayUI = canvas->AddComponent<GameplayUI>();
  s.gameplayUI->CameraZoom = s.zoom;
  s.gameplayUI->CameraShake = s.shake;
  s.gameplayUI->MainCanvas = canvas->GetComponent<engine::Canvas>();
  s.shake->GameplayUI = s.gameplayUI;

  // The anger bar, top left.
  GameObject* bar = Rect("AngerBar", t, {0, 1}, {110, -64}, {640, 86}, {0, 1});
  Picture(bar, "game/AngerBarFrame", CLOTH, true);
  GameObject* fillGo = Rect("Fill", bar->transform(), {0, 0.5f}, {150, 0}, {466, 40}, {0, 0.5f});
  engine::Image* fill = Picture(fillGo, "game/AngerBarFill", BLOOD);
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fill->SetFillAmount(0);
  GameObject* angerName = Rect("Name", bar->transform(), {0, 0.5f}, {22, 0}, {124, 60}, {0, 0.5f});
  Label(angerName, "Game/Anger", SMALL_SIZE, BONE);
  s.anger = bar->AddComponent<AngryBar>();
  s.anger->GameStatus = s.status;
  s.anger->BarFillImage = fill;

  // Merit points, beside the pause button.
  GameObject* merit = Rect("MeritPoint", t, {1, 1}, {-250, -64}, {330, 86}, {1, 1});
  Picture(merit, "game/MeritIcon", engine::Color::FromRGBA8(0, 0, 0, 0))->SetPreserveAspect(true);
  GameObject* meritName =
      Rect("Name", merit->transform(), {0, 0.5f}, {10, 0}, {170, 60}, {0, 0.5f});
  Label(meritName, "Game/Merit", SMALL_SIZE, DIM_BONE)
      ->SetAlignment(engine::TextAnchor::MiddleRight);
  GameObject* meritValue =
      Rect("Value", merit->transform(), {1, 0.5f}, {-10, 0}, {130, 80}, {1, 0.5f});
  engine::Text* meritText = VerbatimLabel(meritValue, "0", HEADING_SIZE + 6, BRASS);
  s.points = merit->AddComponent<GamePointManager>();
  s.points->MeritPointText = meritText;

  // Pause, top right; clue, under the anger bar; sew, bottom right.
  engine::Button* pause = IconButton("PauseButton", t, {1, 1}, {-110, -60}, {110, 110},
                                     "game/PauseIcon", "Game/PauseGlyph", false, {});
  s.pause = pause->gameObject()->AddComponent<PauseButton>();
  s.pause->GameStatusManager = s.status;
  Ref<PauseButton> pauseRef(s.pause);
  pause->onClick.AddPersistentListener([pauseRef] {
    if (PauseButton* p = pauseRef.get()) p->PauseButtonClicked();
  });
  engine::Button* clue = IconButton("ClueButton", t, {0, 1}, {110, -180}, {250, 100},
                                    "game/ClueIcon", "Game/Clue", false, {});
  auto* clueButton = clue->gameObject()->AddComponent<ClueButton>();
  clueButton->GameStatus = s.status;
  clueButton->PauseButton = s.pause;
  Ref<ClueButton> clueRef(clueButton);
  clue->onClick.AddPersistentListener([clueRef] {
    if (ClueButton* c = clueRef.get()) c->ShowCluePopup();
  });
  engine::Button* sew =
      IconButton("SewButton", t, {1, 0}, {-110, 70}, {340, 160}, "game/SewIcon", "Game/Sew", true,
                 On(s.status, [](GameStatusManager& g) { g.SewButtonClicked(); }));
  s.status->ClueButton = clueButton;
  s.status->SewButton = sew->gameObject();
  s.status->PauseButton = s.pause;
  pause->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, sew, clue, nullptr));
  clue->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, sew, nullptr, pause));
  sew->SetNavigation(engine::Navigation::ExplicitNavigation(pause, nullptr, clue, nullptr));

  // The pause popup: resume is the button Back presses.
  if (GameObject* popupGo = engine::Resources::Instantiate("Popup/PopupSelection", s.popupCanvas)) {
    popupGo->SetName("PopupPause");
    if (auto* popup = popupGo->GetComponent<PopupSelection>()) {
      popup->SetDefault()->SetPhraseKey("Pause");
      popup->SetRejectText(Phrase::Get("Popup/Resume"));
      popup->SetConfirmText(Phrase::Get("Popup/MainMenu"));
      popup->SetRejectListener([pauseRef] {
        if (PauseButton* p = pauseRef.get()) p->ResumeGame();
      });
      popup->SetConfirmListener(On(s.status, [](GameStatusManager& g) { g.ToMainMenu(); }));
      s.pause->PopupPause = popup;
      s.status->PausePopupResumeButton =
          popup->RejectButton ? popup->RejectButton->gameObject() : nullptr;
    }
  }
  // The clue popup: its close resumes play.
  if (GameObject* clueGo = engine::Resources::Instantiate("Popup/PopupInfo", s.popupCanvas)) {
    clueGo->SetName("PopupClue");
    if (auto* popup = clueGo->GetComponent<PopupInfo>()) {
      popup->SetDefault();
      clueButton->PopupClue = popup;
      if (popup->CloseButton) {
        popup->CloseButton->onClick.AddPersistentListener(
            On(s.status, [](GameStatusManager& g) { g.UnPause(); }));
        s.status->CluePopupCloseButton = popup->CloseButton->gameObject();
        s.pause->PopupClueCloseButton = popup->CloseButton->gameObject();
      }
      s.status->PopupClueContent = popup->Content;
    }
  }
  if (GameObject* newDollGo =
          engine::Resources::Instantiate("Popup/PopupNotification", s.popupCanvas)) {
    newDollGo->SetName("PopupNewDoll");
    if (auto* popup = newDollGo->GetComponent<PopupNotification>()) {
      s.dolls->PopupNewDoll = popup;
      s.status->PopupNewDollContent = popup->Content;
      if (popup->CloseButton) s.status->NewDollPopupCloseButton = popup->CloseButton->gameObject();
    }
  }
  return canvas;
}

/// The part buttons live on their own canvas so the game can fit it to
/// wide screens on its own.
engine::CanvasScaler* BuildPartButtonCanvas(GameObject* mainGame) {
  GameObject* canvas =
      PrefabKit::MakeOverlayCanvas("DollButtonCanvas", mainGame->transform(), PART_BUTTON_ORDER);
  canvas->GetComponent<engine::Canvas>()->SetOverrideSorting(true);
  Rect("PartButtons", canvas->transform(), {0.5f, 0}, {-120, 60}, {1180, 190}, {0.5f, 0});
  return canvas->GetComponent<engine::CanvasScaler>();
}

DollManager* BuildDoll(Scene& s, const DollRecord& record, Transform* parent, bool tutorial) {
  GameObject* go = GameObject::Create(tutorial ? "TutorialDoll" : "Doll" + record.Key, parent);
  go->SetActive(false);
  go->transform()->SetLocalPosition(record.EnterPos);
  auto* mover = go->AddComponent<LerpTransform>();
  mover->Duration = record.SlideDuration;
  auto* clues = go->AddComponent<DollClues>();
  for (const auto& texts : record.Clues) clues->Clues.push_back(Clue{texts});
  auto* doll = go->AddComponent<DollManager>();
  doll->DollId = record.DollId;
  doll->AngryBar = s.anger;
  doll->GameDifficulty = s.difficulty;
  doll->GameStatusManager = s.status;
  doll->GameDollsManager = s.dolls;
  doll->GameDataManager = s.data;
  doll->DollClues = clues;
  doll->Camera = s.camera;
  doll->LerpTransform = mover;
  doll->EnterPos = record.EnterPos;
  doll->ActivePos = record.ActivePos;
  doll->ExitPos = record.ExitPos;
  doll->DollName = record.DollName;
  doll->DollSprite = engine::Resources::Load<engine::Sprite>(record.DollSprite);
  doll->DollSpriteSizeMultiplier = record.DollSpriteSizeMultiplier;
  doll->IsTutorialDoll = tutorial;
  // The whole doll until its parts are built from the part pictures.
  GameObject* picture = GameObject::Create("Picture", go->transform());
  auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(doll->DollSprite);
  renderer->SetSortingOrder(2);
  return doll;
}

void BuildEffects(Scene& s) {
  GameObject* canvas = Overlay("EffectCanvas", s, EFFECT_ORDER);
  s.status->SuccessEffect =
      BuildEffect(s, canvas->transform(), "SuccessEffect", "game/SuccessGlow",
                  engine::Color::FromRGBA8(0xD9, 0xB8, 0x6A, 0x40), "Game/Sewn");
  s.status->FailEffect =
      BuildEffect(s, canvas->transform(), "FailEffect", "game/FailVignette",
                  engine::Color::FromRGBA8(0x5A, 0x08, 0x08, 0xB0), "Game/Angry");
}

void BuildErrorScreen(const std::string& error) {
  GameObject* canvas = PrefabKit::MakeOverlayCanvas("ContentErrorCanvas", nullptr, MENU_ORDER);
  Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "", SOOT);
  GameObject* title = Rect("Title", t, {0.5f, 0.5f}, {0, 120}, {1500, 100});
  Label(title, "Error/ContentTitle", HEADING_SIZE, BONE);
  GameObject* message = Rect("Message", t, {0.5f, 0.5f}, {0, -40}, {1600, 220});
  VerbatimLabel(message, error, BODY_SIZE, DIM_BONE, false);
}

}  // namespace

bool BuildGameScene(std::string* error) {
  // Content first: a scene on half its data is worse than none.
  auto dollsData = LoadDollsData();
  auto difficultyData = LoadDifficultyData();
  std::string problem =
      !dollsData ? dollsData.Error : (!difficultyData ? difficultyData.Error : "");
  if (!problem.empty()) {
    engine::Log::Error("The game scene is not started: {}", problem);
    if (error) *error = problem;
    BuildErrorScreen(problem);
    return false;
  }

  Scene s;
  s.root = GameObject::Create("GameScene");
  GameObject* managers = GameObject::Create("GameManager", s.root->transform());
  s.game = managers->AddComponent<GameManager>();
  s.status = managers->AddComponent<GameStatusManager>();
  s.data = managers->AddComponent<GameDataManager>();
  s.dolls = managers->AddComponent<GameDollsManager>();
  s.difficulty = managers->AddComponent<GameDifficultyManager>();
  auto* background = managers->AddComponent<GameplayBackground>();

  GameObject* eventSystem = GameObject::Create("EventSystem", s.root->transform());
  s.events = eventSystem->AddComponent<engine::EventSystem>();
  auto* screen = eventSystem->AddComponent<GameScreen>();
  screen->EventSystem = s.events;
  screen->GameStatusManager = s.status;

  BuildCamera(s);
  BuildRoom(s, background);
  s.popupCanvas = Overlay("GamePopupCanvas", s, GAME_POPUP_ORDER)->transform();

  GameObject* mainMenu = BuildMainMenu(s, screen);
  GameObject* gallery = BuildGallery(s);
  GameObject* options = BuildOptions(s);
  GameObject* mainGame = BuildGameplay(s);
  engine::CanvasScaler* partButtons = BuildPartButtonCanvas(mainGame);
  BuildEffects(s);
  screen->CanvasRect = mainMenu->rectTransform();

  s.difficulty->GamePointManager = s.points;
  s.difficulty->SetTables(*difficultyData.Data);
  s.anger->SetScale(difficultyData.Data->AngryBar);
  s.points->GameData = s.data;
  s.data->GameDollsManager = s.dolls;
  s.data->GameStatusManager = s.status;
  s.dolls->GameData = s.data;
  s.dolls->GameStatus = s.status;
  s.dolls->NewDollPercents = dollsData.Data->NewDollPercents;
  GameObject* table = GameObject::Create("Dolls", s.root->transform());
  for (const DollRecord& record : dollsData.Data->Dolls)
    s.dolls->Dolls.emplace_back(BuildDoll(s, record, table->transform(), false));

  s.game->GameDifficultyManager = s.difficulty;
  s.game->GamePointManager = s.points;
  s.game->GameStatusManager = s.status;
  s.game->GameDollsManager = s.dolls;
  s.game->GameDataManager = s.data;
  s.game->Camera2D = s.camera2D;
  s.game->CameraShake = s.shake;
  s.game->DollButtonCanvas = partButtons;

  s.status->MainMenuUI = mainMenu;
  s.status->MainGameUI = mainGame;
  s.status->GalleryUI = gallery;
  s.status->OptionUI = options;
  s.status->AngryBar = s.anger;
  s.status->GamePointManager = s.points;
  s.status->GameDifficultyManager = s.difficulty;
  s.status->GameDollsManager = s.dolls;
  s.status->GameDataManager = s.data;
  s.status->Camera = s.camera2D;
  s.status->CameraZoom = s.zoom;
  s.status->GameplayUI = s.gameplayUI;

  // The scene opens on the main menu.
  mainGame->SetActive(false);
  gallery->SetActive(false);
  options->SetActive(false);
  s.status->CurrentScreen = Screens::MainMenu;
  return true;
}

void StartUpServices() {
  Manager* hub = Manager::GetInstance();
  if (!hub) return;
  DataSelf* self = DataSelf::GetInstance();
  DataStatic* statics = DataStatic::GetInstance();
  if (!self || !statics) return;
  if (!self->Localization) {
    self->Initialize();
    statics->Initialize();
    hub->Initialize();
    hub->LoadAsset();
  }
  // The login sequence will own this step; until then a local player.
  if (!self->User || !self->Device) {
    self->LoadDataFromDevice();
    if (!self->User || !self->Device) self->CreateUser("local");
  }
}

void EnterGameScene(engine::SceneManager& scenes) {
  scenes.LoadScene(static_cast<int>(Enum::Scene::Game));
}

}  // namespace Velmo
