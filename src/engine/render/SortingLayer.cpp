/*
 * Holds the layers in one process-wide list where a layer's id is its position. Entries are
 * appended or given a new value but not removed or reordered, which keeps ids valid. Lookups by
 * name scan the list.
 */
#include "engine/render/SortingLayer.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine {
namespace {

struct Layer {
  std::string name;
  int value;
};

std::vector<Layer>& Layers() {
  // Default must stay first: its position has to equal DEFAULT_ID, and unknown ids take their name
  // from entry 0.
  static std::vector<Layer> layers{{"Default", 0}, {"Jumpscare", 100}};
  return layers;
}

}  // namespace

int SortingLayer::Add(std::string_view name, int value) {
  auto& layers = Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) {
      // The id stays the same, so holders of it sort by the new value: adding "Jumpscare" with 50
      // still returns 1.
      layers[i].value = value;
      return static_cast<int>(i);
    }
  layers.push_back({std::string(name), value});
  return static_cast<int>(layers.size() - 1);
}

int SortingLayer::NameToID(std::string_view name) {
  const auto& layers = Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SortingLayer::IDToName(int id) {
  const auto& layers = Layers();
  if (id < 0 || id >= static_cast<int>(layers.size())) return layers[0].name;
  return layers[static_cast<size_t>(id)].name;
}

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& layers = Layers();
  if (id < 0 || id >= static_cast<int>(layers.size())) return 0;
  return layers[static_cast<size_t>(id)].value;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  // An unknown name becomes id -1, which yields value 0 without a warning.
  return GetLayerValueFromID(NameToID(name));
}

int SortingLayer::Resolve(std::string_view name) {
  const int id = NameToID(name);
  if (id >= 0) return id;
  Log::Warning("Unknown sorting layer '{}', using Default", name);
  return DEFAULT_ID;
}

}  // namespace engine
