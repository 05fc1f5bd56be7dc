#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Named sorting layers. Renderers and canvases on a layer with a higher
/// value draw above those on lower ones; within a layer the order in layer
/// decides. "Default" (value 0) and "Jumpscare" (value 100) always exist;
/// the game adds more by name. Layer ids are stable for the process.
/// Main thread only.
class SortingLayer {
 public:
  static constexpr int DEFAULT_ID = 0;

  /// Adds a layer, or changes the value of an existing one. Returns its id.
  static int Add(std::string_view name, int value);
  /// The id of a named layer; -1 when there is none.
  static int NameToID(std::string_view name);
  /// The layer's name; "Default" for an unknown id.
  static std::string IDToName(int id);
  /// The value the layer sorts by; 0 for an unknown id.
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(std::string_view name);
  /// The id of a named layer, or Default with a warning when it is unknown.
  static int Resolve(std::string_view name);
};

}  // namespace engine
