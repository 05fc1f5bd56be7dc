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
#include "engine/render/RectMask2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/core/Enum.h"
#include "game/core/Helper.h"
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
#include "game/gameplay/flow/SelectionScene.h"
#include "game/gameplay/flow/SewEffect.h"
#include "game/gameplay/flow/TensionMusic.h"
#include "game/gameplay/idle/IdleScenery.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/ClueButton.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/DollPartsBuilder.h"
#include "game/gameplay/sewing/SewButton.h"
#include "game/gameplay/sewing/SewingNeedle.h"
#include "game/gameplay/sewing/SewingPrefabs.h"
#include "game/narrative/NarrativeBuilder.h"
#include "game/net/ConsentSetting.h"
#include "game/net/LoginButton.h"
#include "game/net/PopupPolicy.h"
#include "game/net/PrivacyPrefabs.h"
#include "game/scenes/PrivacyPage.h"
#include "game/tutorial/TutorialBuilder.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/motion/LerpFloat.h"
#include "game/ui/motion/LerpTransform.h"
#include "game/ui/navigation/EventSystemDefaultSelector.h"
#include "game/ui/popup/Phrase.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupSelection.h"
#include "game/ui/util/DynamicTextSize.h"
#include "game/ui/widgets/VolSlider.h"
#include "game/ui/widgets/VolText.h"

#include <algorithm>
#include <vector>

