/*
 * Turns content files into one verdict: a text naming the first problem found, or an empty string
 * when nothing is wrong. `CheckStartupContent` takes the manifest's problem first, then the game
 * data, then each row of `Needs()` in order, and stops at the first text that is not empty. The
 * helpers keep the same convention, so a caller only tests for empty and passes the text on. What
 * the game needs of its animations is held as data in `Needs()`, and `CheckAnimation` compares the
 * loaded files with it.
 */
#include "game/data/StartupContent.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/io/ResourceRegistry.h"
#include "engine/io/Resources.h"
#include "game/core/Const.h"
#include "game/data/ContentReader.h"
#include "game/data/GameDataSO.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace Velmo {
namespace {

/// The file a resource path names with `extension`, or none with the problem
/// recorded.
std::optional<std::filesystem::path> FileOf(const std::string& resourcePath,
                                            const std::string& extension, std::string& problem) {
  // The mapped path has no extension yet, so one resource path can name either kind of file:
  // "Anim/popup/Popup" becomes "Popup.controller.json" here, a lone clip ends in ".json".
  auto mapped = engine::Resources::MapPath(resourcePath);
  if (!mapped) {
    problem = resourcePath + ": not a resource path this game maps to a file";
    return std::nullopt;
  }
  *mapped += extension;
  return mapped;
}

std::string CheckGameData() {
  ContentFile file("assets/data/GameDataSO.json");
  const auto json = ContentFile::Read(std::string(Const::RESLOC_DATA_GAMEINIT), file);
  if (!json) return file.Error();
  std::vector<std::string> errors;
  const auto data = GameDataSO::FromJson(*json, errors);
  // A bad entry is skipped by the reader, which would leave a sound silent
  // or a scene without its assets: refused like any other problem.
  if (!errors.empty()) return file.Label() + ": " + errors.front();
  // Reached only when the reader gave neither data nor an error, so there is no detail to add.
  if (!data) return file.Label() + ": not read";
  const bool hasGame = std::any_of(data->SceneData.begin(), data->SceneData.end(),
                                   [](const SceneData& e) { return e.Scene == Enum::Scene::Game; });
  if (!hasGame) return file.Label() + ": SceneData: no entry for the scene \"Game\"";
  return {};
}

/// An animation the game plays and what it relies on in it: the events whose
/// handlers carry the game on ("Sync" ends a popup's opening), by clip.
struct ClipNeed {
  const char* State;  // the controller's state, or null for a lone clip
  // When empty, a controller's state only has to exist; it may even have no clip.
  std::vector<const char*> Events;
};

// With `Controller` true, `Clips` lists states by name. With it false, `Parameters` is not read
// and `Clips` must hold at least one entry, because `CheckAnimation` takes the first.
struct AnimationNeed {
  const char* Path;
  bool Controller;
  std::vector<const char*> Parameters;
  std::vector<ClipNeed> Clips;
};

// A null `State` belongs only in a row with `Controller` false: the controller branch looks the
// state up by that name and puts it into its message.
const std::vector<AnimationNeed>& Needs() {
  static const std::vector<AnimationNeed> NEEDS = {
      {"Anim/startup/SceneLoading",
       true,
       {"FadeIn", "FadeOut"},
       {{"Hidden", {}}, {"FadeIn", {}}, {"Shown", {}}, {"FadeOut", {}}}},
      {"Anim/popup/Popup",
       true,
       {"Event"},
       {{"Hidden", {}}, {"Open", {"Sync"}}, {"Close", {"Sync"}}}},
      {"Anim/sewing/Needle",
       true,
       {},
       {{"NeedleNormal", {}}, {"NeedleSuccess", {"CorrectAnimDone"}}}},
      {"Anim/game/SuccessEffect", false, {}, {{nullptr, {"SuccessEffectAnimIsFinished"}}}},
      {"Anim/game/FailEffect", false, {}, {{nullptr, {"FailEffectAnimIsFinished"}}}},
  };
  return NEEDS;
}

/// The first event the game needs that `clip` does not raise.
std::string MissingEvent(const engine::AnimationClip& clip, const ClipNeed& need) {
  // Only presence counts, not when or how often the clip raises the event. A need without events
  // passes at once.
  for (const char* event : need.Events) {
    const auto& events = clip.events();
    if (std::none_of(events.begin(), events.end(),
                     [&](const engine::AnimationEvent& e) { return e.function == event; }))
      return event;
  }
  return {};
}

std::string CheckAnimation(const AnimationNeed& need) {
  std::string problem;
  if (!need.Controller) {
    const auto file = FileOf(need.Path, ".json", problem);
    if (!file) return problem;
    const auto clip = engine::LoadAnimationClip(file->string(), problem);
    if (!clip) return ContentFile::Refusal(*file, problem);
    if (std::string event = MissingEvent(*clip, need.Clips.front()); !event.empty())
      return ContentFile::EventRefusal(*file, event);
    return {};
  }

  const auto file = FileOf(need.Path, ".controller.json", problem);
  if (!file) return problem;
  // A clip that does not read is reported as itself, with its own field.
  std::string clipProblem;
  // Resource path to file for each clip the controller refers to, filled before the clip is read,
  // so that a missing event can be blamed on the clip's own file.
  std::map<std::string, std::filesystem::path> clipFiles;
  // Keeps the first clip problem only; later ones do not replace it. It captures locals by
  // reference, so it must not outlive this call.
  const auto resolver =
      [&](const std::string& clipPath) -> std::shared_ptr<const engine::AnimationClip> {
    std::string why;
    const auto clipFile = FileOf(clipPath, ".json", why);
    if (!clipFile) {
      if (clipProblem.empty()) clipProblem = why;
      return nullptr;
    }
    clipFiles[clipPath] = *clipFile;
    auto clip = engine::LoadAnimationClip(clipFile->string(), why);
    if (!clip && clipProblem.empty()) clipProblem = ContentFile::Refusal(*clipFile, why);
    return clip;
  };
  const auto controller = engine::LoadAnimatorController(file->string(), resolver, problem);
  // Tested before the controller itself, since a clip that failed is the more exact cause whether
  // or not the controller still loaded.
  if (!clipProblem.empty()) return clipProblem;
  if (!controller) return ContentFile::Refusal(*file, problem);
  for (const char* parameter : need.Parameters)
    if (controller->FindParameter(parameter) < 0)
      return ContentFile::LabelOf(*file) + ": parameters: no \"" + std::string(parameter) +
             "\", which the game sets";
  for (const ClipNeed& clipNeed : need.Clips) {
    const int index = controller->FindState(clipNeed.State);
    if (index < 0)
      return ContentFile::LabelOf(*file) + ": states: no \"" + std::string(clipNeed.State) +
             "\", which the game plays";
    const engine::AnimatorState& state = controller->states()[static_cast<size_t>(index)];
    if (clipNeed.Events.empty()) continue;
    if (!state.clip)
      return ContentFile::LabelOf(*file) + ": states[" + std::to_string(index) +
             "].clip: missing; the state must raise \"" + clipNeed.Events.front() + "\"";
    if (std::string event = MissingEvent(*state.clip, clipNeed); !event.empty()) {
      // Starts as the controller's entry, such as "states[1]", and gives way to the clip's file
      // when the clip's name equals the path's own name or the file's stem. If several match, the
      // last in path order is named.
      std::string where = ContentFile::LabelOf(*file) + ": states[" + std::to_string(index) + "]";
      for (const auto& [path, clipFile] : clipFiles)
        if (engine::ResourceRegistry::OwnName(path) == state.clip->name() ||
            clipFile.stem().string() == state.clip->name())
          where = ContentFile::LabelOf(clipFile);
      return where + ": events: no \"" + event + "\", which the game waits for";
    }
  }
  return {};
}

}  // namespace

std::string CheckStartupContent() {
  if (std::string problem = engine::Resources::ManifestProblem(); !problem.empty())
    return "assets/" + std::string(engine::ResourceRegistry::MANIFEST_FILE) + ": " + problem;
  if (std::string problem = CheckGameData(); !problem.empty()) return problem;
  for (const AnimationNeed& need : Needs())
    if (std::string problem = CheckAnimation(need); !problem.empty()) return problem;
  return {};
}

}  // namespace Velmo
