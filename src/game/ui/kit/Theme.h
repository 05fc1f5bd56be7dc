#pragma once

#include "engine/core/Math.h"

/// The game's look in one place: the palette of stitched cloth and bone
/// thread, the sizes text is set at, and the order everything is drawn in.
/// Screens take their colours, sizes and orders from here so that screens
/// made at different times look like one game.
namespace Velmo::Theme {

// Palette. Bone is the thread titles and captions are sewn in; cream and
// stitch are the lighter and the darker of the running stitches.
inline const engine::Color BONE = engine::Color::FromRGBA8(0xE6, 0xD8, 0xBA);
inline const engine::Color CREAM = engine::Color::FromRGBA8(0xF4, 0xEA, 0xD2);
inline const engine::Color LINEN = engine::Color::FromRGBA8(0xF0, 0xE6, 0xD0);
inline const engine::Color STITCH = engine::Color::FromRGBA8(0xD9, 0xCD, 0xB4);
inline const engine::Color PARCHMENT = engine::Color::FromRGBA8(0xCF, 0xC2, 0xA8);
inline const engine::Color DIM_BONE = engine::Color::FromRGBA8(0xB5, 0xA8, 0x8E);
inline const engine::Color FADED = engine::Color::FromRGBA8(0x9A, 0x8E, 0x78);
inline const engine::Color ASH = engine::Color::FromRGBA8(0x8A, 0x7F, 0x6A);
inline const engine::Color BRASS = engine::Color::FromRGBA8(0xD9, 0xB8, 0x6A);
inline const engine::Color OLD_BRASS = engine::Color::FromRGBA8(0xC9, 0xA5, 0x4A);
inline const engine::Color SELECTION = engine::Color::FromRGBA8(0xF0, 0xB4, 0x5A);
inline const engine::Color BLOOD = engine::Color::FromRGBA8(0x8E, 0x1C, 0x1C);
inline const engine::Color THREAD = engine::Color::FromRGBA8(0xB3, 0x1B, 0x22);
inline const engine::Color CLOTH = engine::Color::FromRGBA8(0x2A, 0x1E, 0x22);
inline const engine::Color CHARCOAL = engine::Color::FromRGBA8(0x2A, 0x24, 0x20);
inline const engine::Color SOOT = engine::Color::FromRGBA8(0x12, 0x0C, 0x0E);
inline const engine::Color NEAR_BLACK = engine::Color::FromRGBA8(0x07, 0x05, 0x04);
inline const engine::Color NIGHT = engine::Color::FromRGBA8(0x05, 0x02, 0x03);
// The dimming behind a popup: near-black with a little old blood in it.
inline const engine::Color SHADE = engine::Color::FromRGBA8(0x0A, 0x03, 0x03);
inline const engine::Color CLEAR = engine::Color::FromRGBA8(0, 0, 0, 0);

// Type scale, in design pixels at the 1080-pixel height. Nothing a player
// reads is under MIN_SIZE, and no title under 40, so the text holds at three
// metres from a television.
constexpr int DISPLAY_SIZE = 120;
constexpr int TITLE_SIZE = 72;
constexpr int HEADING_SIZE = 48;
constexpr int POPUP_TITLE_SIZE = 46;
constexpr int LABEL_SIZE = 40;
constexpr int BUTTON_SIZE = 36;
constexpr int BODY_SIZE = 36;
constexpr int SMALL_SIZE = 30;
constexpr int MIN_SIZE = 28;

// Soft art (a glow, a stain) is rasterized at this share of its size on
// screen: it shows no detail that a larger raster would keep.
constexpr float SOFT_ART_DETAIL = 0.25f;

/// Sorting orders, back to front. The world's sprites sort among
/// themselves; the overlay canvases sort among themselves, above the world.
namespace Order {
// World sprites.
constexpr int ROOM = -20;
constexpr int TABLE = -10;
constexpr int DOLL_SHADOW = 0;  // the whole doll as a stain, under its body and parts
constexpr int DOLL = 2;
constexpr int SEW_POINT = 20;
constexpr int THREAD = 22;
constexpr int SEW_NUMBERS = 24;
constexpr int NEEDLE = 30;
// Overlay canvases. The table's interface, then what covers it, then the
// loading screen over everything a scene shows (a popup a scene raises
// while it is still loading waits under it), then the questions the
// start-up asks, the tutorial that may point at any of them, the captions
// of what is heard, and the content error that ends the game.
constexpr int SPLASH = 0;
constexpr int GAME = 5;
constexpr int PART_BUTTONS = 6;
constexpr int MENU = 10;
constexpr int EFFECTS = 40;
constexpr int JUMPSCARE = 60;
constexpr int STORY = 80;
constexpr int GAME_POPUPS = 85;
constexpr int LOADING = 90;
constexpr int LOADING_FRONT = 95;
constexpr int LOADING_BACK = 96;
constexpr int POPUPS = 100;
constexpr int TUTORIAL_FRAME = 105;
constexpr int TUTORIAL = 110;
constexpr int CAPTIONS = 120;
constexpr int CONTENT_ERROR = 1000;

/// Each canvas order once, back to front: two canvases at one order would
/// leave which is on top to the order they were made in.
constexpr int CANVASES[] = {SPLASH,         GAME,          PART_BUTTONS, MENU,
                            EFFECTS,        JUMPSCARE,     STORY,        GAME_POPUPS,
                            LOADING,        LOADING_FRONT, LOADING_BACK, POPUPS,
                            TUTORIAL_FRAME, TUTORIAL,      CAPTIONS,     CONTENT_ERROR};
constexpr bool StrictlyBackToFront(const int* orders, int count) {
  for (int i = 1; i < count; ++i)
    if (orders[i - 1] >= orders[i]) return false;
  return true;
}
static_assert(StrictlyBackToFront(CANVASES, sizeof(CANVASES) / sizeof(CANVASES[0])));
}  // namespace Order

}  // namespace Velmo::Theme
