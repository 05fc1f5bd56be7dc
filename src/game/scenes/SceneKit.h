#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Velmo::SceneKit {

// The game's palette (dark stitched cloth, bone thread, old blood).
inline const engine::Color BONE = engine::Color::FromRGBA8(0xE6, 0xD8, 0xBA);
inline const engine::Color DIM_BONE = engine::Color::FromRGBA8(0xB5, 0xA6, 0x8C);
inline const engine::Color BLOOD = engine::Color::FromRGBA8(0x8E, 0x1C, 0x1C);
inline const engine::Color SOOT = engine::Color::FromRGBA8(0x12, 0x0C, 0x0E);
inline const engine::Color CLOTH = engine::Color::FromRGBA8(0x2A, 0x1E, 0x22);
inline const engine::Color BRASS = engine::Color::FromRGBA8(0xD9, 0xB8, 0x6A);

/// Design sizes at the 1080-pixel height; nothing a player reads is smaller.
constexpr int TITLE_SIZE = 72;
constexpr int HEADING_SIZE = 48;
constexpr int BODY_SIZE = 36;
constexpr int SMALL_SIZE = 30;

/// The art at "Sprite/<path>", or null when it is missing (the caller then
/// draws a plain colour instead of the loader's checker).
std::shared_ptr<engine::Sprite> Art(const std::string& path);

/// A rectangle anchored at `anchor` of its parent, `position` from there.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = {0.5f, 0.5f});
engine::GameObject* Stretched(const std::string& name, engine::Transform* parent);

/// An image of the art, or of `fallback` when the art is missing.
engine::Image* Picture(engine::GameObject* go, const std::string& art, engine::Color fallback,
                       bool sliced = false);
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

}  // namespace Velmo::SceneKit
