#include "game/narrative/NarrativeData.h"

#include <set>

namespace Velmo {

namespace {

std::vector<StoryPage> ReadPages(const ContentObject& root, std::string_view member) {
  std::vector<StoryPage> pages;
  root.Objects(member, 1, [&](const ContentObject& page, int) {
    StoryPage read{page.String("Picture"), page.String("Text"), {}};
    if (page.Has("ImageBatch")) read.ImageBatch = page.Strings("ImageBatch", 1);
    pages.push_back(std::move(read));
  });
  return pages;
}

/// Each doll id exactly once.
void CheckIds(const ContentObject& root, std::string_view member, const std::vector<int32_t>& ids) {
  if (root.File().Failed()) return;
  std::set<int32_t> seen(ids.begin(), ids.end());
  if (ids.size() != NarrativeData::DOLL_COUNT || seen.size() != ids.size())
    root.Fail(member, "expected each doll id from 0 to 6 exactly once");
}

}  // namespace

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
  if (!file.Failed() && data.BridgingStories.size() != DOLL_COUNT)
    root.Fail("BridgingStories", "expected one story for each doll count from 1 to 7");

  std::vector<int32_t> ids;
  root.Objects("Jumpscares", DOLL_COUNT, [&](const ContentObject& j, int) {
    JumpscareRecord r;
    r.DollId = j.Int("DollId", 0, DOLL_COUNT - 1);
    r.Closeup = j.String("Closeup");
    r.Length = j.Float("Length", 0.2f, 10.0f);
    r.StingAt = j.Float("StingAt", 0.0f, r.Length);
    r.DelayAfterFinish = j.Float("DelayAfterFinish", 0.0f, 10.0f);
    ids.push_back(r.DollId);
    data.Jumpscares.push_back(r);
  });
  CheckIds(root, "Jumpscares", ids);

  ContentObject stage = root.Object("JumpscareStage");
  data.JumpscareStage.Clip = stage.String("Clip");
  data.JumpscareStage.Sounds = stage.Strings("Sounds", 1);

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