namespace Velmo {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using namespace Kit;
using namespace Theme;

// Where things sit in the world (1 unit = 100 design pixels; the camera
// sees 19.2 by 10.8 units at the design size).
// The table's centre: the design frame's (960, 710).
constexpr float TABLE_Y = -1.7f;
// Shared by the camera's move and its size change, so both halves of a zoom last equally long.
constexpr float ZOOM_DURATION = 0.6f;

// The doll's stain on the cloth: under its body and its parts.
const engine::Color DOLL_SHADOW = engine::Color::FromRGBA8(0x07, 0x05, 0x04, 0x8C);

// Wraps an action on the status manager into a button callback. The callback holds a Ref instead
// of the raw pointer and looks it up at each press, so a press that finds no manager does nothing.
// The action is copied into the callback and must not capture locals of a builder by reference.
template <class F>
std::function<void()> On(GameStatusManager* status, F f) {
  Ref<GameStatusManager> ref(status);
  return [ref, f] {
    if (GameStatusManager* s = ref.get()) f(*s);
  };
}

/// Everything the screens wire to.
struct GameSceneWiring {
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
  /// What moves while the player decides; null builds the screens still.
  const IdleMotionData* idle = nullptr;
};

void BuildCamera(GameSceneWiring& s) {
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

void BuildRoom(GameSceneWiring& s, GameplayBackground* background) {
  // The room behind the table shows only while a run is on screen.
  GameObject* room = WorldPicture("GameplayBackground", s.root->transform(),
                                  "game/GameplayBackground", {19.2f, 10.8f}, CLOTH, Order::ROOM);
  room->SetActive(false);
  background->GameplayBackgroundImage = room;
  // The table's back edge meets the wall a third of the way down; it runs
  // off the sides and the bottom so a shaking camera never finds its end.
  GameObject* table = WorldPicture("Table", s.root->transform(), "game/Table", {24.0f, 8.2f},
                                   engine::Color::FromRGBA8(0x3B, 0x28, 0x1E), Order::TABLE);
  table->transform()->SetLocalPosition({0, TABLE_Y, 0});
  room->transform()->SetLocalPosition({0, 0, 0});
  table->transform()->SetParent(room->transform(), true);
  if (s.idle)
    if (const IdleMotionData::Room* idle = s.idle->FindRoom("MainGame"))
      IdleScenery::AddWorldRoom(room->transform(), *s.idle, *idle, Order::ROOM, Order::TABLE);
}

GameObject* Overlay(const std::string& name, GameSceneWiring& s, int order) {
  return Kit::OverlayCanvas(name, s.root->transform(), order);
}

/// A design-frame point (pixels from the top-left, as the art's notes give
/// them) as an anchored position from the frame's centre.
Vec2 At(float x, float y) {
  // The y axis flips because the art counts downwards and the anchors upwards: At(960, 230) gives
  // (0, 310), which is 310 pixels above the centre. Use it with a centre anchor on a parent that
  // covers the whole design frame.
  return {x - 960.0f, 540.0f - y};
}

// The game's controls keep to the screen's edges: on a screen taller than
// the design frame (a tablet) they stay at the top and bottom rather than
// in a band around the middle. Anchor them with TOP or BOTTOM.
constexpr Vec2 TOP{0.5f, 1.0f};
constexpr Vec2 BOTTOM{0.5f, 0.0f};
// Measures from the top edge, so it fits only the TOP anchor: AtTop(1000, 110) gives (40, -110),
// 110 pixels below the edge whatever the screen's height.
Vec2 AtTop(float x, float y) {
  return {x - 960.0f, -y};
}
// Measures from the bottom edge, for the BOTTOM anchor: AtBottom(1660, 880) gives (700, 200), 200
// pixels above the edge. At the design height of 1080 this is the same point that At gives from
// the centre.
Vec2 AtBottom(float x, float y) {
  return {x - 960.0f, 1080.0f - y};
}

GameObject* Heading(Transform* parent, std::string_view phrase, Vec2 position) {
  GameObject* go = Rect("Title", parent, {0.5f, 0.5f}, position, {1000, 100});
  Label(go, phrase, TITLE_SIZE, BONE);
  return go;
}

// Links the buttons up and down in list order without wrapping: the first has nothing above, the
// last nothing below. It replaces each button's whole navigation, left and right included, so
// extra links have to be added after this call. An empty list does nothing, since the test i + 1 <
// size avoids subtracting from an unsigned zero.
void Column(const std::vector<engine::Button*>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::Selectable* up = i > 0 ? buttons[i - 1] : nullptr;
    engine::Selectable* down = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
    buttons[i]->SetNavigation(engine::Navigation::ExplicitNavigation(up, down, nullptr, nullptr));
  }
}

engine::Button* BackButton(GameSceneWiring& s, Transform* parent) {
  engine::Button* back =
      ClothButton("BackButton", parent, {0.5f, 0.5f}, At(180, 130), {150, 150},
                  "screens/BackButton", Art("screens/BackButton") ? "" : "Menu/Back", 0, false,
                  On(s.status, [](GameStatusManager& g) { g.ToMainMenu(); }));
  return back;
}

GameObject* BuildMainMenu(GameSceneWiring& s) {
  GameObject* canvas = Overlay("MainMenuUI", s, Order::MENU);
  Transform* t = canvas->transform();
  engine::Image* background =
      Picture(Stretched("Background", t), "screens/MainMenuBackground", SOOT);
  if (s.idle)
    if (const IdleMotionData::Room* idle = s.idle->FindRoom("MainMenu"))
      IdleScenery::AddCanvasRoom(background->transform(), *s.idle, *idle);
  GameObject* title = Rect("Title", t, {0.5f, 0.5f}, At(960, 230), {1300, 330});
  if (Art("screens/Title"))
    Picture(title, "screens/Title", BONE)->SetPreserveAspect(true);
  else
    Label(title, "Menu/Title", 150, BONE);

  GameStatusManager* status = s.status;
  engine::Button* play = ClothButton(
      "PlayButton", t, {0.5f, 0.5f}, At(960, 520), {560, 140}, "screens/PlayButton", "Menu/Play",
      140, true, On(status, [](GameStatusManager& g) { g.PlayButtonClicked(); }));
  engine::Button* gallery =
      ClothButton("GalleryButton", t, {0.5f, 0.5f}, At(960, 680), {560, 140},
                  "screens/GalleryButton", "Menu/Gallery", 140, false,
                  On(status, [](GameStatusManager& g) { g.GalleryButtonClicked(); }));
  engine::Button* options =
      ClothButton("OptionButton", t, {0.5f, 0.5f}, At(960, 840), {560, 140},
                  "screens/OptionsButton", "Menu/Options", 140, false,
                  On(status, [](GameStatusManager& g) { g.OptionButtonClicked(); }));
  play->gameObject()->AddComponent<EventSystemDefaultSelector>();
  // The sign-in button runs the login again (platform sign-in, service
  // token and profile) for a player who declined or lost it at start-up,
  // and its caption says whether the game services are connected.
  // Its caption keeps clear of the icon and of the stitched rim, and the
  // patch is wide enough for "CONNECTED" on one line inside the TV-safe band.
  constexpr float LOGIN_ICON = 110, LOGIN_RIM = 34;
  engine::Button* signIn = ClothButton("LoginButton", t, {0.5f, 0.5f}, At(1600, 960), {380, 100},
                                       "screens/LoginButton", "Login/Login", 110, false, nullptr);
  if (Art("screens/LoginButton")) CaptionBetween(signIn, LOGIN_ICON, LOGIN_RIM);
  auto* login = signIn->gameObject()->AddComponent<LoginButton>();
  if (Transform* caption = signIn->transform()->Find("Caption"))
    login->LoginButtonText = caption->gameObject()->GetComponent<engine::Text>();
  login->LoginFontSize = BODY_SIZE + 6;
  login->ConnectedFontSize = BODY_SIZE - 6;
  login->ChangeLoginText();
  Ref<LoginButton> loginRef(login);
  signIn->onClick.AddPersistentListener([loginRef] {
    if (LoginButton* button = loginRef.get()) button->LoginButtonClicked();
  });
  Column({play, gallery, options});
  engine::Navigation last = options->navigation();
  last.selectOnDown = signIn;
  options->SetNavigation(last);
  signIn->SetNavigation(engine::Navigation::ExplicitNavigation(options, nullptr, options, nullptr));
  status->PlayButton = play->gameObject();
  return canvas;
}

GameObject* BuildGallery(GameSceneWiring& s) {
  GameObject* canvas = Overlay("GalleryUI", s, Order::MENU);
  Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "screens/GalleryBackground", SOOT);
  Heading(t, "Gallery/Title", At(960, 110));
  // Seven places, four and three, each sewn shut until its doll is found;
  // the gallery fills them with the collected dolls.
  GameObject* shelves = Rect("Shelves", t, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  const Vec2 places[] = {At(420, 400), At(780, 400), At(1140, 400), At(1500, 400),
                         At(600, 800), At(960, 800), At(1320, 800)};
  for (int i = 0; i < 7; ++i) {
    GameObject* shelf = Rect("Shelf" + std::to_string(i), shelves->transform(), {0.5f, 0.5f},
                             places[i], {320, 384});
    Picture(shelf, "screens/GalleryShelf", CLOTH);
    GameObject* locked = Stretched("Locked", shelf->transform());
    Picture(locked, "screens/GalleryLocked", CLEAR);
  }
  engine::Button* back = BackButton(s, t);
  back->gameObject()->AddComponent<EventSystemDefaultSelector>();
  return canvas;
}

VolSlider* VolumeRow(GameSceneWiring& s, Transform* panel, VolSlider::VolTypes type,
                     std::string_view phrase, float y) {
  GameObject* row = Rect(std::string(phrase), panel, {0.5f, 0.5f}, {0, y}, {1100, 120});
  GameObject* name = Rect("Name", row->transform(), {0, 0.5f}, {0, 0}, {280, 80}, {0, 0.5f});
  Label(name, phrase, HEADING_SIZE - 4, BONE)->SetAlignment(engine::TextAnchor::MiddleLeft);

  // The thread shows through a window that the slider widens, so the art is
  // never stretched.
  GameObject* track = Rect("Slider", row->transform(), {0, 0.5f}, {300, 0}, {640, 64}, {0, 0.5f});
  Picture(track, "screens/OptionsSliderFrame", engine::Color::FromRGBA8(0x3A, 0x2C, 0x2E))
      ->SetRaycastTarget(true);
  GameObject* channel =
      Rect("Channel", track->transform(), {0, 0.5f}, {20, 0}, {600, 28}, {0, 0.5f});
  GameObject* window = Stretched("Fill", channel->transform());
  window->AddComponent<engine::RectMask2D>();
  GameObject* thread = Rect("Thread", window->transform(), {0, 0.5f}, {0, 0}, {600, 28}, {0, 0.5f});
  Picture(thread, "screens/OptionsSliderFill", BONE);
  GameObject* handleArea = Stretched("HandleArea", channel->transform());
  GameObject* handle = Rect("Handle", handleArea->transform(), {0, 0.5f}, {0, 0}, {84, 84});
  engine::Image* handleImage = Picture(handle, "screens/OptionsSliderHandle", BONE);
  handleImage->SetRaycastTarget(true);

  auto* slider = track->AddComponent<engine::Slider>();
  slider->SetFillRect(window->rectTransform());
  slider->SetHandleRect(handle->rectTransform());
  slider->SetTargetGraphic(handleImage);
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  if (auto selected = Art("screens/OptionsSliderHandleSelected")) {
    slider->SetTransition(engine::Transition::SpriteSwap);
    engine::SpriteState states;
    states.highlightedSprite = selected;
    states.selectedSprite = selected;
    slider->SetSpriteState(states);
  }

  GameObject* value = Rect("Value", row->transform(), {1, 0.5f}, {0, 0}, {140, 80}, {1, 0.5f});
  auto* valueText = VerbatimLabel(value, "100", HEADING_SIZE - 4, BONE);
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

/// The privacy policy read in place on the privacy page: a panel over the
/// controls with the text in a scroll view and its own close button, which
/// gives the selection back to the policy button.
PolicyUI* AddPolicyPanel(Transform* page, engine::Button* opener) {
  GameObject* panel = Rect("PolicyPanel", page, {0.5f, 0.5f}, {0, 0}, {1240, 800});
  Picture(panel, "ui/PopupPanel", CLOTH, true)->SetRaycastTarget(true);
  auto* policy = panel->AddComponent<PolicyUI>();
  Label(Rect("Title", panel->transform(), {0.5f, 1}, {0, -40}, {900, 70}, {0.5f, 1}),
        "PopupTitle/Policy", HEADING_SIZE, BONE);
  // Shown over the text only when it is the copy kept for reading offline.
  GameObject* note =
      Rect("OfflineNote", panel->transform(), {0.5f, 1}, {0, -122}, {1040, 44}, {0.5f, 1});
  Label(note, "Privacy/PolicyOffline", SMALL_SIZE, BRASS, false);
  note->SetActive(false);
  policy->OfflineNote = note;
  GameObject* view = Rect("ScrollView", panel->transform(), {0.5f, 0.5f}, {0, -10}, {1040, 460});
  view->AddComponent<engine::RectMask2D>();
  view->AddComponent<engine::Image>()->SetColor(CLEAR);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll->SetScrollSensitivity(60);
  GameObject* textBox = Rect("Text", view->transform(), {0.5f, 1}, {0, 0}, {1020, 460}, {0.5f, 1});
  textBox->rectTransform()->SetAnchors({0, 1}, {1, 1});
  textBox->rectTransform()->SetSizeDelta({-20, 460});
  engine::Text* text = VerbatimLabel(textBox, "", BODY_SIZE, BONE, false);
  text->SetAlignment(engine::TextAnchor::UpperLeft);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  auto* size = textBox->AddComponent<DynamicTextSize>();
  size->Text = text;
  size->Rect = textBox->rectTransform();
  scroll->SetContent(textBox->rectTransform());
  policy->ScrollView = scroll;
  policy->PolicyText = size;
  const engine::Ref<PolicyUI> self(policy);
  const engine::Ref<engine::Button> openRef(opener);
  engine::Button* close =
      ClothButton("PolicyCloseButton", panel->transform(), {0.5f, 0}, {0, 80}, {320, 90},
                  "ui/PopupButtonGrey", "Popup/Ok", 0, false, [self, openRef] {
                    if (self) self->Close();
                    if (openRef) Helper::SetSelectSelectable(openRef.get());
                  });
  // Up and down scroll the text; the selection stays on the button.
  close->SetNavigation(engine::Navigation{engine::Navigation::Mode::None});
  policy->CloseButton = close;
  panel->SetActive(false);
  return policy;
}

// What the privacy page adds at the foot of the controls' panel: a row for
// its OK button.
constexpr float PRIVACY_PAGE_FOOT = 140;

/// The privacy controls (data-collection answer, policy, personal data) are
/// a page of their own over the options: too large to share the panel, and
/// reached from it with one button. The page closes with its own button or
/// Back, and the selection goes back to the button that opened it.
GameObject* AddPrivacyPage(Transform* screen, GameObject* panel, engine::Selectable* above) {
  GameObject* page = Stretched("PrivacyPage", screen);
  Picture(Stretched("Shade", page->transform()), "",
          engine::Color::FromRGBA8(0x0A, 0x05, 0x06, 0xE0));
  GameObject* controls = AddPrivacyControls(page->transform());
  // The page answers Back as a whole; the panel closing itself would leave
  // an empty page that opens empty the next time.
  auto* setting = controls ? controls->GetComponent<ConsentSetting>() : nullptr;
  if (setting) setting->CloseOnBack = false;
  // The page's OK closes it from inside the panel: the panel grows at its
  // foot to hold it, under the policy and data buttons.
  Transform* closeParent = page->transform();
  Vec2 closeAnchor{0.5f, 0.5f}, closeAt = At(960, 930);
  if (controls) {
    engine::RectTransform* rect = controls->rectTransform();
    rect->SetSizeDelta(rect->sizeDelta() + Vec2{0, PRIVACY_PAGE_FOOT});
    for (const char* name : {"PolicyButton", "PersonalDataButton", "PolicyNote"})
      if (Transform* row = controls->transform()->Find(name)) {
        auto* r = static_cast<engine::RectTransform*>(row);
        r->SetAnchoredPosition(r->anchoredPosition() + Vec2{0, PRIVACY_PAGE_FOOT});
      }
    closeParent = controls->transform();
    closeAnchor = {0.5f, 0};
    closeAt = {0, 80};
  }
  engine::Button* close = ClothButton("PrivacyCloseButton", closeParent, closeAnchor, closeAt,
                                      {400, 84}, "ui/PopupButtonGrey", "Popup/Ok", 0, false, [] {});
  engine::Button* open =
      ClothButton("PrivacyButton", panel->transform(), {0.5f, 0.5f}, {0, -362}, {400, 84},
                  "ui/PopupButtonGrey", "Privacy/Title", 0, false, [] {});
  const engine::Ref<GameObject> pageRef(page);
  const engine::Ref<engine::Button> openRef(open), closeRef(close);
  open->onClick.AddListener([pageRef, closeRef] {
    if (!pageRef) return;
    pageRef->SetActive(true);
    if (closeRef) Helper::SetSelectSelectable(closeRef.get());
  });
  Transform* policyButton = controls ? controls->transform()->Find("PolicyButton") : nullptr;
  PolicyUI* policy = AddPolicyPanel(
      page->transform(), policyButton ? policyButton->GetComponent<engine::Button>() : nullptr);
  if (setting) setting->PolicyPanel = policy;
  const engine::Ref<PolicyUI> policyRef(policy);
  close->onClick.AddListener([pageRef, openRef, policyRef] {
    if (policyRef) policyRef->Close();
    if (pageRef) pageRef->SetActive(false);
    if (openRef) Helper::SetSelectSelectable(openRef.get());
  });
  // The remote walks from the controls down to the close button and back up.
  if (controls) {
    std::vector<engine::Selectable*> inside =
        controls->GetComponentsInChildren<engine::Selectable>();
    if (!inside.empty()) {
      close->SetNavigation(
          engine::Navigation::ExplicitNavigation(inside.back(), nullptr, nullptr, nullptr));
      for (engine::Selectable* sel : inside) {
        engine::Navigation nav = sel->navigation();
        if (!nav.selectOnDown) nav.selectOnDown = close;
        sel->SetNavigation(nav);
      }
    }
  }
  open->SetNavigation(engine::Navigation::ExplicitNavigation(above, nullptr, nullptr, nullptr));
  auto* privacy = page->AddComponent<PrivacyPage>();
  privacy->CloseButton = close;
  privacy->PolicyPanel = policy->gameObject();
  privacy->PolicyCloseButton = policy->CloseButton;
  page->SetActive(false);
  return page;
}

GameObject* BuildOptions(GameSceneWiring& s, GameScreen* screen) {
  GameObject* canvas = Overlay("OptionUI", s, Order::MENU);
  Transform* t = canvas->transform();
  Picture(Stretched("Background", t), "screens/MainMenuBackground", SOOT);
  Picture(Stretched("Shade", t), "", engine::Color::FromRGBA8(0x0A, 0x05, 0x06, 0x90));
  GameObject* panel = Rect("Panel", t, {0.5f, 0.5f}, {0, -20}, {1240, 620});
  Picture(panel, "screens/OptionsPanel", CLOTH, true);
  Heading(panel->transform(), "Options/Title", {0, 210});
  VolSlider* sfx = VolumeRow(s, panel->transform(), VolSlider::VolTypes::Sfx, "Options/Sfx", 50);
  VolSlider* bgm =
      VolumeRow(s, panel->transform(), VolSlider::VolTypes::Bgm, "Options/Music", -110);
  engine::Button* back = BackButton(s, t);
  sfx->Slider->gameObject()->AddComponent<EventSystemDefaultSelector>();
  engine::Selectable* a = sfx->Slider.get();
  engine::Selectable* b = bgm->Slider.get();
  sfx->Slider->SetNavigation(engine::Navigation::ExplicitNavigation(back, b, nullptr, nullptr));
  bgm->Slider->SetNavigation(engine::Navigation::ExplicitNavigation(a, nullptr, nullptr, nullptr));
  back->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, a, nullptr, a));
  // While the page is open the screen leaves Back to it.
  screen->ConsentSetting = AddPrivacyPage(t, panel, bgm->Slider.get());
  return canvas;
}

