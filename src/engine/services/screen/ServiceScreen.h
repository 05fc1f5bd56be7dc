#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Text.h"
#include "engine/services/screen/ServiceScreenLook.h"
#include "engine/ui/EventInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

namespace engine::services {

/// Calls a handler when the back key (Escape, the remote's Back, gamepad B)
/// goes down while its screen is up, and takes the key (`Input::UseBackKey`)
/// so the game under the screen does not act on the same press. It sits on
/// the object of the screen's event system, whose cancel step hands it the
/// key before any Update; without an event system driver it reads the key
/// in its Update.
class BackKeyHandler final : public Behaviour, public ICancelHandler {
 public:
  std::function<void()> onBack;

  void OnCancel(BaseEventData& eventData) override;

 protected:
  void Update() override;

 private:
  void TakeBackKey();
};

/// One full-screen overlay of the local platform services (a house
/// advertisement, a game-services list, a rating dialog): its own canvas
/// above everything the game draws, an opaque backdrop that takes every
/// pointer press, and its own event system so the remote's direction keys
/// and OK reach its buttons while it is up. The objects survive scene
/// changes and are destroyed by `Close` (or with this object).
///
/// Layout is in canvas units of a 1920 by 1080 reference screen (a wider
/// screen adds width, a narrower one scales down, as the game's own canvases
/// do); controls keep out of the outer 5 % so nothing is lost to a
/// television's overscan, and no text is drawn smaller than MIN_TEXT_SIZE,
/// which reads from across a room. Pictures, fonts and colours come from the
/// look the game handed over (`SetLook`). Main thread only; needs a current
/// engine.
class ServiceScreen {
 public:
  /// Above every canvas the game uses.
  static constexpr int SORTING_ORDER = 30000;
  static constexpr int MIN_TEXT_SIZE = 28;

  /// The look of every view opened from now on.
  static void SetLook(ServiceScreenLook look);
  static const ServiceScreenLook& Look();
  /// The look's picture at `path`; null for an empty path or one that does
  /// not load.
  static std::shared_ptr<Sprite> Picture(const std::string& path);

  ServiceScreen() = default;
  ~ServiceScreen() { Close(); }
  ServiceScreen(const ServiceScreen&) = delete;
  ServiceScreen& operator=(const ServiceScreen&) = delete;

  /// Builds the overlay (closing one already open); false, with a warning,
  /// when there is no engine to build it in.
  bool Open(const std::string& name, Color backdrop);
  /// Takes the overlay away at once; its objects go at the end of the frame
  /// phase. Harmless when nothing is open.
  void Close();
  bool IsOpen() const;

  /// The root's rectangle, covering the screen.
  Transform* root() const;

  /// A UI object covering the part of `parent` between the anchors
  /// (fractions of the parent's size).
  static GameObject* AddRect(const std::string& name, Transform* parent, Vec2 anchorMin,
                             Vec2 anchorMax);
  /// A UI object of a fixed size, placed at `position` from the point
  /// `anchor` of `parent` (fractions), by its own point `pivot`.
  static GameObject* Place(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pivot,
                           Vec2 position, Vec2 size);
  /// A label in the look's font (bold or not), shrinking to fit its box but
  /// never below MIN_TEXT_SIZE.
  static Text* AddText(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                       const std::string& text, int fontSize, TextAnchor alignment,
                       Color color = Color::White(), bool bold = false);
  /// The look's picture `path` on `go`, kept to its aspect ratio; without
  /// the picture, `fallback` (nothing at all when its alpha is 0).
  static Image* AddPicture(GameObject* go, const std::string& path,
                           Color fallback = Color::Clear());
  /// The look's panel, 9-sliced over `go`.
  static Image* AddPanel(GameObject* go);
  /// A button: the look's cloth patch with a bold caption, its selected
  /// picture (or the warm tint) showing where the selection is; `onClick`
  /// runs on a click or on OK while it is selected.
  static Button* AddButton(const std::string& name, Transform* parent, Vec2 anchorMin,
                           Vec2 anchorMax, const std::string& caption, int fontSize,
                           std::function<void()> onClick);
  /// The button's caption label.
  static Text* CaptionOf(Button* button);

  /// Selects a control in this overlay's event system.
  void Select(Button* button);
  /// Runs `onBack` when the back key goes down while the overlay is up.
  void OnBackKey(std::function<void()> onBack);

  /// The phrase from the game's localization table, or `fallback` when the
  /// table is absent or lacks it.
  static std::string Phrase(std::string_view key, std::string_view fallback);

 private:
  Ref<GameObject> _root;
  Ref<BackKeyHandler> _backKey;
};

}  // namespace engine::services
