/*
 * Builds a screen with a column of six buttons, each opening one of the shared popups or a stacked
 * run of three, and two text lines that show the state. The driver component owns the actions: a
 * button calls it, it asks the popup manager for a popup, sets texts and listeners and shows it,
 * and the listener writes the answer back to the screen. The driver also starts the stacked run by
 * itself, so its popup manager must be set before its Start runs.
 */
#include "app/demos/PopupDemo.h"

#include "app/demos/Demos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Helper.h"
#include "game/core/ScreenBase.h"
#include "game/ui/kit/Theme.h"
#include "game/ui/popup/PopupConsent.h"
#include "game/ui/popup/PopupInfo.h"
#include "game/ui/popup/PopupManager.h"
#include "game/ui/popup/PopupNotification.h"
#include "game/ui/popup/PopupPrefabs.h"
#include "game/ui/popup/PopupSelection.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using Velmo::PopupBase;

const Color BACKDROP = Color::FromRGBA8(0x0E, 0x0A, 0x0A);
const Color INK = Velmo::Theme::BONE;
const Color DIM_INK = Color::FromRGBA8(0xA8, 0x9C, 0x86);

// Inside the outer 5 % a television may crop.
constexpr float SAFE_X = 110;
// Distances are in canvas units, and the rows and text lines below are all placed from these two
// margins.
constexpr float SAFE_Y = 70;
constexpr float BUTTON_WIDTH = 470;
constexpr float BUTTON_HEIGHT = 84;
constexpr float BUTTON_GAP = 18;
constexpr float AUTO_OPEN_GAP = 0.6f;

std::shared_ptr<engine::Font> DemoFont(bool bold) {
  return engine::Resources::Load<engine::Font>(bold ? "Font/Carlito-Bold" : "Font/Calibri");
}

// Both anchors are the same point, so the size given is the object's real size and does not
// stretch with the parent. The position is measured from that point to the pivot.
GameObject* Place(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pivot,
                  Vec2 position, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  engine::RectTransform* rect = go->rectTransform();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return go;
}

engine::Text* Label(GameObject* go, std::string text, int size, Color color, bool bold,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  auto* label = go->AddComponent<engine::Text>();
  // Without the font file the label keeps the component's own font setting.
  if (auto font = DemoFont(bold)) label->SetFont(std::move(font));
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  // Captions lie over their buttons, so a label that took the pointer would keep taps from the
  // button below.
  label->SetRaycastTarget(false);
  return label;
}

// The demo's screen: it registers the scene's selection service the way the
// game's screens do.
class DemoScreen : public Velmo::ScreenBase {
 protected:
  // The base class does its set-up in OnCreate and OnFirstFrame, and these two overrides are what
  // call them here.
  void Awake() override { OnCreate(); }
  void Start() override { OnFirstFrame(); }
};

// Opens the popups and reports what the player answers. On a television the
// popups themselves hand the selection back to the button that opened them.
class PopupDemoDriver : public engine::Behaviour {
 public:
  engine::Ref<Velmo::PopupManager> Popups;
  engine::Ref<engine::Text> Status;
  engine::Ref<engine::Text> Answer;
  std::vector<engine::Ref<engine::Button>> Buttons;

  void OpenInfo() {
    // A null popup means there is nothing to show, and the press is dropped. The other open
    // methods do the same.
    if (Velmo::PopupInfo* popup = Popups->Info())
      popup->SetPhraseKey("NoConnection")
          ->SetButtonListener([this] { Report("Info closed"); })
          ->Show();
  }
  void OpenSelection(bool reversed) {
    Velmo::PopupSelection* popup = Popups->Selection();
    if (!popup) return;
    popup->SetPhraseKey("ExitGame")
        ->SetReverse(reversed)
        ->SetConfirmListener([this] { Report("Confirmed: the game would quit here"); })
        ->SetRejectListener([this] { Report("Rejected: staying"); });
    popup->Show();
  }
  void OpenNotification() {
    Velmo::PopupNotification* popup = Popups->Notification();
    if (!popup) return;
    popup->SetRewardText("25 coins")->SetButtonListener([this] { Report("Reward taken"); });
    popup->SetCustomIcon(engine::Resources::Load<engine::Sprite>("Icon/VelmoCoin"), 1.2f);
    popup->Show();
  }
  void OpenConsent() {
    if (Velmo::PopupConsent* popup = Popups->Consent())
      popup->Show([this](bool yes) { Report(yes ? "Consent given" : "Consent refused"); });
  }
  void OpenAllStacked() {
    // Stops a sequence still running before starting a new one. Two at once would open the same
    // popups in mixed order.
    StopAllTasks();
    StartTask(OpenInTurn());
  }

