#include "game/scenes/SplashScene.h"

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/shell/SplashScreen.h"
#include "game/shell/StartupArt.h"
#include "game/shell/VersionSetter.h"
#include "game/ui/kit/Kit.h"

#include <cctype>
#include <string>

namespace Velmo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color TITLE_COLOR = Theme::CREAM;
const Color MAKER_COLOR = Theme::DIM_BONE;
const Color VERSION_COLOR = Theme::ASH;

constexpr const char* MAKER_NAME = "VELMO GAMES";
constexpr int TITLE_SIZE = Theme::DISPLAY_SIZE;
constexpr engine::Vec2 LOGO_BOX{880, 512};
constexpr engine::Vec2 STAND_IN_LOGO_BOX{360, 360};
constexpr engine::Vec2 MAKER_BOX{190, 190};
constexpr int MAKER_SIZE = 32;
constexpr int VERSION_SIZE = 28;

// Leaves the rect's size alone; a caller that wants the picture's own proportions fits the rect
// afterwards.
engine::Image* AddArt(GameObject* go, std::string_view folder, std::string_view name) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(StartupArt::Load(folder, name));
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

void BuildSplashScene(const engine::LoadedScene&) {
  // The popups of the start-up (the sign-in notices, the consent question)
  // are answered through this scene's event system.
  auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  GameObject* canvas = Kit::OverlayCanvas("SplashCanvas", nullptr, Theme::Order::SPLASH);
  GameObject* background = Kit::Stretched("Background", canvas->transform());
  engine::Image* backgroundImage = AddArt(background, "splash", "SplashBackground");

  // The drawn game mark carries its own wordmark and the drawn maker's mark
  // its name; the stand-ins get both set in the game's type.
  const bool drawnMarks = StartupArt::HasOwn("splash", "GrimsewMark");
  GameObject* logo = Kit::Rect("Logo", canvas->transform(), {0.5f, 0.5f},
                               {0, drawnMarks ? 70.0f : 90.0f}, LOGO_BOX);
  engine::Image* logoImage = AddArt(logo, "splash", "GrimsewMark");
  logo->rectTransform()->SetSizeDelta(
      StartupArt::FitIn(logoImage->sprite().get(), drawnMarks ? LOGO_BOX : STAND_IN_LOGO_BOX));

  auto* screen = canvas->AddComponent<SplashScreen>();
  screen->CanvasRect = canvas->rectTransform();
  screen->EventSystem = events;
  screen->Background = backgroundImage;
  screen->Logo = logoImage;
  // Above the splash and the hub's loading overlays.
  screen->ShowContentError = [](const std::string& problem) {
    Kit::BuildContentErrorScreen(problem, Theme::Order::CONTENT_ERROR);
  };

  if (drawnMarks) {
    GameObject* maker = Kit::Rect("MakerMark", canvas->transform(), {0.5f, 0}, {0, 170}, MAKER_BOX);
    engine::Image* makerImage = AddArt(maker, "splash", "VelmoMark");
    maker->rectTransform()->SetSizeDelta(StartupArt::FitIn(makerImage->sprite().get(), MAKER_BOX));
    screen->LogoCompanions.emplace_back(makerImage);
  } else {
    GameObject* title =
        Kit::Rect("Title", canvas->transform(), {0.5f, 0.5f}, {0, -190}, {1200, 150});
    engine::Text* titleText =
        Kit::Text(title, TITLE_SIZE, TITLE_COLOR, true, engine::TextAnchor::MiddleCenter);
    // The title and the maker's name are lettering, not phrases: they read
    // the same in every language and show before the texts are loaded.
    std::string name(Const::GAME_NAME);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    titleText->SetText(std::move(name));
    screen->LogoCompanions.emplace_back(titleText);
    GameObject* maker =
        Kit::Rect("MakerMark", canvas->transform(), {0.5f, 0}, {-120, 150}, {96, 96});
    screen->LogoCompanions.emplace_back(AddArt(maker, "splash", "VelmoMark"));
    GameObject* makerName =
        Kit::Rect("MakerName", canvas->transform(), {0.5f, 0}, {60, 150}, {260, 60});
    engine::Text* makerText =
        Kit::Text(makerName, MAKER_SIZE, MAKER_COLOR, true, engine::TextAnchor::MiddleLeft);
    makerText->SetText(MAKER_NAME);
    screen->LogoCompanions.emplace_back(makerText);
  }

  // Inside the television's safe area, bottom right.
  GameObject* version = Kit::Rect("Version", canvas->transform(), {1, 0}, {-260, 80}, {300, 44});
  auto* setter = version->AddComponent<VersionSetter>();
  setter->Text =
      Kit::Text(version, VERSION_SIZE, VERSION_COLOR, true, engine::TextAnchor::MiddleRight);
}

}  // namespace Velmo
