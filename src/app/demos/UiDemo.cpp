/*
 * Builds one canvas with a column of controls on the left and a scrolling list with its scrollbar
 * on the right, then links them for the direction keys. The buttons and the toggle report through
 * one shared function to the screen component, which writes to the status line and the log; the
 * slider updates its own label. Small components on the controls react to selection, one lighting
 * a frame and another scrolling the list. Links are made once all the controls exist, and the
 * first selection comes last, when those handlers are in place.
 */
#include "app/demos/UiDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <string>
#include <vector>

namespace app {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Navigation;
using engine::Rect;
using engine::Transform;

// Needs at least 2, since KeepInView divides by ROWS - 1.
constexpr int ROWS = 12;
constexpr float ROW_HEIGHT = 90;
constexpr float ROW_GAP = 10;

const Color BACKGROUND{0.07f, 0.06f, 0.08f, 1};
const Color PANEL{0.16f, 0.14f, 0.17f, 1};
const Color CONTROL{0.78f, 0.18f, 0.19f, 1};
const Color GOLD{1.0f, 0.78f, 0.25f, 1};
const Color TRACK{0.30f, 0.28f, 0.31f, 1};
const Color INK{0.95f, 0.92f, 0.88f, 1};
const Color DIM_INK{0.70f, 0.66f, 0.62f, 1};

// A tint only darkens, so controls rest dimmed and light up when selected.
engine::ColorBlock DemoColors() {
  engine::ColorBlock c;
  c.normalColor = {0.72f, 0.72f, 0.72f, 1};
  c.highlightedColor = {0.88f, 0.88f, 0.88f, 1};
  c.pressedColor = {0.50f, 0.50f, 0.50f, 1};
  c.selectedColor = {1, 1, 1, 1};
  c.disabledColor = {0.40f, 0.40f, 0.40f, 0.55f};
  c.fadeDuration = 0.08f;
  return c;
}

// A rectangle placed by its bottom-left corner in its parent's space (the
// canvas is 1920 by 1080 design pixels).
GameObject* Place(const std::string& name, Transform* parent, Rect r) {
  GameObject* go = GameObject::CreateUI(name, parent);
  engine::RectTransform* rt = go->rectTransform();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({r.x, r.y});
  rt->SetSizeDelta({r.width, r.height});
  return go;
}

// With the anchors on the parent's corners, the size is a difference from the parent's size: an
// inset of 10 gives -20 on each axis, 10 off every side.
void Stretch(GameObject* go, float inset = 0) {
  engine::RectTransform* rt = go->rectTransform();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({-2 * inset, -2 * inset});
}

engine::Image* Box(GameObject* go, Color c) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(c);
  return image;
}

engine::Text* Label(GameObject* go, const std::string& text, int size, Color c,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* label = go->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(c);
  label->SetAlignment(alignment);
  // Captions take no pointer, so a click on one reaches the control beneath.
  label->SetRaycastTarget(false);
  return label;
}

// A gold frame around the control while it holds the selection; it shows
// that select and deselect reach every handler on the object, not only the
// control itself.
class SelectionFrame : public engine::Behaviour,
                       public engine::ISelectHandler,
                       public engine::IDeselectHandler {
 public:
  void OnSelect(engine::BaseEventData&) override { Show(true); }
  void OnDeselect(engine::BaseEventData&) override { Show(false); }

 protected:
  // The strips are built once, hidden, as children of the control, so they follow its size.
  void Awake() override {
    constexpr float EDGE = 6;
    // Each entry pins a strip to one side through its anchors: bottom, top, left, right. Along the
    // side the size adds to the control's, across it the size is the thickness. On a control 600
    // wide the bottom strip is 612 by 6, reaching 6 past both ends so that the corners close.
    const struct {
      engine::Vec2 min, max, size;
    } edges[] = {
        {{0, 0}, {1, 0}, {2 * EDGE, EDGE}},
        {{0, 1}, {1, 1}, {2 * EDGE, EDGE}},
        {{0, 0}, {0, 1}, {EDGE, 2 * EDGE}},
        {{1, 0}, {1, 1}, {EDGE, 2 * EDGE}},
    };
    for (const auto& e : edges) {
      GameObject* edge = GameObject::CreateUI("Frame", transform());
      engine::RectTransform* rt = edge->rectTransform();
      rt->SetAnchors(e.min, e.max);
      rt->SetPivot({0.5f, 0.5f});
      rt->SetAnchoredPosition({0, 0});
      rt->SetSizeDelta(e.size);
      auto* image = edge->AddComponent<engine::Image>();
      image->SetColor(GOLD);
      image->SetRaycastTarget(false);
      image->SetEnabled(false);
      _edges.emplace_back(image);
    }
  }
  // A control switched off while selected must not come back with its frame still lit.
  void OnDisable() override { Show(false); }

 private:
  void Show(bool on) {
    // Strips that have been destroyed are passed over.
    for (const auto& e : _edges)
      if (engine::Image* image = e.get()) image->SetEnabled(on);
  }
  std::vector<engine::Ref<engine::Image>> _edges;
};

