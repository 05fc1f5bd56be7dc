#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Text.h"
#include "game/ui/kit/Theme.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

/// The pieces every screen of the game is built from: rectangles, pictures,
/// labels, cloth buttons and the overlay canvases they sit on.
namespace Velmo::Kit {

/// The art at "Sprite/<path>", or null when it is missing (the caller then
/// draws a plain colour instead of the loader's checker).
std::shared_ptr<engine::Sprite> Art(const std::string& path);

/// A screen-space overlay canvas at the 1920x1080 design size, drawn at
/// `sortingOrder` (one of Theme::Order) among the other overlays.
engine::GameObject* OverlayCanvas(const std::string& name, engine::Transform* parent,
                                  int sortingOrder);

/// A rectangle anchored at `anchor` of its parent, `position` from there.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = {0.5f, 0.5f});
/// A user-interface object that fills its parent.
engine::GameObject* Stretched(const std::string& name, engine::Transform* parent);

/// An image of the art, or of `fallback` when the art is missing.
engine::Image* Picture(engine::GameObject* go, const std::string& art, engine::Color fallback,
                       bool sliced = false);

/// Text in the game's faces at one size, not taking taps.
engine::Text* Text(engine::GameObject* go, int size, engine::Color color, bool bold = true,
                   engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// Text that shrinks to fit its box, down to `minSize`, from `size`.
engine::Text* FittedText(engine::GameObject* go, int size, int minSize, engine::Color color,
                         bool bold = true);

/// A label showing a phrase of the localization table.
engine::Text* Label(engine::GameObject* go, std::string_view phrase, int size, engine::Color color,
                    bool bold = true);
engine::Text* VerbatimLabel(engine::GameObject* go, std::string text, int size, engine::Color color,
                            bool bold = true);

/// A cloth button drawn from `art` ("screens/PlayButton"), whose
/// "<art>Selected" and "<art>Pressed" show where the selection is and the
/// press; the popups' red or grey patch stands in while the art is missing.
/// The caption (a phrase; none when empty) is centred in the part right of
/// `captionInset` design pixels, where the art carries its icon.
engine::Button* ClothButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, const std::string& art,
                            std::string_view phrase, float captionInset, bool red,
                            std::function<void()> onClick);

/// Keeps a cloth button's caption between its icon (`left` design pixels)
/// and the stitched rim on its right (`right`), where a long caption would
/// otherwise run over the thread. Only for drawn art: the stand-in patch
/// has neither icon nor rim.
void CaptionBetween(engine::Button* button, float left, float right);

/// A world-space picture of the art at `size` world units, or a solid
/// `fallback` rectangle when the art is missing.
engine::GameObject* WorldPicture(const std::string& name, engine::Transform* parent,
                                 const std::string& art, engine::Vec2 size, engine::Color fallback,
                                 int sortingOrder);

/// The screen a refused content file leaves: a title and the one message
/// naming the file, the field and the value, on an overlay canvas of its own
/// ("ContentErrorCanvas") drawn at `sortingOrder`. It reads before the
/// phrases are loaded (they may be what failed).
engine::GameObject* BuildContentErrorScreen(const std::string& error, int sortingOrder);

}  // namespace Velmo::Kit