 protected:
  void Start() override {
    // A button is selected before any popup opens, so direction keys have a place to start from.
    if (!Buttons.empty()) Velmo::Helper::SetSelectSelectable(Buttons.front().get());
    OpenAllStacked();
  }

  void Update() override {
    // Read from the popups' shared state each frame and not counted here, so popups closed with
    // Back are reflected too.
    const auto& stack = PopupBase::PopupStack();
    if (Status)
      Status->SetText(
          fmt::format("Popups open: {}{}", stack.size(),
                      PopupBase::AlredyTriggerClose ? "   (animating: Back waits)" : ""));
  }

 private:
  // Opens at about 0.3, 0.9 and 1.5 seconds and reports the pass finished at about 2.1. Real time
  // is used so that the sequence goes on even while the game's time scale is zero. The last wait
  // leaves the third popup on screen for a moment before a one-pass run quits.
  engine::Task OpenInTurn() {
    co_await engine::WaitForSecondsRealtime(0.3f);
    OpenInfo();
    co_await engine::WaitForSecondsRealtime(AUTO_OPEN_GAP);
    OpenSelection(true);
    co_await engine::WaitForSecondsRealtime(AUTO_OPEN_GAP);
    OpenNotification();
    co_await engine::WaitForSecondsRealtime(AUTO_OPEN_GAP);
    DemoPassFinished();
  }

  void Report(const std::string& what) {
    if (Answer) Answer->SetText("Last: " + what);
  }
};

// Makes one row of the column: grey image, button, sprite states, caption. The image is both what
// is drawn and what the button swaps sprites on, so it has to exist before the button is set up.
engine::Button* DemoButton(PopupDemoDriver* driver, Transform* parent, int row,
                           const std::string& caption, std::function<void()> action) {
  // The first row starts 150 below the top margin, which leaves room for the title. Row 0 is at
  // -220, row 1 at -322 (84 high plus a gap of 18) and row 5 at -730.
  const float y = -SAFE_Y - 150 - static_cast<float>(row) * (BUTTON_HEIGHT + BUTTON_GAP);
  GameObject* go =
      Place(caption, parent, {0, 1}, {0, 1}, {SAFE_X, y}, {BUTTON_WIDTH, BUTTON_HEIGHT});
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(engine::Resources::Load<engine::Sprite>("Sprite/ui/PopupButtonGrey"));
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  button->SetTransition(engine::Transition::SpriteSwap);
  engine::SpriteState states;
  states.selectedSprite =
      engine::Resources::Load<engine::Sprite>("Sprite/ui/PopupButtonGreySelected");
  // Selection by remote and hovering with a mouse look alike.
  states.highlightedSprite = states.selectedSprite;
  states.pressedSprite =
      engine::Resources::Load<engine::Sprite>("Sprite/ui/PopupButtonGreyPressed");
  button->SetSpriteState(states);
  // The listener holds a Ref and tests it, so a click that comes after the driver is gone runs
  // nothing. The raw pointer could not tell.
  engine::Ref<PopupDemoDriver> owner(driver);
  button->onClick.AddPersistentListener([owner, run = std::move(action)] {
    if (owner) run();
  });
  GameObject* label = GameObject::CreateUI("Caption", go->transform());
  label->rectTransform()->StretchToParent();
  Label(label, caption, 34, INK, true, engine::TextAnchor::MiddleCenter);
  return button;
}

}  // namespace

