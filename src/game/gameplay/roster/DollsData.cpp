/*
 * Turns the dolls' JSON into DollRecord values and gives out no data when a rule is broken. Load()
 * reads the file and passes the JSON to FromJson(), which reads each doll through ReadDoll() and
 * then compares the dolls with one another. Failures are noted in a ContentFile while reading goes
 * on, so checks that need sound values first ask Failed(). The caller ends up with either the
 * complete data or an error.
 */
#include "game/gameplay/roster/DollsData.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Velmo {
namespace {

using engine::json::Value;

// Far enough for any slide across the 1920-wide frame, yet a typing slip
// (1600 for 16) is caught.
constexpr float POSITION_LIMIT = 100.0f;

DollRecord ReadDoll(const ContentObject& doll, int maxId) {
  DollRecord out;
  out.DollId = doll.Int("DollId", 0, maxId);
  out.Key = doll.String("Key");
  out.DollName = doll.String("DollName");
  out.DollSprite = doll.String("DollSprite");
  out.DollSpriteSizeMultiplier = doll.Float("DollSpriteSizeMultiplier", 0.01f, 10.0f, 1.0f);
  out.EnterPos = doll.Vec3("EnterPos");
  out.ActivePos = doll.Vec3("ActivePos");
  out.ExitPos = doll.Vec3("ExitPos");
  // Skipped after a failure, when p may not hold the file's values. The largest absolute
  // coordinate decides: (-100, 4, 0) passes, (-100.5, 4, 0) fails.
  auto checkReach = [&](const char* member, const engine::Vec3& p) {
    if (doll.File().Failed()) return;
    if (std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) > POSITION_LIMIT) {
      doll.Fail(member, "out of range: expected coordinates from -100 to 100 world units",
                *doll.Find(member, true));
    }
  };
  checkReach("EnterPos", out.EnterPos);
  checkReach("ActivePos", out.ActivePos);
  checkReach("ExitPos", out.ExitPos);
  out.SlideDuration = doll.Float("SlideDuration", 0.05f, 30.0f, 1.0f);
  out.DollPartOrder = doll.Strings("DollPartOrder", 1);

  doll.Objects("Clues", 1, [&](const ContentObject& clue, int) {
    out.Clues.push_back(clue.Strings("ClueTexts", 1));
  });
  // The doll looks up its part and its clue with the same counter, so entry i of both lists must
  // belong together. With 4 parts and 3 clues the last part would have none.
  if (!doll.File().Failed() && out.Clues.size() != out.DollPartOrder.size()) {
    doll.Fail("Clues", "expected one clue per entry of DollPartOrder (" +
                           std::to_string(out.DollPartOrder.size()) + "), found " +
                           std::to_string(out.Clues.size()));
  }

  if (doll.Has("Figure")) {
    const ContentObject figure = doll.Object("Figure");
    out.FigureLow = figure.Vec2("Low");
    out.FigureHigh = figure.Vec2("High");
    out.HasFigure = !doll.File().Failed();
    // Equal sides fail too: Low.x 10 with High.x 10 leaves a box without width.
    if (out.HasFigure &&
        (out.FigureHigh.x <= out.FigureLow.x || out.FigureHigh.y <= out.FigureLow.y)) {
      figure.Fail("High", "expected to lie right of and above Low");
      out.HasFigure = false;
    }
  }

  out.PartsPath = doll.PathOf("Parts");
  if (const Value* parts = doll.Find("Parts", false)) {
    // Kept as raw JSON; only the part names are looked at here.
    out.Parts = *parts;
    // The part names are the sewing data's; the order may only name those.
    if (parts->is_array() &&
        std::all_of(parts->begin(), parts->end(), [](const Value& p) { return p.is_object(); })) {
      std::set<std::string> names;
      for (const Value& p : *parts) {
        const auto it = p.find("Name");
        if (it != p.end() && it->is_string()) names.insert(it->get<std::string>());
      }
      // Stops at the first unknown name. An empty Parts array leaves no names, so entry 0 already
      // fails.
      for (std::size_t i = 0; i < out.DollPartOrder.size(); ++i) {
        if (!names.contains(out.DollPartOrder[i])) {
          doll.File().Fail(doll.PathOf("DollPartOrder") + "[" + std::to_string(i) + "]",
                           "names no part of " + out.PartsPath, Value(out.DollPartOrder[i]));
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace

// The pointer leads into Dolls and holds only while that vector is unchanged; TutorialDoll is not
// searched.
const DollRecord* DollsData::Find(int32_t dollId) const {
  for (const DollRecord& doll : Dolls) {
    if (doll.DollId == dollId) return &doll;
  }
  return nullptr;
}

ContentLoad<DollsData> DollsData::FromJson(const Value& json, std::string fileLabel) {
  ContentFile file(std::move(fileLabel));
  ContentObject root = ContentObject::Root(file, json);
  root.Version(FORMAT_VERSION);

  DollsData data;
  root.Objects("Dolls", DOLL_COUNT, [&](const ContentObject& doll, int) {
    data.Dolls.push_back(ReadDoll(doll, DOLL_COUNT - 1));
  });
  if (!file.Failed() && data.Dolls.size() != DOLL_COUNT) {
    root.Fail("Dolls", "expected exactly " + std::to_string(DOLL_COUNT) + " dolls, found " +
                           std::to_string(data.Dolls.size()));
  }
  // Exactly DOLL_COUNT dolls, ids from 0 to DOLL_COUNT - 1 and no repeats together mean that each
  // id in that range occurs once.
  std::set<int32_t> ids;
  std::set<std::string> keys;
  for (std::size_t i = 0; i < data.Dolls.size() && !file.Failed(); ++i) {
    const std::string path = "Dolls[" + std::to_string(i) + "]";
    if (!ids.insert(data.Dolls[i].DollId).second) {
      file.Fail(path + ".DollId", "the same id as an earlier doll", Value(data.Dolls[i].DollId));
    } else if (!keys.insert(data.Dolls[i].Key).second) {
      file.Fail(path + ".Key", "the same key as an earlier doll", Value(data.Dolls[i].Key));
    }
  }

  data.NewDollPercents = root.Ints("NewDollPercents", 0, 100, DOLL_COUNT);

  // Passes the same checks in ReadDoll() but stays outside Dolls, so its id and key are not
  // compared with the others.
  if (root.Has("TutorialDoll")) {
    ContentObject tutorial = root.Object("TutorialDoll");
    if (!file.Failed()) data.TutorialDoll = ReadDoll(tutorial, DOLL_COUNT - 1);
  }

  ContentLoad<DollsData> out;
  if (file.Failed()) {
    out.Error = file.Error();
  } else {
    out.Data = std::move(data);
  }
  return out;
}

ContentLoad<DollsData> DollsData::Load(const std::string& resourcePath) {
  ContentFile file(resourcePath);
  auto json = ContentFile::Read(resourcePath, file);
  if (!json) return {std::nullopt, file.Error()};
  // The label goes along because FromJson() makes its own ContentFile, whose errors should name
  // the same file.
  return FromJson(*json, file.Label());
}

}  // namespace Velmo
