/*
 * Lays eight numbered holes in two facing rows, wires them with their threads, the needle, the
 * anger bar and the difficulty into the sewing components, and adds a Sew button. A press goes
 * through the button's listener to the sewing manager, which takes it from there. The screen
 * component only polls: it writes the status line and, when the wound object has gone inactive,
 * starts the wound again after a pause. The wound object stays inactive while it is wired and is
 * switched on only once the needle has been reset.
 */
#include "app/demos/SweepDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/sewing/DollPartSewPoint.h"
#include "game/gameplay/sewing/SewNeedle.h"
#include "game/gameplay/sewing/SewPoint.h"
#include "game/gameplay/sewing/SewPointManager.h"
#include "game/gameplay/sewing/SewingGameplayManager.h"
#include "game/gameplay/sewing/SewingPrefabs.h"

#include <fmt/format.h>

#include <string>

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Must be even: holes are used in pairs, one below and one above, with a thread for each pair.
constexpr int POINTS = 8;
constexpr float SPACING = 1.6f;
constexpr float ROW_Y = 0.9f;
constexpr float HOLE_TIME = 0.5f;
const Color CLOTH = Color::FromRGBA8(0x2A, 0x1C, 0x1E);
const Color WOUND = Color::FromRGBA8(0x5C, 0x12, 0x16);
const Color THREAD = Color::FromRGBA8(0xB3, 0x1B, 0x22);
const Color INK = Color::FromRGBA8(0xF2, 0xE6, 0xC8);
const Color DIM_INK = Color::FromRGBA8(0xB8, 0xA8, 0x90);

// Even ids lie in the lower row and odd ones above, two to a column, with the columns centred on x
// = 0. The integer division gives the column: ids 0 and 1 are in column 0 at x = (0 - 1.5) * 1.6 =
// -2.4, ids 6 and 7 in column 3 at x = 2.4.
Vec2 Place(int id) {
  const float x = (static_cast<float>(id / 2) - (POINTS / 2 - 1) / 2.0f) * SPACING;
  return {x, id % 2 == 0 ? -ROW_Y : ROW_Y};
}

// The size is applied as scale to a plain 100 by 100 pixel sprite, so anything parented to the box
// would be stretched with it. A higher order draws in front.
GameObject* Box(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size, Color c,
                int order) {
  GameObject* go = GameObject::Create(name, parent);
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::CreateSolid(name, {100, 100}));
  sprite->SetColor(c);
  sprite->SetSortingOrder(order);
  go->transform()->SetLocalPosition(Vec3(at.x, at.y, 0));
  go->transform()->SetLocalScale(Vec3(size.x, size.y, 1));
  return go;
}

// One point serves as both anchors, so the position is an offset from that point of the parent and
// the size is the true size, whatever the parent measures.
engine::Text* Label(engine::Transform* canvas, const std::string& name, Vec2 anchor, Vec2 at,
                    Vec2 size, int fontSize, Color c) {
  GameObject* go = GameObject::CreateUI(name, canvas);
  engine::RectTransform* rt = go->rectTransform();
  rt->SetAnchors(anchor, anchor);
  rt->SetAnchoredPosition(at);
  rt->SetSizeDelta(size);
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(c);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  // Lets a click on the text reach the button behind it.
  text->SetRaycastTarget(false);
  if (auto font = engine::Resources::Load<engine::Font>("Font/Calibri")) text->SetFont(font);
  return text;
}

// Keeps the counters on screen current and starts the wound again once it
// is closed, so the demo can be played for as long as one likes.
class SweepDemoScreen : public engine::Behaviour {
 public:
  engine::Ref<Velmo::SewPointManager> Manager;
  engine::Ref<Velmo::SewingGameplayManager> Sewing;
  engine::Ref<Velmo::AngryBar> Bar;
  engine::Ref<engine::Text> Status;
  int Rounds = 0;
  // Seconds until the wound starts again; a negative value means no restart is pending.
  float RestartIn = -1;