/// The remote walks the options as they stand, one column from the top row
/// to the bottom one, with the back button above the first. The rows come
/// from several builders (the volumes here, the comfort switches, the help
/// and privacy buttons), so the column is linked once they are all in.
/// Left and right stay free: on a slider they change the volume.
void LinkOptionsRemote(GameObject* options) {
  Transform* panel = options ? options->transform()->Find("Panel") : nullptr;
  Transform* backTransform = options ? options->transform()->Find("BackButton") : nullptr;
  engine::Selectable* back =
      backTransform ? backTransform->GetComponent<engine::Selectable>() : nullptr;
  if (!panel) return;
  std::vector<engine::Selectable*> column =
      panel->gameObject()->GetComponentsInChildren<engine::Selectable>(true);
  std::stable_sort(column.begin(), column.end(), [](engine::Selectable* a, engine::Selectable* b) {
    return a->transform()->position().y > b->transform()->position().y;
  });
  for (size_t i = 0; i < column.size(); ++i) {
    engine::Selectable* up = i > 0 ? column[i - 1] : back;
    engine::Selectable* down = i + 1 < column.size() ? column[i + 1] : nullptr;
    column[i]->SetNavigation(engine::Navigation::ExplicitNavigation(up, down, nullptr, nullptr));
  }
  if (back && !column.empty())
    back->SetNavigation(
        engine::Navigation::ExplicitNavigation(nullptr, column.front(), nullptr, column.front()));
}

