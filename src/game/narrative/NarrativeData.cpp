/*
 * Turns the narrative JSON into a NarrativeData value, or into an error message with no data. Load
 * reads the resource and hands the parsed value to FromJson, which walks it section by section.
 * All readers report to one shared ContentFile, so most steps carry on after a failure and the
 * outcome is decided once at the end. Checks that span several records, such as doll ids and story
 * counts, run after their array is read and are skipped if the file has already failed.
 */
#include "game/narrative/NarrativeData.h"

#include <array>
#include <cmath>
#include <set>

namespace Velmo {

namespace {

std::vector<StoryPage> ReadPages(const ContentObject& root, std::string_view member) {
  std::vector<StoryPage> pages;
  root.Objects(member, 1, [&](const ContentObject& page, int) {
    StoryPage read{page.String("Picture"), page.String("Text"), {}};
    // A page without the member keeps an empty batch, which marks it as a plain page.
    if (page.Has("ImageBatch")) read.ImageBatch = page.Strings("ImageBatch", 1);
    pages.push_back(std::move(read));
  });
  return pages;
}

/// Each doll id exactly once.
void CheckIds(const ContentObject& root, std::string_view member, const std::vector<int32_t>& ids) {
  if (root.File().Failed()) return;
  std::set<int32_t> seen(ids.begin(), ids.end());
  // The ids are read with bounds 0 to 6, so seven distinct ones must cover every doll. For 0, 1,
  // 2, 3, 4, 5, 5 the list has seven entries but the set six, and the check fails.
  if (ids.size() != NarrativeData::DOLL_COUNT || seen.size() != ids.size())
    root.Fail(member, "expected each doll id from 0 to 6 exactly once");
}

// ReadScare accepts only motions listed here, so a new enumerator must be added to this array as
// well as to ScareMotionName.
constexpr std::array<ScareMotion, 5> MOTIONS{ScareMotion::Lunge, ScareMotion::HeadJerk,
                                             ScareMotion::Jitter, ScareMotion::Eyes,
                                             ScareMotion::Strings};

/// Points of the close-up, [[x, y], ...], at least one.
std::vector<engine::Vec2> ClosePoints(const ContentObject& j, std::string_view member) {
  std::vector<engine::Vec2> points;
  const engine::json::Value* v = j.Find(member, true);
  if (!v) return points;
  if (!v->is_array() || v->size() == 0) {
    j.Fail(member, "expected an array of [x, y] points of the close-up", *v);
    return points;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    const engine::json::Value& p = (*v)[i];
    // Shape and type are tested before the numbers are fetched. Negative coordinates pass: [-20,
    // 1100] is accepted, [8001, 0] is not.
    const bool ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                    std::abs(p[0].get<double>()) <= 8000 && std::abs(p[1].get<double>()) <= 8000;
    if (!ok) {
      // The index is appended to the path, so a bad third point of "Eyes" is reported at a path
      // ending in "Eyes[2]".
      j.File().Fail(j.PathOf(member) + "[" + std::to_string(i) + "]",
                    "expected [x, y] within the close-up", p);
      return points;
    }
    points.push_back(
        {static_cast<float>(p[0].get<double>()), static_cast<float>(p[1].get<double>())});
  }
  return points;
}

/// The motion of a jumpscare, with the points the motion needs.
void ReadScare(const ContentObject& j, JumpscareRecord& r) {
  const std::string motion = j.String("Motion", "Lunge");
  bool known = false;
  for (ScareMotion m : MOTIONS)
    if (ScareMotionName(m) == motion) {
      r.Motion = m;
      known = true;
    }
  // A missing member falls back to "Lunge", which is known, so reaching the failure means the
  // member is present and the lookup can be dereferenced.
  if (!known && !j.File().Failed()) {
    j.Fail("Motion", "expected \"Lunge\", \"HeadJerk\", \"Jitter\", \"Eyes\" or \"Strings\"",
           *j.Find("Motion", true));
    return;
  }
  r.Strength = j.Float("Strength", 0.1f, 2.0f, 1.0f);
  // Points are read only for the motion that uses them; an "Eyes" list beside another motion is
  // ignored.
  if (r.Motion == ScareMotion::Eyes) r.Eyes = ClosePoints(j, "Eyes");
  if (r.Motion == ScareMotion::Strings) r.Strings = ClosePoints(j, "Strings");
}

}  // namespace

std::string_view ScareMotionName(ScareMotion motion) {
  switch (motion) {
    case ScareMotion::Lunge:
      return "Lunge";
    case ScareMotion::HeadJerk:
      return "HeadJerk";
    case ScareMotion::Jitter:
      return "Jitter";
    case ScareMotion::Eyes:
      return "Eyes";
    case ScareMotion::Strings:
      return "Strings";
  }
  return "";
}

// Scans linearly and returns null for an unknown id. The pointer refers into the Jumpscares
// vector, so it holds only while this object lives and the vector is unchanged.
const JumpscareRecord* NarrativeData::FindJumpscare(int32_t dollId) const {
  for (const auto& j : Jumpscares)
    if (j.DollId == dollId) return &j;
  return nullptr;
}

const GalleryRecord* NarrativeData::FindGallery(int32_t dollId) const {
  for (const auto& g : Gallery)
    if (g.DollId == dollId) return &g;
  return nullptr;
}

ContentLoad<NarrativeData> NarrativeData::FromJson(const engine::json::Value& json,
                                                   std::string fileLabel) {
  ContentFile file(std::move(fileLabel));
  ContentObject root = ContentObject::Root(file, json);
  root.Version(FORMAT_VERSION);
  NarrativeData data;
  data.CountdownTime = root.Int("CountdownTime", 1, 60);
  data.OpeningStory = ReadPages(root, "OpeningStory");
  data.ClosingStory = ReadPages(root, "ClosingStory");
  data.PreClosingStory = root.String("PreClosingStory");
  root.Objects("BridgingStories", DOLL_COUNT, [&](const ContentObject& story, int) {
    data.BridgingStories.push_back({story.Strings("Paragraphs", 1)});
  });
  // The story for n dolls sits at index n - 1, so the count must be exact: owning 3 dolls picks
  // entry 2.
  if (!file.Failed() && data.BridgingStories.size() != DOLL_COUNT)
    root.Fail("BridgingStories", "expected one story for each doll count from 1 to 7");

  std::vector<int32_t> ids;
  root.Objects("Jumpscares", DOLL_COUNT, [&](const ContentObject& j, int) {
    JumpscareRecord r;
    r.DollId = j.Int("DollId", 0, DOLL_COUNT - 1);
    r.Closeup = j.String("Closeup");
    r.Length = j.Float("Length", 0.2f, 10.0f);
    // Length has to be read first because it is the upper bound here: a clip of 0.5 seconds allows
    // a sting from 0 to 0.5.
    r.StingAt = j.Float("StingAt", 0.0f, r.Length);
    r.DelayAfterFinish = j.Float("DelayAfterFinish", 0.0f, 10.0f);
    ReadScare(j, r);
    ids.push_back(r.DollId);
    data.Jumpscares.push_back(r);
  });
  CheckIds(root, "Jumpscares", ids);

  ContentObject stage = root.Object("JumpscareStage");
  data.JumpscareStage.Clip = stage.String("Clip");
  data.JumpscareStage.Sounds = stage.Strings("Sounds", 1);

  // The list is shared with the jumpscares; without clearing it, the gallery check would see 14
  // ids and fail.
  ids.clear();
  root.Objects("Gallery", DOLL_COUNT, [&](const ContentObject& g, int) {
    GalleryRecord r;
    r.DollId = g.Int("DollId", 0, DOLL_COUNT - 1);
    r.Info = g.String("Info");
    r.SizeMultiplier = g.Float("SizeMultiplier", 0.05f, 10.0f, 1.0f);
    ids.push_back(r.DollId);
    data.Gallery.push_back(r);
  });
  CheckIds(root, "Gallery", ids);

  ContentObject a = root.Object("Achievements");
  AchievementRecord& r = data.Achievements;
  r.ExpertPoint = a.Int("ExpertPoint", 1, 1000000);
  r.DaredevilPoint = a.Int("DaredevilPoint", 1, 1000000);
  r.ReviveMasterPoint = a.Int("ReviveMasterPoint", 1, 1000000);
  r.TailorPoint = a.Int("TailorPoint", 1, 1000000);
  r.ExpertId = a.String("ExpertId");
  r.DaredevilId = a.String("DaredevilId");
  r.ReviveMasterId = a.String("ReviveMasterId");
  r.TailorId = a.String("TailorId");
  r.DollCollectorId = a.String("DollCollectorId");
  r.LeaderboardMeritPointId = a.String("LeaderboardMeritPointId");

  // Records gathered before a failure are dropped here, so callers never receive partly filled
  // data.
  if (file.Failed()) return {std::nullopt, file.Error()};
  data.FileLabel = file.Label();
  return {std::move(data), {}};
}

ContentLoad<NarrativeData> NarrativeData::Load(const std::string& resourcePath) {
  ContentFile file(resourcePath);
  auto json = ContentFile::Read(resourcePath, file);
  if (!json) return {std::nullopt, file.Error()};
  return FromJson(*json, file.Label());
}

}  // namespace Velmo