 protected:
  void Update() override {
    Velmo::SewPointManager* manager = Manager.get();
    if (!manager) return;
    // The wound object being inactive is taken as the sign that the wound is closed.
    if (!manager->gameObject()->activeSelf()) {
      // Entered once for each closed wound: the countdown leaves the negative range here and goes
      // back to it only when the wound restarts, so Rounds rises by one and not once a frame.
      if (RestartIn < 0) {
        RestartIn = 1.2f;
        ++Rounds;
      }
      RestartIn -= engine::Time::deltaTime();
      if (RestartIn <= 0) {
        RestartIn = -1;
        // The reset comes before the activation, so the wound does not come back on with the last
        // round's state.
        Sewing->ResetSewingGameplay();
        manager->gameObject()->SetActive(true);
      }
    }
    // CurrentSewPoint counts from 0 while the holes are labelled from 1, hence the + 1. A missing
    // bar shows as 0 anger.
    if (engine::Text* status = Status.get())
      status->SetText(fmt::format("Next hole {}   Anger {}   Wounds closed {}",
                                  manager->CurrentSewPoint + 1, Bar ? Bar->GetAngerAmount() : 0,
                                  Rounds));
  }
};

}  // namespace

void BuildSweepDemo() {
  auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Stands back from z = 0, the plane where the cloth, holes and threads lie.
  cameraObject->transform()->SetLocalPosition(Vec3(0, 0, -10));
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(CLOTH);

  GameObject* world = GameObject::Create("Sweep");
  Box("Cloth", world->transform(), {0, 0}, {16, 6}, Color::FromRGBA8(0x3B, 0x2A, 0x2A), 0);
  Box("Wound", world->transform(), {0, 0}, {13, 0.5f}, WOUND, 1);

  auto* bar = GameObject::Create("AngryBar")->AddComponent<Velmo::AngryBar>();
  auto* difficulty = GameObject::Create("Difficulty")->AddComponent<Velmo::GameDifficultyManager>();
  difficulty->CurrentNeedleSpeedPerHole = HOLE_TIME;
  difficulty->CurrentMistakeWrongHoleAmount = 10;
  difficulty->CurrentMistakeMissedAllHolesAmount = 5;

  auto* sewing = world->AddComponent<Velmo::SewingGameplayManager>();
  GameObject* needleObject = Velmo::SewingPrefabs::SweepNeedle()->Instantiate(world->transform());
  auto* needle = needleObject->GetComponent<Velmo::SewNeedle>();
  // The first pair of points spans the lower row, hole 0 to hole 6, and the second the upper row,
  // hole 1 to hole 7. Both run from x = -2.4 to 2.4, at y = -0.9 and 0.9.
  needle->StartPos1 = Place(0);
  needle->EndPos1 = Place(POINTS - 2);
  needle->StartPos2 = Place(1);
  needle->EndPos2 = Place(POINTS - 1);
  needle->CircleColliderRadius = 0.12f;
  needleObject->transform()->SetLocalScale(Vec3(0.8f, 0.8f, 1));

  GameObject* wound = GameObject::Create("WoundPoints", world->transform());
  // Switched off before any component is added, so the manager and the holes are not enabled half
  // wired; the activation at the end of the build brings them up together.
  wound->SetActive(false);
  auto* manager = wound->AddComponent<Velmo::SewPointManager>();
  manager->SewingGameplayManager = sewing;
  manager->SewNeedle = needle;
  manager->angryBar = bar;
  manager->gameDifficulty = difficulty;
  for (int id = 0; id < POINTS; ++id) {
    GameObject* go = Velmo::SewingPrefabs::SewPoint()->Instantiate(wound->transform());
    // The pooled hole's own parts, made a scene-placed one: its sweep-point
    // component takes the place of the pooled one.
    if (auto* pooled = go->GetComponent<Velmo::DollPartSewPoint>())
      engine::DestroyImmediate(pooled);
    // A world position, which equals the local one here because both parents are left at the
    // origin.
    go->transform()->SetPosition(Vec3(Place(id).x, Place(id).y, 0));
    go->transform()->SetLocalScale(Vec3(0.3f, 0.3f, 1));
    // Labels count from 1: hole 0 shows "1". A prefab without this child is left as it is.
    if (engine::Transform* number = go->transform()->Find("Number/Text"))
      if (auto* text = number->gameObject()->GetComponent<engine::Text>())
        text->SetText(std::to_string(id + 1));
    // Numbers go on the outer side, away from the wound: below the lower row and above the upper.
    // The offset is in the hole's own space, so its scale of 0.3 turns 1.4 into 0.42 world units.
    if (engine::Transform* number = go->transform()->Find("Number"))
      number->SetLocalPosition(Vec3(0, id % 2 == 0 ? -1.4f : 1.4f, 0));
    auto* point = go->AddComponent<Velmo::SewPoint>();
    // The holes are added in id order, so a hole's Id is also its index in SewPoints. Both must
    // change together.
    point->Id = id;
    point->SewPointManager = manager;
    manager->SewPoints.emplace_back(point);
  }
  // Thread k joins holes 2k and 2k + 1 straight across the wound: thread 0 joins ids 0 and 1,
  // thread 3 ids 6 and 7. It sits at index k in SewStrings and starts hidden.
  for (int k = 0; k < POINTS / 2; ++k) {
    GameObject* go = GameObject::Create("SewString", wound->transform());
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, Vec3(Place(2 * k).x, Place(2 * k).y, 0));
    line->SetPosition(1, Vec3(Place(2 * k + 1).x, Place(2 * k + 1).y, 0));
    line->SetWidth(0.08f);
    line->SetColor(THREAD);
    line->SetSortingOrder(Velmo::SewingPrefabs::THREAD_ORDER);
    manager->SewStrings.emplace_back(go->AddComponent<Velmo::SewString>());
    go->SetActive(false);
  }
  sewing->SewPointManagers.emplace_back(manager);

  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  canvasObject->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1.0f);
  engine::Transform* canvas = canvasObject->transform();
  Label(canvas, "Title", {0.5f, 1}, {0, -110}, {1600, 80}, 56, INK)
      ->SetText("Sweep needle: sew the holes in their order");
  Label(canvas, "Hint", {0.5f, 1}, {0, -180}, {1600, 50}, 30, DIM_INK)
      ->SetText("Press Sew (Enter, Space, A, click or tap) when the needle is over the next hole");
  engine::Text* status = Label(canvas, "Status", {0.5f, 0}, {-200, 130}, {1100, 60}, 36, INK);

  GameObject* buttonObject = GameObject::CreateUI("SewButton", canvas);
  engine::RectTransform* rt = buttonObject->rectTransform();
  rt->SetAnchors({1, 0}, {1, 0});
  rt->SetAnchoredPosition({-260, 130});
  rt->SetSizeDelta({340, 150});
  auto* image = buttonObject->AddComponent<engine::Image>();
  image->SetColor(Color::FromRGBA8(0x8E, 0x1B, 0x20));
  auto* button = buttonObject->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  Label(buttonObject->transform(), "Label", {0.5f, 0.5f}, {0, 0}, {340, 150}, 48, INK)
      ->SetText("Sew");
  // The listener holds a checked reference instead of the raw pointer, so a press after the sewing
  // component is gone does nothing.
  engine::Ref<Velmo::SewingGameplayManager> sewingRef(sewing);
  button->onClick.AddPersistentListener([sewingRef] {
    if (sewingRef) sewingRef->SewButtonClicked();
  });
  sewing->SewButton = buttonObject;

  auto* screen = canvasObject->AddComponent<SweepDemoScreen>();
  screen->Manager = manager;
  screen->Sewing = sewing;
  screen->Bar = bar;
  screen->Status = status;

  // Needs the start and end points set above, and comes before the wound is switched on so that
  // play begins from a reset needle.
  needle->ResetSewNeedle();
  wound->SetActive(true);
  // With the button selected from the start, Enter or gamepad A works without a pointer.
  events->SetSelectedGameObject(buttonObject);
}

}  // namespace app