SewEffect* BuildEffect(GameSceneWiring& s, Transform* parent, const std::string& name,
                       const std::string& art, engine::Color tint, std::string_view caption) {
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

/// The anger bar: frame, fill and its rim over it, the doll's face at the
/// left end; the three levels' pictures swap as the anger grows.
AngryBar* BuildAngerBar(GameSceneWiring& s, Transform* t) {
  GameObject* bar = Rect("AngerBar", t, TOP, AtTop(1000, 110), {820, 110});
  Picture(bar, "game/AngerBarFrame", CLOTH);
  GameObject* fillGo = Rect("Fill", bar->transform(), {0.5f, 0.5f}, {0, 0}, {720, 46});
  engine::Image* fill = Picture(fillGo, "game/AngerBarFill", BLOOD);
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fill->SetFillAmount(0);
  engine::Image* rim =
      Picture(Stretched("InnerFrame", bar->transform()), "game/AngerBarInnerFrame", CLEAR);
  GameObject* headGo = Rect("Head", bar->transform(), {0.5f, 0.5f}, {-410, 0}, {140, 140});
  engine::Image* head = Picture(headGo, "game/AngerBarHead", CLEAR);
  auto* anger = bar->AddComponent<AngryBar>();
  anger->GameStatus = s.status;
  anger->BarFillImage = fill;
  anger->BarInnerFrame = rim;
  anger->BarHead = head;
  const char* levels[] = {"", "Mid", "High"};
  for (int i = 0; i < AngryBar::LEVEL_COUNT; ++i) {
    anger->BarFillImages[i] = Art(std::string("game/AngerBarFill") + levels[i]);
    anger->BarHeadImages[i] = Art(std::string("game/AngerBarHead") + levels[i]);
    anger->BarInnerFrameImages[i] = Art(std::string("game/AngerBarInnerFrame") + levels[i]);
  }
  return anger;
}

GameObject* BuildGameplay(GameSceneWiring& s) {
  GameObject* canvas = Overlay("MainGameUI", s, Order::GAME);
  // A root canvas keeps its own scale, so the interface that hides and
  // shakes is a child that fills it.
  GameObject* face = Stretched("Interface", canvas->transform());
  Transform* t = face->transform();
  s.gameplayUI = face->AddComponent<GameplayUI>();
  s.gameplayUI->CameraZoom = s.zoom;
  s.gameplayUI->CameraShake = s.shake;
  s.gameplayUI->MainCanvas = canvas->GetComponent<engine::Canvas>();
  s.shake->GameplayUI = s.gameplayUI;

  s.anger = BuildAngerBar(s, t);

  // Merit points: the brass button with the run's count beside it.
  GameObject* merit = Rect("MeritPoint", t, TOP, AtTop(1680, 110), {300, 110});
  GameObject* icon = Rect("Icon", merit->transform(), {0, 0.5f}, {0, 0}, {110, 110}, {0, 0.5f});
  Picture(icon, "game/MeritIcon", BRASS)->SetPreserveAspect(true);
  GameObject* meritValue =
      Rect("Value", merit->transform(), {0, 0.5f}, {125, 0}, {175, 90}, {0, 0.5f});
  engine::Text* meritText = VerbatimLabel(meritValue, "0", TITLE_SIZE, BRASS);
  meritText->SetAlignment(engine::TextAnchor::MiddleLeft);
  s.points = merit->AddComponent<GamePointManager>();
  s.points->MeritPointText = meritText;

  // Pause top left, clue bottom left, sew bottom right; the art carries
  // their icons, the captions stand in while it is missing.
  const bool art = static_cast<bool>(Art("game/PauseButton"));
  engine::Button* pause =
      ClothButton("PauseButton", t, TOP, AtTop(180, 120), {150, 150}, "game/PauseButton",
                  art ? "" : "Game/PauseGlyph", 0, false, {});
  s.pause = pause->gameObject()->AddComponent<PauseButton>();
  s.pause->GameStatusManager = s.status;
  Ref<PauseButton> pauseRef(s.pause);
  pause->onClick.AddPersistentListener([pauseRef] {
    if (PauseButton* p = pauseRef.get()) p->PauseButtonClicked();
  });
  engine::Button* clue = ClothButton("ClueButton", t, BOTTOM, AtBottom(230, 900), {200, 200},
                                     "game/ClueButton", art ? "" : "Game/Clue", 0, false, {});
  auto* clueButton = clue->gameObject()->AddComponent<ClueButton>();
  clueButton->GameStatus = s.status;
  clueButton->PauseButton = s.pause;
  Ref<ClueButton> clueRef(clueButton);
  clue->onClick.AddPersistentListener([clueRef] {
    if (ClueButton* c = clueRef.get()) c->ShowCluePopup();
  });
  engine::Button* sew = ClothButton("SewButton", t, BOTTOM, AtBottom(1660, 880), {300, 300},
                                    "game/SewButton", art ? "" : "Game/Sew", 0, true, {});
  // A sew is judged against the needle where the player saw it when the
  // finger landed: a tap lasts long enough for the needle to move on.
  sew->SetClicksOnPress(true);
  // The sew button's own component (added with the sewing pieces) routes
  // the press, in the tutorial or out of it.
  Ref<GameObject> sewObject(sew->gameObject());
  sew->onClick.AddPersistentListener([sewObject] {
    if (!sewObject) return;
    if (auto* button = sewObject->GetComponent<::Velmo::SewButton>()) button->SewButtonClicked();
  });
  s.status->ClueButton = clueButton;
  s.status->SewButton = sew->gameObject();
  s.status->PauseButton = s.pause;
  pause->SetNavigation(engine::Navigation::ExplicitNavigation(nullptr, clue, nullptr, sew));
  clue->SetNavigation(engine::Navigation::ExplicitNavigation(pause, nullptr, nullptr, sew));
  sew->SetNavigation(engine::Navigation::ExplicitNavigation(pause, nullptr, clue, nullptr));

  // The pause popup: resume is the button Back presses. Leaving loses the
  // run, so the question is laid out reversed, as the exit question is: a
  // remote starts on resume, and a second OK never ends the run.
  if (GameObject* popupGo = engine::Resources::Instantiate("Popup/PopupSelection", s.popupCanvas)) {
    popupGo->SetName("PopupPause");
    if (auto* popup = popupGo->GetComponent<PopupSelection>()) {
      popup->SetDefault()->SetPhraseKey("Pause")->SetReverse(true);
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
      // Titled like every other popup, so its title strip is not left empty.
      popup->SetDefault()->SetTitleText("PopupTitle/Clue");
      clueButton->PopupClue = popup;
      if (popup->CloseButton) {
        // The clue read, the remote waits on the parts, not on pause.
        popup->CloseButton->onClick.AddPersistentListener(On(s.status, [](GameStatusManager& g) {
          g.UnPause();
          g.SelectOfferedPart();
        }));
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
      Kit::OverlayCanvas("DollButtonCanvas", mainGame->transform(), Order::PART_BUTTONS);
  canvas->GetComponent<engine::Canvas>()->SetOverrideSorting(true);
  // Along the bottom, between the clue and the sew button.
  Rect("PartButtons", canvas->transform(), {0.5f, 0.5f}, At(945, 900), {1100, 200});
  return canvas->GetComponent<engine::CanvasScaler>();
}

DollManager* BuildDoll(GameSceneWiring& s, const DollRecord& record, Transform* parent,
                       bool tutorial) {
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
  if (record.HasFigure) {
    doll->FigureLow = record.FigureLow;
    doll->FigureHigh = record.FigureHigh;
  }
  doll->IsTutorialDoll = tutorial;
  // The whole doll until its parts are built from the part pictures.
  GameObject* picture = GameObject::Create("Picture", go->transform());
  auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(doll->DollSprite);
  renderer->SetSortingOrder(Order::DOLL);
  return doll;
}

/// Built from its parts now, the doll keeps its whole picture as a dark
/// stain on the cloth under the body: the places of its torn-off parts show,
/// so the doll reads at its full size while it waits for them.
void LayDollShadow(DollManager& doll, const DollRecord& record) {
  engine::Transform* picture = doll.transform()->Find("Picture");
  if (!picture) return;
  auto* renderer = picture->gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  const float scale = record.DollSpriteSizeMultiplier;
  picture->SetLocalScale(engine::Vec3(scale, scale, 1));
  renderer->SetColor(DOLL_SHADOW);
  renderer->SetSortingOrder(Order::DOLL_SHADOW);
  // A stain has no detail to keep; at the close-ups its raster would
  // otherwise be as large as the body's.
  renderer->SetDetail(Theme::SOFT_ART_DETAIL);
}

void BuildEffects(GameSceneWiring& s) {
  GameObject* canvas = Overlay("EffectCanvas", s, Order::EFFECTS);
  s.status->SuccessEffect =
      BuildEffect(s, canvas->transform(), "SuccessEffect", "",
                  engine::Color::FromRGBA8(0xD9, 0xB8, 0x6A, 0x40), "Game/Sewn");
  // The anger closes in from the edges; a wash over the whole screen would
  // be a full-screen red flash, and the doll and caption stay readable.
  s.status->FailEffect =
      BuildEffect(s, canvas->transform(), "FailEffect", "game/FailVignette",
                  engine::Color::FromRGBA8(0x07, 0x05, 0x04, 0x80), "Game/Angry");
}

// The screens the flow switches between.
struct SceneScreens {
  GameObject* MainMenu = nullptr;
  GameObject* Gallery = nullptr;
  GameObject* Options = nullptr;
  GameObject* MainGame = nullptr;
  engine::CanvasScaler* PartButtons = nullptr;
};

bool RefuseScene(const std::string& problem, std::string* error, GameObject* root) {
  engine::Log::Error("The game scene is not started: {}", problem);
  if (error) *error = problem;
  if (root) engine::Destroy(root);
  BuildContentErrorScreen(problem, Order::MENU);
  return false;
}

// The managers' object and the event system's; returns the managers' object.
GameObject* BuildManagers(GameSceneWiring& s, GameScreen*& screen,
                          GameplayBackground*& background) {
  GameObject* managers = GameObject::Create("GameManager", s.root->transform());
  s.game = managers->AddComponent<GameManager>();
  s.status = managers->AddComponent<GameStatusManager>();
  managers->AddComponent<SelectionScene>()->Status = s.status;
  s.data = managers->AddComponent<GameDataManager>();
  s.dolls = managers->AddComponent<GameDollsManager>();
  s.difficulty = managers->AddComponent<GameDifficultyManager>();
  background = managers->AddComponent<GameplayBackground>();

  GameObject* eventSystem = GameObject::Create("EventSystem", s.root->transform());
  s.events = eventSystem->AddComponent<engine::EventSystem>();
  screen = eventSystem->AddComponent<GameScreen>();
  screen->EventSystem = s.events;
  screen->GameStatusManager = s.status;
  return managers;
}

void WireManagers(GameSceneWiring& s, const DollsData& dolls, const DifficultyData& difficulty) {
  s.difficulty->GamePointManager = s.points;
  s.difficulty->SetTables(difficulty);
  s.anger->SetScale(difficulty.AngryBar);
  s.points->GameData = s.data;
  s.data->GameDollsManager = s.dolls;
  s.data->GameStatusManager = s.status;
  s.dolls->GameData = s.data;
  s.dolls->GameStatus = s.status;
  s.dolls->NewDollPercents = dolls.NewDollPercents;
}

// Every doll of the roster and the tutorial's, each built from its parts;
// returns the first problem, or empty.
std::string BuildDolls(GameSceneWiring& s, const DollsData& data, Transform* table,
                       const SewingPieces& pieces, DollManager*& tutorialDoll) {
  std::string problem;
  GameObject* needle = pieces.Needle ? pieces.Needle->gameObject() : nullptr;
  if (s.idle) IdleScenery::AddNeedleGleam(needle, *s.idle, SewingPrefabs::NEEDLE_ORDER + 1);
  int dollIndex = 0;
  for (const DollRecord& record : data.Dolls) {
    DollManager* doll = BuildDoll(s, record, table, false);
    s.dolls->Dolls.emplace_back(doll);
    if (record.Parts.is_null()) continue;
    problem = BuildDollParts(*doll, record.Parts, record.PartsPath, record.DollPartOrder, pieces);
    if (!problem.empty()) break;
    if (s.idle) IdleScenery::AddDollLife(*doll, record.Key, *s.idle, dollIndex++, needle);
    LayDollShadow(*doll, record);
  }
  if (problem.empty() && data.TutorialDoll) {
    const DollRecord& record = *data.TutorialDoll;
    tutorialDoll = BuildDoll(s, record, table, true);
    if (!record.Parts.is_null()) {
      problem = BuildDollParts(*tutorialDoll, record.Parts, record.PartsPath, record.DollPartOrder,
                               pieces);
      if (problem.empty() && s.idle)
        IdleScenery::AddDollLife(*tutorialDoll, record.Key, *s.idle, dollIndex, needle);
      LayDollShadow(*tutorialDoll, record);
    }
  }
  return problem;
}

void WireFlow(GameSceneWiring& s, const SceneScreens& screens) {
  s.game->GameDifficultyManager = s.difficulty;
  s.game->GamePointManager = s.points;
  s.game->GameStatusManager = s.status;
  s.game->GameDollsManager = s.dolls;
  s.game->GameDataManager = s.data;
  s.game->Camera2D = s.camera2D;
  s.game->CameraShake = s.shake;
  s.game->DollButtonCanvas = screens.PartButtons;

  auto* tension = s.game->gameObject()->AddComponent<TensionMusic>();
  tension->AngryBar = s.anger;
  tension->GameStatusManager = s.status;

  s.status->MainMenuUI = screens.MainMenu;
  s.status->MainGameUI = screens.MainGame;
  s.status->GalleryUI = screens.Gallery;
  s.status->OptionUI = screens.Options;
  s.status->AngryBar = s.anger;
  s.status->GamePointManager = s.points;
  s.status->GameDifficultyManager = s.difficulty;
  s.status->GameDollsManager = s.dolls;
  s.status->GameDataManager = s.data;
  s.status->Camera = s.camera2D;
  s.status->CameraZoom = s.zoom;
  s.status->GameplayUI = s.gameplayUI;
}

// The game over, jumpscares, stories, gallery and achievements plug
// themselves into the flow's seams.
std::string BuildSceneNarrative(const GameSceneWiring& s, GameObject* managers,
                                const SceneScreens& screens, Transform* partButtonRow,
                                const DollsData& dolls) {
  NarrativeScene narrative;
  narrative.Root = s.root;
  narrative.Managers = managers;
  narrative.Game = s.game;
  narrative.Status = s.status;
  narrative.Data = s.data;
  narrative.Dolls = s.dolls;
  narrative.Zoom = s.zoom;
  narrative.GameplayUI = s.gameplayUI;
  narrative.Anger = s.anger;
  narrative.Pause = s.pause;
  narrative.PopupCanvas = s.popupCanvas;
  narrative.GalleryUI = screens.Gallery;
  narrative.OptionUI = screens.Options;
  narrative.PartButtons = partButtonRow ? partButtonRow->gameObject() : nullptr;
  narrative.DollsData = &dolls;
  narrative.Idle = s.idle;
  return BuildNarrative(narrative);
}

}  // namespace

bool BuildGameScene(std::string* error) {
  // The builders look art up to see whether it is painted before they use
  // it, and several screens show the same pictures: each file is parsed once.
  const engine::Resources::Hold art;
  // Content first: a scene on half its data is worse than none.
  auto dollsData = LoadDollsData();
  auto difficultyData = LoadDifficultyData();
  auto idleData = IdleMotionData::Load();
  std::string problem = !dollsData        ? dollsData.Error
                        : !difficultyData ? difficultyData.Error
                        : !idleData       ? idleData.Error
                                          : "";
  if (!problem.empty()) return RefuseScene(problem, error, nullptr);

  GameSceneWiring s;
  s.idle = &*idleData.Data;
  s.root = GameObject::Create("GameScene");
  GameScreen* screen = nullptr;
  GameplayBackground* background = nullptr;
  GameObject* managers = BuildManagers(s, screen, background);

  BuildCamera(s);
  BuildRoom(s, background);
  s.popupCanvas = Overlay("GamePopupCanvas", s, Order::GAME_POPUPS)->transform();

  SceneScreens screens;
  screens.MainMenu = BuildMainMenu(s);
  screens.Gallery = BuildGallery(s);
  screens.Options = BuildOptions(s, screen);
  screens.MainGame = BuildGameplay(s);
  screens.PartButtons = BuildPartButtonCanvas(screens.MainGame);
  BuildEffects(s);
  screen->CanvasRect = screens.MainMenu->rectTransform();

  WireManagers(s, *dollsData.Data, *difficultyData.Data);
  GameObject* table = GameObject::Create("Dolls", s.root->transform());
  engine::Transform* partButtonRow = screens.PartButtons->transform()->Find("PartButtons");
  const SewingPieces pieces =
      BuildSewingPieces(s.root->transform(), partButtonRow, s.status->SewButton.get(), s.status);
  DollManager* tutorialDoll = nullptr;
  problem = BuildDolls(s, *dollsData.Data, table->transform(), pieces, tutorialDoll);
  if (!problem.empty()) return RefuseScene(problem, error, s.root);

  WireFlow(s, screens);
  problem = BuildSceneNarrative(s, managers, screens, partButtonRow, *dollsData.Data);
  if (!problem.empty()) return RefuseScene(problem, error, s.root);

  if (tutorialDoll) {
    Transform* optionsPanel = screens.Options->transform()->Find("Panel");
    BuildTutorial({s.root, managers, s.game, s.status, s.data, s.camera, tutorialDoll,
                   s.dolls->Dolls.empty() ? nullptr : s.dolls->Dolls.front().get(),
                   s.popupCanvas->gameObject(),
                   optionsPanel ? optionsPanel->gameObject() : nullptr});
  }

  LinkOptionsRemote(screens.Options);

  // The scene opens on the main menu.
  screens.MainGame->SetActive(false);
  screens.Gallery->SetActive(false);
  screens.Options->SetActive(false);
  s.status->CurrentScreen = Screens::MainMenu;
  return true;
}

// Can be called again: work already done is recognised and skipped. Without the hub or either data
// store it returns without doing anything.
void StartUpServices() {
  Manager* hub = Manager::GetInstance();
  if (!hub) return;
  DataSelf* self = DataSelf::GetInstance();
  DataStatic* statics = DataStatic::GetInstance();
  if (!self || !statics) return;
  // An unset Localization marks the first call. The player's data and the static data are
  // initialised before the hub, and the hub loads its assets last.
  if (!self->Localization) {
    self->Initialize();
    statics->Initialize();
    hub->Initialize();
    hub->LoadAsset();
  }
  // The login sequence will own this step; until then a local player.
  if (!self->User || !self->Device) {
    // Stored data is tried first; the local player is created only when the user or the device
    // record is still missing after that.
    self->LoadDataFromDevice();
    if (!self->User || !self->Device) self->CreateUser("local");
  }
}

void EnterGameScene(engine::SceneManager& scenes) {
  // The enum's numeric value is the index given to the scene manager, so it has to match the order
  // in which scenes are registered.
  scenes.LoadScene(static_cast<int>(Enum::Scene::Game));
}

}  // namespace Velmo
