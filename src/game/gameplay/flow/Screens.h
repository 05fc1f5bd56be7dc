#pragma once

#include <cstdint>
#include <string_view>

namespace Velmo {

/// The four screens of the game scene.
enum class Screens : int32_t { MainMenu = 0, MainGame = 1, Gallery = 2, Option = 3 };

/// "MainMenu", "MainGame", "Gallery", "Option"; "" for any other value.
std::string_view Name(Screens screen);

}  // namespace Velmo