// Order matters here: popup prefabs are registered first and the manager loads its popups last,
// when the phrases, the event system and the screen are there.
void BuildPopupDemo() {
  Velmo::RegisterPopupPrefabs();
  // A table already in the world is kept. The popups are given phrase keys and not texts, so one
  // has to be loaded before they show.
  if (!engine::FindObjectOfType<engine::Localization>(true)) {
    auto* table = GameObject::Create("Localization")->AddComponent<engine::Localization>();
    table->Load((engine::Resources::AssetsRoot() / "data" / "Localization.json").string());
  }

  auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  auto* screen = GameObject::Create("PopupDemoScreen")->AddComponent<DemoScreen>();
  screen->EventSystem = events;

  GameObject* canvasObject = GameObject::CreateUI("DemoCanvas");
  canvasObject->AddComponent<engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  // A match of 1 scales by height alone, so the rows keep their share of the screen height on wide
  // and narrow windows alike.
  scaler->SetMatchWidthOrHeight(1);
  Transform* canvas = canvasObject->transform();
  screen->CanvasRect = canvasObject->rectTransform();

  GameObject* backdrop = GameObject::CreateUI("Backdrop", canvas);
  backdrop->rectTransform()->StretchToParent();
  backdrop->AddComponent<engine::Image>()->SetColor(BACKDROP);
  Label(Place("Title", canvas, {0, 1}, {0, 1}, {SAFE_X, -SAFE_Y}, {1200, 70}), "Grimsew: popups",
        52, INK, true);
  Label(Place("Help", canvas, {0, 0}, {0, 0}, {SAFE_X, SAFE_Y}, {1700, 80}),
        "Tap or click the buttons. Back (Esc, gamepad B) closes the top popup.\n"
        "With --tv: arrows or D-pad move the selection, Enter or gamepad A presses.",
        30, DIM_INK, false);

  GameObject* driverObject = GameObject::Create("PopupDemo");
  auto* driver = driverObject->AddComponent<PopupDemoDriver>();
  // The bottom lines are stacked by hand: help covers 70 to 150 from the bottom edge, the answer
  // 160 to 200 and the status 200 to 244. A taller help text would run into the answer.
  driver->Status =
      Label(Place("Status", canvas, {0, 0}, {0, 0}, {SAFE_X, SAFE_Y + 130}, {1200, 44}), "", 32,
            INK, true);
  driver->Answer = Label(Place("Answer", canvas, {0, 0}, {0, 0}, {SAFE_X, SAFE_Y + 90}, {1200, 40}),
                         "Last: nothing yet", 30, DIM_INK, false);

  engine::Ref<PopupDemoDriver> d(driver);
  // Turns a driver method without arguments into a button action. OpenSelection takes one, so its
  // two buttons have their own lambdas.
  auto call = [d](void (PopupDemoDriver::*fn)()) {
    return [d, fn] {
      if (d) (d.get()->*fn)();
    };
  };
  // Kept in row order, because the navigation below takes neighbours in this list for neighbours
  // on screen.
  driver->Buttons = {
      DemoButton(driver, canvas, 0, "Info", call(&PopupDemoDriver::OpenInfo)),
      DemoButton(driver, canvas, 1, "Question",
                 [d] {
                   if (d) d->OpenSelection(false);
                 }),
      DemoButton(driver, canvas, 2, "Question, reversed",
                 [d] {
                   if (d) d->OpenSelection(true);
                 }),
      DemoButton(driver, canvas, 3, "Reward", call(&PopupDemoDriver::OpenNotification)),
      DemoButton(driver, canvas, 4, "Consent", call(&PopupDemoDriver::OpenConsent)),
      DemoButton(driver, canvas, 5, "All three, stacked", call(&PopupDemoDriver::OpenAllStacked)),
  };
  // A column: up and down walk it and stop at its ends.
  for (size_t i = 0; i < driver->Buttons.size(); ++i) {
    // Button 0 gets no upper neighbour and button 5 no lower one. Left and right are null for the
    // whole column, so those keys leave the selection where it is.
    engine::Selectable* up = i > 0 ? driver->Buttons[i - 1].get() : nullptr;
    engine::Selectable* down =
        i + 1 < driver->Buttons.size() ? driver->Buttons[i + 1].get() : nullptr;
    driver->Buttons[i]->SetNavigation(
        engine::Navigation::ExplicitNavigation(up, down, nullptr, nullptr));
  }

  // The shared popups, built the way the hub builds them.
  auto* popups = GameObject::Create("PopupHub")->AddComponent<Velmo::PopupManager>();
  popups->LoadAsset();
  // The open methods use this reference without a test, so it is set before the first frame can
  // start the sequence or deliver a click.
  driver->Popups = popups;
}

}  // namespace app
