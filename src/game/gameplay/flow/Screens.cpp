/*
 * Turns a screen value into its name; the views point at string literals, so they never dangle.
 */
#include "game/gameplay/flow/Screens.h"

namespace Velmo {

std::string_view Name(Screens screen) {
  switch (screen) {
    case Screens::MainMenu:
      return "MainMenu";
    case Screens::MainGame:
      return "MainGame";
    case Screens::Gallery:
      return "Gallery";
    case Screens::Option:
      return "Option";
  }
  return "";
}

}  // namespace Velmo