engine::Button* MakeButton(const std::string& name, Transform* parent, Rect r,
                           const std::string& caption) {
  GameObject* go = Place(name, parent, r);
  Box(go, CONTROL);
  auto* button = go->AddComponent<engine::Button>();
  button->SetColors(DemoColors());
  go->AddComponent<SelectionFrame>();
  GameObject* text = GameObject::CreateUI("Text", go->transform());
  Stretch(text);
  Label(text, caption, 40, INK);
  return button;
}

// Scrolls the list so that a row chosen with the remote is in view.
class KeepInView : public engine::Behaviour, public engine::ISelectHandler {
 public:
  KeepInView(engine::ScrollRect* view, int index) : _view(view), _index(index) {}
  // The normalized position is 1 at the top and 0 at the bottom, so the rows spread evenly
  // between: index 0 gives 1, index 5 about 0.55 and index 11 gives 0. The first and last rows
  // thus bring the list right to its ends.
  void OnSelect(engine::BaseEventData&) override {
    if (engine::ScrollRect* view = _view.get())
      view->SetVerticalNormalizedPosition(1.0f - static_cast<float>(_index) / (ROWS - 1));
  }

 private:
  engine::Ref<engine::ScrollRect> _view;
  int _index;
};

// Reports what the controls do on the status line, and the keys that are
// not bound to any control (Back, losing the gamepad).
class DemoScreen : public engine::Behaviour {
 public:
  explicit DemoScreen(engine::Text* status) : _status(status) {}

  // The log gets the line even when the status text is gone.
  void Report(const std::string& line) {
    if (engine::Text* status = _status.get()) status->SetText(line);
    engine::Log::Info("UI demo: {}", line);
  }

 protected:
  void OnEnable() override {
    if (engine::InputSystem* input = engine::InputSystem::Current()) {
      // Remembers which input system took the listener, so that OnDisable can tell whether it is
      // still the current one. With no input system both stay unset and OnDisable has nothing to
      // remove.
      _input = input;
      // The listener captures this object by raw pointer, so it must be removed before the object
      // goes; the id kept here is what removal needs.
      _lost = input->gamepadInUseDisconnected.AddListener(
          [this](int) { Report("Gamepad disconnected: the game would pause here"); });
    }
  }
  // The kept pointer is used only while it is still the current input system, as one that has been
  // replaced may no longer exist. Clearing it afterwards makes a second call harmless.
  void OnDisable() override {
    // The input system outlives every object; drop the listener with us.
    if (_input && engine::InputSystem::Current() == _input)
      _input->gamepadInUseDisconnected.RemoveListener(_lost);
    _input = nullptr;
  }
  // Back is polled each frame because no control on this screen handles it.
  void Update() override {
    if (engine::Input::backKeyDown()) Report("Back pressed: one level back");
  }

 private:
  engine::Ref<engine::Text> _status;
  engine::InputSystem* _input = nullptr;
  engine::ListenerId _lost = 0;
};

}  // namespace

