#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine::services {

/// How the on-screen views of the local platform services (the house
/// advertisement, the achievements and leaderboard lists, the rating dialog)
/// are drawn, so that they look like the game that shows them. The game
/// hands one over at start-up (`ServiceScreen::SetLook`); the engine knows
/// none of the game's content, so every picture and font is named here by
/// its resource path ("Sprite/...", "Font/..."), loaded when a view opens.
/// An empty path, or one that does not load, falls back to plain shapes in
/// the colours below and the default font.
struct ServiceScreenLook {
  std::string Font;
  std::string BoldFont;
  /// Full-screen picture under the house advertisement (stretched over the
  /// screen's whole width, kept to its aspect ratio, resting on the bottom).
  std::string Backdrop;
  /// The panel every view sits on; drawn 9-sliced, so it needs borders.
  std::string Panel;
  /// A stitched rule under a title.
  std::string Seam;
  /// A button in its three looks; the selected one is what a remote shows.
  std::string Button;
  std::string ButtonSelected;
  std::string ButtonPressed;
  /// Behind the house advertisement's countdown.
  std::string Badge;
  /// The house advertisement's picture, left of its title.
  std::string AdPicture;
  /// Shown for an achievement that is still locked.
  std::string LockedIcon;

  /// Behind the advertisement (under `Backdrop`) and, with its alpha, over
  /// the game under a list or dialog.
  Color BackdropColor{0.03f, 0.02f, 0.02f, 1.0f};
  Color DimColor{0.03f, 0.02f, 0.02f, 0.88f};
  /// The panel where no `Panel` picture loads.
  Color PanelColor{0.13f, 0.10f, 0.09f, 1.0f};
  Color TitleColor{0.96f, 0.92f, 0.82f, 1.0f};
  Color BodyColor{0.85f, 0.80f, 0.71f, 1.0f};
  /// Secondary lines: labels, dates, locked entries.
  Color FaintColor{0.60f, 0.56f, 0.49f, 1.0f};
  /// Rewards and ranks.
  Color AccentColor{0.79f, 0.65f, 0.29f, 1.0f};
  Color CaptionColor{0.94f, 0.90f, 0.82f, 1.0f};
  /// The selected control where there is no `ButtonSelected` picture.
  Color SelectedColor{0.94f, 0.71f, 0.35f, 1.0f};
};

}  // namespace engine::services
