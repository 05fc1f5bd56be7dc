#include "game/scenes/SplashScene.h"

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Const.h"
#include "game/scenes/SceneKit.h"
#include "game/shell/SplashScreen.h"
#include "game/shell/StartupArt.h"
#include "game/shell/VersionSetter.h"
#include "game/ui/util/PrefabKit.h"

#include <cctype>
#include <string>

namespace Velmo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color TITLE_COLOR = Color::FromRGBA8(0xF4, 0xEA, 0xD2);
const Color MAKER_COLOR = Color::FromRGBA8(0xB5, 0xA8, 0x8E);
const Color VERSION_COLOR = Color::FromRGBA8(0x8A, 0x7F, 0x6A);

constexpr const char* MAKER_NAME = "VELMO GAMES";
constexpr int TITLE_SIZE = 120;
constexpr engine::Vec2 LOGO_BOX{880, 512};
constexpr engine::Vec2 STAND_IN_LOGO_BOX{360, 360};
constexpr engine::Vec2 MAKER_BOX{190, 190};
constexpr int MAKER_SIZE = 32;
constexpr int VERSION_SIZE = 28;
constexpr int CONTENT_ERROR_ORDER = 1000;

GameObject* MakeRect(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position,
                     Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->rectTransform()->SetAnchors(anchor, anchor);
  go->rectTransform()->SetAnchoredPosition(position);
  go->rectTransform()->SetSizeDelta(size);
  return go;
}

engine::Text* AddText(GameObject* go, int size, Color color, engine::TextAnchor alignment) {
  auto* text = go->AddComponent<engine::Text>();
  if (auto font = engine::Resources::Load<engine::Font>("Font/Carlito-Bold"))
    text->SetFont(std::move(font));
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  text->SetColor(color);
  text->SetRaycastTarget(false);
  return text;
}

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

  GameObject* canvas = PrefabKit::MakeOverlayCanvas("SplashCanvas", nullptr, 0);
  GameObject* background = PrefabKit::MakeStretched("Background", canvas->transform());
  engine::Image* backgroundImage = AddArt(background, "splash", "SplashBackground");

  // The drawn game mark carries its own wordmark and the drawn maker's mark
  // its name; the stand-ins get both set in the game's type.
  const bool drawnMarks = StartupArt::HasOwn("splash", "GrimsewMark");
  GameObject* logo = MakeRect("Logo", canvas->transform(), {0.5f, 0.5f},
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
    SceneKit::BuildContentErrorScreen(problem, CONTENT_ERROR_ORDER);
  };

  if (drawnMarks) {
    GameObject* maker = MakeRect("MakerMark", canvas->transform(), {0.5f, 0}, {0, 170}, MAKER_BOX);
    engine::Image* makerImage = AddArt(maker, "splash", "VelmoMark");
    maker->rectTransform()->SetSizeDelta(StartupArt::FitIn(makerImage->sprite().get(), MAKER_BOX));
    screen->LogoCompanions.emplace_back(makerImage);
  } else {
    GameObject* title =
        MakeRect("Title", canvas->transform(), {0.5f, 0.5f}, {0, -190}, {1200, 150});
    engine::Text* titleText =
        AddText(title, TITLE_SIZE, TITLE_COLOR, engine::TextAnchor::MiddleCenter);
    // The title and the maker's name are lettering, not phrases: they read
    // the same in every language and show before the texts are loaded.
    std::string name(Const::GAME_NAME);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    titleText->SetText(std::move(name));
    screen->LogoCompanions.emplace_back(titleText);
    GameObject* maker =
        MakeRect("MakerMark", canvas->transform(), {0.5f, 0}, {-120, 150}, {96, 96});
    screen->LogoCompanions.emplace_back(AddArt(maker, "splash", "VelmoMark"));
    GameObject* makerName =
        MakeRect("MakerName", canvas->transform(), {0.5f, 0}, {60, 150}, {260, 60});
    engine::Text* makerText =
        AddText(makerName, MAKER_SIZE, MAKER_COLOR, engine::TextAnchor::MiddleLeft);
    makerText->SetText(MAKER_NAME);
    screen->LogoCompanions.emplace_back(makerText);
  }

  // Inside the television's safe area, bottom right.
  GameObject* version = MakeRect("Version", canvas->transform(), {1, 0}, {-260, 80}, {300, 44});
  auto* setter = version->AddComponent<VersionSetter>();
  setter->Text = AddText(version, VERSION_SIZE, VERSION_COLOR, engine::TextAnchor::MiddleRight);
}

}  // namespace Velmo