void BuildUiDemo() {
  auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  GameObject* root = GameObject::CreateUI("Canvas");
  root->AddComponent<engine::Canvas>();
  // Scales by height alone, so the layout keeps its 1080 units from bottom to top on any screen
  // shape.
  root->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1.0f);
  Transform* canvas = root->transform();

  GameObject* background = GameObject::CreateUI("Background", canvas);
  Stretch(background);
  Box(background, BACKGROUND)->SetRaycastTarget(false);

  Label(Place("Title", canvas, {160, 940, 1600, 80}), "Grimsew interface check", 56, INK);
  Label(Place("Hint", canvas, {160, 880, 1600, 50}),
        "Arrows or D-pad move, Enter or A presses, Esc or B goes back; mouse and touch work too",
        28, DIM_INK);
  GameObject* statusGo = Place("Status", canvas, {160, 80, 1600, 50});
  engine::Text* status = Label(statusGo, "Ready", 32, GOLD, engine::TextAnchor::MiddleLeft);
  // The status text must exist first, as the component takes it in its constructor.
  const engine::Ref<DemoScreen> screen = root->AddComponent<DemoScreen>(status);
  // Each listener below keeps its own copy of this function. The reference inside is checked at
  // every call, so a late event after the screen is gone is dropped.
  auto report = [screen](const std::string& line) {
    if (DemoScreen* s = screen.get()) s->Report(line);
  };

  // Left column: buttons, toggle, slider, hold button.
  engine::Button* play = MakeButton("Play", canvas, {160, 740, 600, 100}, "Play");
  // The lambda captures this count by value and, being mutable, raises its own copy. The local
  // stays 0, and the first press reports 1.
  int presses = 0;
  play->onClick.AddPersistentListener([report, presses]() mutable {
    report("Play pressed " + std::to_string(++presses) + " times");
  });

  engine::Button* locked = MakeButton("Locked", canvas, {160, 620, 600, 100}, "Locked (disabled)");
  // Shows the disabled tint, and lets the navigation be tried across a control that cannot be
  // pressed.
  locked->SetInteractable(false);

  GameObject* toggleGo = Place("Subtitles", canvas, {160, 500, 600, 90});
  Box(toggleGo, PANEL);
  auto* toggle = toggleGo->AddComponent<engine::Toggle>();
  toggle->SetColors(DemoColors());
  toggleGo->AddComponent<SelectionFrame>();
  // Placed from the toggle's bottom-left corner: 15 + 60 + 15 fills its height of 90, and the
  // check mark sits 12 inside the box on each side. Neither takes the pointer, so the whole strip
  // acts as one toggle.
  GameObject* boxGo = Place("Box", toggleGo->transform(), {15, 15, 60, 60});
  Box(boxGo, TRACK)->SetRaycastTarget(false);
  GameObject* checkGo = Place("Check", boxGo->transform(), {12, 12, 36, 36});
  engine::Image* check = Box(checkGo, INK);
  check->SetRaycastTarget(false);
  // The toggle shows and hides this image with its state.
  toggle->SetGraphic(check);
  Label(Place("Label", toggleGo->transform(), {100, 0, 480, 90}), "Subtitles", 36, INK,
        engine::TextAnchor::MiddleLeft);
  // Set before the listener is added, so the starting state does not replace "Ready" on the status
  // line.
  toggle->SetIsOn(true);
  toggle->onValueChanged.AddPersistentListener(
      [report](bool on) { report(std::string("Subtitles ") + (on ? "on" : "off")); });

  Label(Place("Volume label", canvas, {160, 420, 300, 50}), "Volume", 32, INK,
        engine::TextAnchor::MiddleLeft);
  engine::Text* volumeText = Label(Place("Volume value", canvas, {560, 420, 200, 50}), "50%", 32,
                                   INK, engine::TextAnchor::MiddleRight);
  GameObject* sliderGo = Place("Volume", canvas, {160, 360, 600, 40});
  Box(sliderGo, TRACK);
  auto* slider = sliderGo->AddComponent<engine::Slider>();
  slider->SetColors(DemoColors());
  sliderGo->AddComponent<SelectionFrame>();
  GameObject* fillGo = GameObject::CreateUI("Fill", sliderGo->transform());
  Stretch(fillGo);
  Box(fillGo, CONTROL)->SetRaycastTarget(false);
  GameObject* handleGo = GameObject::CreateUI("Handle", sliderGo->transform());
  Stretch(handleGo);
  // Replaces the zero size set by Stretch. The handle is still stretched in height, so 24 is added
  // to the slider's 40: it stands 64 tall, 12 past the track above and below.
  handleGo->rectTransform()->SetSizeDelta({36, 24});
  Box(handleGo, INK);
  slider->SetFillRect(fillGo->rectTransform());
  slider->SetHandleRect(handleGo->rectTransform());
  // The tint goes to the handle, which leaves the track in its own colour.
  slider->SetTargetGraphic(handleGo->GetComponent<engine::Image>());
  // The range comes before the value, because a slider limits its value to the range and 50 would
  // not fit a smaller one. The listener is added after both, so the label's starting "50%" is
  // written by hand above and must match.
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  slider->SetValue(50);
  // Whole numbers are on, so the cast to int drops nothing.
  slider->onValueChanged.AddPersistentListener(
      [volume = engine::Ref<engine::Text>(volumeText)](float v) {
        if (engine::Text* t = volume.get()) t->SetText(std::to_string(static_cast<int>(v)) + "%");
      });

  engine::Button* hold = MakeButton("Hold", canvas, {160, 180, 600, 100}, "Hold me");
  // Sits on the same object as the button, so both get the pointer's events: the trigger reports
  // the press and the release, and the button still reports its click.
  auto* trigger = hold->gameObject()->AddComponent<engine::EventTrigger>();
  trigger->Get(engine::EventTriggerType::PointerDown)
      .AddPersistentListener([report](engine::BaseEventData&) { report("Holding"); });
  trigger->Get(engine::EventTriggerType::PointerUp)
      .AddPersistentListener([report](engine::BaseEventData&) { report("Released"); });
  hold->onClick.AddPersistentListener([report] { report("Hold button pressed"); });

  // Right column: a scrollable list and its scrollbar.
  GameObject* listGo = Place("List", canvas, {960, 180, 700, 660});
  Box(listGo, PANEL);
  // The list is its own viewport: rows scrolled out of it are cut off at its edges and take
  // no pointer there.
  listGo->AddComponent<engine::RectMask2D>();
  auto* list = listGo->AddComponent<engine::ScrollRect>();
  // The content is exactly as wide as the list, so only vertical scrolling has a use.
  list->SetHorizontal(false);
  // One gap above each row and one below the last: 12 * (90 + 10) + 10 = 1210.
  const float contentHeight = ROWS * (ROW_HEIGHT + ROW_GAP) + ROW_GAP;
  // Placed from the list's bottom-left corner at y = 660 - 1210 = -550, which brings the two top
  // edges together, so the list opens at row 1 with the rest hanging below.
  GameObject* content =
      Place("Content", listGo->transform(), {0, 660 - contentHeight, 700, contentHeight});
  list->SetContent(content->rectTransform());

  GameObject* barGo = Place("Scrollbar", canvas, {1680, 180, 40, 660});
  Box(barGo, TRACK);
  auto* bar = barGo->AddComponent<engine::Scrollbar>();
  bar->SetColors(DemoColors());
  barGo->AddComponent<SelectionFrame>();
  // Puts the value 1 at the top, the same sense as the list's vertical position.
  bar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
  GameObject* barHandle = GameObject::CreateUI("Handle", barGo->transform());
  Stretch(barHandle);
  Box(barHandle, INK);
  bar->SetHandleRect(barHandle->rectTransform());
  bar->SetTargetGraphic(barHandle->GetComponent<engine::Image>());
  // Ties the two together, so that dragging the bar scrolls the list and scrolling the list moves
  // the handle.
  list->SetVerticalScrollbar(bar);

  std::vector<engine::Button*> rows;
  for (int i = 0; i < ROWS; ++i) {
    // Counted down from the top, since y is measured from the content's bottom: the first row
    // starts at 1110 and ends at 1200, 10 below the top edge, and the last starts at 10.
    const float y = contentHeight - (static_cast<float>(i) + 1) * (ROW_HEIGHT + ROW_GAP);
    engine::Button* row = MakeButton("Row " + std::to_string(i + 1), content->transform(),
                                     {20, y, 660, ROW_HEIGHT}, "Row " + std::to_string(i + 1));
    // Works beside the selection frame added by MakeButton: one selection event lights the frame
    // and scrolls the row into view.
    row->gameObject()->AddComponent<KeepInView>(list, i);
    row->onClick.AddPersistentListener(
        [report, i] { report("Row " + std::to_string(i + 1) + " pressed"); });
    rows.push_back(row);
  }

  // Remote navigation: the left column top to bottom (the disabled button is
  // passed over), the list beside it, the scrollbar at the right edge.
  play->SetNavigation(Navigation::ExplicitNavigation(nullptr, locked, nullptr, rows.front()));
  // The arguments are the targets for up, down, left and right. The disabled button is linked in
  // both directions like its neighbours, so a move that passes over it still has somewhere to go.
  locked->SetNavigation(Navigation::ExplicitNavigation(play, toggle, nullptr, rows.front()));
  toggle->SetNavigation(Navigation::ExplicitNavigation(locked, slider, nullptr, rows.front()));
  // Left and right are free on the slider: they change the volume.
  slider->SetNavigation(Navigation::ExplicitNavigation(toggle, hold, nullptr, nullptr));
  // Last in the column, so down leads nowhere.
  hold->SetNavigation(Navigation::ExplicitNavigation(slider, nullptr, nullptr, rows.front()));
  for (int i = 0; i < ROWS; ++i) {
    // The ends do not wrap: the first row has nothing above it and the last nothing below. The
    // test also keeps i - 1 from turning into a huge index when i is 0.
    engine::Button* up = i > 0 ? rows[static_cast<size_t>(i - 1)] : nullptr;
    engine::Button* down = i + 1 < ROWS ? rows[static_cast<size_t>(i + 1)] : nullptr;
    // Left returns to Play from any row, not to the control the user came from, and right goes to
    // the scrollbar.
    rows[static_cast<size_t>(i)]->SetNavigation(
        Navigation::ExplicitNavigation(up, down, play, bar));
  }
  // Up and down are free on the scrollbar: they scroll.
  bar->SetNavigation(Navigation::ExplicitNavigation(nullptr, nullptr, rows.front(), nullptr));

  // The direction keys need a selected control to start from. Selecting Play this late also lights
  // its frame, as the handler is already attached.
  events->SetSelectedGameObject(play->gameObject());
}

}  // namespace app
