// The doll roster file (Data/Dolls): the roster reader, then the sewing
// reader of every doll's "Parts" section, and what the game takes for
// granted of a table both readers let through. A roster that fails still has
// its dolls' parts read, so the sewing reader is fuzzed without seven valid
// dolls around it.
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/gameplay/roster/DollsData.h"
#include "game/gameplay/sewing/DollPartsData.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* LABEL = "assets/data/Dolls.json";

bool Finite(const engine::Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The sewing scene indexes points by their partner ids, walks the needle
// between its rows and finds parts by name: a table the reader accepted must
// bear all of that.
void CheckParts(const Velmo::DollPartsData& parts) {
  bool anyPartner = false;
  for (std::size_t i = 0; i < parts.Parts.size(); ++i) {
    const Velmo::DollPartRecord& part = parts.Parts[i];
    if (parts.IndexOf(part.Name) != static_cast<int>(i)) __builtin_trap();
    if (!Finite(part.Attached) || !Finite(part.Detached) || !Finite(part.CameraPosition))
      __builtin_trap();
    anyPartner = anyPartner || part.Partner;
    if (part.Partner) continue;
    const int partner = parts.IndexOf(part.PartnerName);
    if (partner < 0 || partner == static_cast<int>(i)) __builtin_trap();
    const Velmo::SewingRecord& sewing = part.Sewing;
    const int n = static_cast<int>(sewing.Points.size());
    if (n < 4 || sewing.Lines < 1 || sewing.Lines > n - 1) __builtin_trap();
    for (int p = 0; p < n; ++p) {
      const Velmo::SewPointRecord& point = sewing.Points[static_cast<std::size_t>(p)];
      if (point.Id != p || point.PartnerId < 0 || point.PartnerId >= n) __builtin_trap();
      if (sewing.Points[static_cast<std::size_t>(point.PartnerId)].PartnerId != p) __builtin_trap();
      if (!Finite(point.Pos)) __builtin_trap();
    }
    for (const engine::Vec2& row : sewing.NeedleRows)
      if (!Finite(row)) __builtin_trap();
  }
  if (!anyPartner) __builtin_trap();
}

void ReadParts(const engine::json::Value& parts, const std::string& path,
               const std::vector<std::string>* partOrder) {
  Velmo::ContentFile file(LABEL);
  const Velmo::DollPartsData data = Velmo::ReadDollParts(file, parts, path);
  if (file.Failed()) {
    // One message naming the file, as every content error does.
    if (file.Error().rfind(std::string(LABEL) + ": ", 0) != 0) __builtin_trap();
    return;
  }
  CheckParts(data);
  if (partOrder) {
    for (const std::string& name : *partOrder)
      if (data.IndexOf(name) < 0) __builtin_trap();
  }
}

void CheckRoster(const Velmo::DollsData& roster) {
  if (roster.Dolls.size() != Velmo::DollsData::DOLL_COUNT) __builtin_trap();
  if (roster.NewDollPercents.size() != Velmo::DollsData::DOLL_COUNT) __builtin_trap();
  for (const int32_t percent : roster.NewDollPercents)
    if (percent < 0 || percent > 100) __builtin_trap();
  for (int id = 0; id < Velmo::DollsData::DOLL_COUNT; ++id) {
    const Velmo::DollRecord* doll = roster.Find(id);
    if (!doll || doll->DollId != id) __builtin_trap();
  }
  auto checkDoll = [](const Velmo::DollRecord& doll) {
    if (doll.DollPartOrder.empty() || doll.Clues.size() != doll.DollPartOrder.size())
      __builtin_trap();
    for (const auto& clue : doll.Clues)
      if (clue.empty()) __builtin_trap();
    if (!(doll.SlideDuration > 0) || !(doll.DollSpriteSizeMultiplier > 0)) __builtin_trap();
    if (!doll.Parts.is_null()) ReadParts(doll.Parts, doll.PartsPath, &doll.DollPartOrder);
  };
  for (const Velmo::DollRecord& doll : roster.Dolls) checkDoll(doll);
  if (roster.TutorialDoll) checkDoll(*roster.TutorialDoll);
}

// A roster the reader refused: each doll's parts on their own.
void ReadEveryPartsSection(const engine::json::Value& json) {
  if (!json.is_object()) return;
  auto readDoll = [](const engine::json::Value& doll, const std::string& path) {
    if (!doll.is_object()) return;
    const auto parts = doll.find("Parts");
    if (parts != doll.end()) ReadParts(*parts, path + ".Parts", nullptr);
  };
  const auto dolls = json.find("Dolls");
  if (dolls != json.end() && dolls->is_array()) {
    for (std::size_t i = 0; i < dolls->size(); ++i)
      readDoll((*dolls)[i], "Dolls[" + std::to_string(i) + "]");
  }
  const auto tutorial = json.find("TutorialDoll");
  if (tutorial != json.end()) readDoll(*tutorial, "TutorialDoll");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = engine::json::Parse(text);
  if (!json) return 0;
  const auto roster = Velmo::DollsData::FromJson(*json, LABEL);
  if (roster) {
    if (!roster.Error.empty()) __builtin_trap();
    CheckRoster(*roster.Data);
  } else {
    if (roster.Error.rfind(std::string(LABEL) + ": ", 0) != 0) __builtin_trap();
    ReadEveryPartsSection(*json);
  }
  return 0;
}
