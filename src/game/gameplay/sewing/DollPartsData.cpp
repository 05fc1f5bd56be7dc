/*
 * Reads a doll's parts from JSON into records and checks them, so that the builder can follow
 * names and indices without testing them again. ReadDollParts runs ReadPart over the array, which
 * reads a torn-off part's sewing through ReadSewing, and only then checks the links between parts,
 * since a partner may come later in the array. Problems are recorded on the shared ContentFile and
 * not thrown. The returned data may be half filled, so a caller must look at Failed() before using
 * it.
 */
#include "game/gameplay/sewing/DollPartsData.h"

#include <cmath>
#include <string_view>

namespace Velmo {

namespace {

// Positions are design pixels; nothing of a doll lies further out than a
// screen and a half.
constexpr float PIXEL_LIMIT = 3000.0f;

// An unknown word is reported only while the file has not failed: then the member was read as a
// string, and Find has a value to point at. `out` keeps its old value when false is returned.
bool ReadCheckType(const ContentObject& o, std::string_view member, PointCheckType& out) {
  const std::string text = o.String(member);
  if (text == "normal")
    out = PointCheckType::normal;
  else if (text == "partner")
    out = PointCheckType::partner;
  else if (text == "random")
    out = PointCheckType::random;
  else {
    if (!o.File().Failed())
      o.Fail(member, "expected \"normal\", \"partner\" or \"random\"", *o.Find(member, false));
    return false;
  }
  return true;
}

// Type may be left out; then, as with an unknown word, `out` keeps the default from its record.
void ReadPartType(const ContentObject& o, DollPartType& out) {
  if (!o.Has("Type")) return;
  const std::string text = o.String("Type");
  if (text == "normal")
    out = DollPartType::normal;
  else if (text == "hideWhenDone")
    out = DollPartType::hideWhenDone;
  else if (text == "SiamesePart")
    out = DollPartType::SiamesePart;
  else if (!o.File().Failed())
    o.Fail("Type", "expected \"normal\", \"hideWhenDone\" or \"SiamesePart\"",
           *o.Find("Type", false));
}

// The limit itself is allowed: 3000 passes, 3000.5 fails. After an earlier failure the value is
// returned untested.
engine::Vec2 Pixels(const ContentObject& o, std::string_view member) {
  const engine::Vec2 v = o.Vec2(member);
  if (!o.File().Failed() &&
      (v.x < -PIXEL_LIMIT || v.x > PIXEL_LIMIT || v.y < -PIXEL_LIMIT || v.y > PIXEL_LIMIT))
    o.Fail(member, "expected design pixels within 3000 of the doll's centre",
           *o.Find(member, false));
  return v;
}

// Points come first, because the pairing rules and the limit on Lines depend on how many there
// are. An early return leaves `out` half filled, with the failure on the file.
void ReadSewing(const ContentObject& o, SewingRecord& out) {
  ReadCheckType(o, "CheckType", out.CheckType);
  out.NeedleScale = o.Float("NeedleScale", 0.01f, 5.0f, out.NeedleScale);
  out.PointScale = o.Float("PointScale", 0.01f, 5.0f, out.PointScale);
  out.LineWidth = o.Float("LineWidth", 0.001f, 1.0f, out.LineWidth);
  out.LineOffset = o.Float("LineOffset", 0.0f, 1.0f, out.LineOffset);
  o.Objects("Points", 4, [&](const ContentObject& p, int index) {
    SewPointRecord point;
    point.Id = p.Int("Id", 0, 63);
    point.PartnerId = p.Int("PartnerId", 0, 63);
    point.Pos = Pixels(p, "Pos");
    point.Number = p.String("Number", std::to_string(index + 1));
    if (p.Has("NumberPos")) point.NumberPos = p.Vec2("NumberPos");
    // An id must equal the point's index, because the pairing checks below look points up by id.
    if (!o.File().Failed() && point.Id != index)
      p.Fail("Id", "expected the point's index " + std::to_string(index), *p.Find("Id", false));
    out.Points.push_back(point);
  });
  if (o.File().Failed()) return;
  const int n = static_cast<int>(out.Points.size());
  for (const SewPointRecord& point : out.Points) {
    const std::string at = "Points[" + std::to_string(point.Id) + "].PartnerId";
    // Has to come before the lookup below, which would read past the end: with 4 points, a
    // PartnerId of 4 stops here.
    if (point.PartnerId >= n) {
      o.Fail(at, "names no point of this part");
      return;
    }
    // Links must go both ways: if 0 names 3, then 3 must name 0. A point that names itself passes
    // this test.
    if (out.Points[static_cast<size_t>(point.PartnerId)].PartnerId != point.Id) {
      o.Fail(at, "names a point that does not name it back");
      return;
    }
    // Flipping the lowest bit gives the other half of a pair: 0 and 1, 2 and 3, 4 and 5.
    if (out.CheckType == PointCheckType::partner && point.PartnerId != (point.Id ^ 1)) {
      o.Fail(at, "in pairs an even point and the odd one after it name each other");
      return;
    }
  }
  if (out.CheckType == PointCheckType::random && n % 2 != 0) {
    o.Fail("Points", "the random rule needs an even number of points");
    return;
  }
  if (out.CheckType == PointCheckType::partner && n % 2 != 0) {
    o.Fail("Points", "the pairs rule needs an even number of points");
    return;
  }
  out.Lines = o.Int("Lines", 1, 63);
  // 4 points allow at most 3 lines.
  if (!o.File().Failed() && out.Lines > n - 1)
    o.Fail("Lines", "expected at least one line fewer than the " + std::to_string(n) + " points",
           *o.Find("Lines", false));
  const engine::json::Value* rows = o.Find("NeedleRows", true);
  if (!rows) return;
  if (!rows->is_array() || rows->size() != 4) {
    o.Fail("NeedleRows", "expected four [x, y] places: start and end of row 1, then of row 2",
           *rows);
    return;
  }
  for (size_t i = 0; i < 4; ++i) {
    const engine::json::Value& xy = (*rows)[i];
    const std::string at = "NeedleRows[" + std::to_string(i) + "]";
    if (!xy.is_array() || xy.size() != 2 || !xy[0].is_number() || !xy[1].is_number()) {
      o.Fail(at, "expected [x, y]", xy);
      return;
    }
    // The needle walks between these: a place as far out as 1e300 (which
    // becomes an infinite float) would send it off the screen for good.
    const double x = xy[0].get<double>();
    const double y = xy[1].get<double>();
    // Tested as double, before the narrowing to float. Written as a negated "within" test, so a
    // value that does not compare at all is refused too.
    if (!(std::abs(x) <= PIXEL_LIMIT && std::abs(y) <= PIXEL_LIMIT)) {
      o.Fail(at, "expected design pixels within 3000 of the doll's centre", xy);
      return;
    }
    out.NeedleRows[i] = {static_cast<float>(x), static_cast<float>(y)};
  }
}

void ReadPart(const ContentObject& o, DollPartRecord& out) {
  out.Name = o.String("Name");
  out.Partner = o.Bool("Partner", false);
  out.Sprite = o.String("Sprite", std::string());
  out.Attached = Pixels(o, "Attached");
  out.AttachedOrder = o.Int("AttachedOrder", -100, 100, out.AttachedOrder);
  if (out.Partner) {
    // A fixed part rests where it is attached. The fields below are not read for it and keep their
    // defaults.
    out.Detached = out.Attached;
    return;
  }
  if (out.Sprite.empty()) o.Fail("Sprite", "missing (a torn-off part needs its picture)");
  ReadPartType(o, out.Type);
  out.PartnerName = o.String("PartnerName");
  out.Detached = Pixels(o, "Detached");
  out.DetachedRotation = o.Float("DetachedRotation", -360, 360, 0);
  out.Attaching = Pixels(o, "Attaching");
  out.PartnerAttaching = Pixels(o, "PartnerAttaching");
  out.CameraPosition = Pixels(o, "CameraPosition");
  out.CameraSize = o.Float("CameraSize", 0.3f, 10.0f);
  out.DetachedOrder = o.Int("DetachedOrder", -100, 100, out.DetachedOrder);
  out.MovesBody = o.Bool("MovesBody", false);
  if (out.MovesBody) {
    out.BodyAttached = Pixels(o, "BodyAttached");
    out.BodyDetached = Pixels(o, "BodyDetached");
    if (o.Has("ExtraSprite")) {
      out.ExtraSprite = o.String("ExtraSprite");
      out.ExtraAttached = Pixels(o, "ExtraAttached");
    }
  }
  // A siamese pair's one sewing is given on one twin; which twin is checked
  // once both are read.
  out.HasSewing = out.Type != DollPartType::SiamesePart || o.Has("Sewing");
  if (out.HasSewing) ReadSewing(o.Object("Sewing"), out.Sewing);
}

}  // namespace

// Gives the first match, or -1. Names are unique once ReadDollParts has succeeded, so the first
// match is then the only one.
int DollPartsData::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < Parts.size(); ++i)
    if (Parts[i].Name == name) return static_cast<int>(i);
  return -1;
}

DollPartsData ReadDollParts(ContentFile& file, const engine::json::Value& parts,
                            const std::string& path) {
  DollPartsData data;
  if (!parts.is_array() || parts.empty()) {
    file.Fail(path, "expected an array of the doll's parts", parts);
    return data;
  }
  for (size_t i = 0; i < parts.size() && !file.Failed(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    if (!parts[i].is_object()) {
      file.Fail(at, "expected an object", parts[i]);
      break;
    }
    DollPartRecord part;
    ReadPart(ContentObject(file, parts[i], at), part);
    // Looked up before the part is added, so it is compared with the earlier parts and not with
    // itself. Partners and the part order go by name, and a second part of the same name could not
    // be reached.
    if (data.IndexOf(part.Name) >= 0 && !file.Failed())
      file.Fail(at + ".Name", "names a part twice", parts[i]["Name"]);
    data.Parts.push_back(std::move(part));
  }
  if (file.Failed()) return data;

  // One twin is enough to call for a body. Its places come from the twin that moves it; if both
  // do, the later one in the data wins.
  for (const DollPartRecord& part : data.Parts) {
    if (part.Type != DollPartType::SiamesePart) continue;
    data.HasSiameseBody = true;
    if (part.MovesBody) {
      data.SiameseBody.Attached = part.BodyAttached;
      data.SiameseBody.Detached = part.BodyDetached;
    }
  }

  bool anyPartner = false;
  for (size_t i = 0; i < data.Parts.size(); ++i) {
    const DollPartRecord& part = data.Parts[i];
    const std::string at = path + "[" + std::to_string(i) + "]";
    anyPartner = anyPartner || part.Partner;
    if (part.Partner) continue;
    const int partner = data.IndexOf(part.PartnerName);
    // Must come before `partner` is used as an index. A part that names itself is refused here as
    // well.
    if (partner < 0 || partner == static_cast<int>(i)) {
      file.Fail(at + ".PartnerName", "names no other part of this doll");
      return data;
    }
    const DollPartRecord& other = data.Parts[static_cast<size_t>(partner)];
    if (part.Type == DollPartType::SiamesePart &&
        (other.Type != DollPartType::SiamesePart || other.PartnerName != part.Name)) {
      file.Fail(at + ".PartnerName", "a siamese twin and its partner must name each other");
      return data;
    }
    // Equal flags mean both twins or neither. LinkPartners copies the sewing from one twin to the
    // other, so exactly one must have it.
    if (part.Type == DollPartType::SiamesePart && part.HasSewing == other.HasSewing) {
      file.Fail(at + ".Sewing",
                part.HasSewing ? "both twins give a sewing; the pair sews one wound, give it on "
                                 "one twin only"
                               : "missing on both twins; give the pair's sewing on one of them");
      return data;
    }
    // A fixed part is attached from the start, so the torn-off part finds its partner in place
    // whatever the part order is.
    if (part.Type != DollPartType::SiamesePart && !other.Partner) {
      file.Fail(at + ".PartnerName", "must name a fixed body part (\"Partner\": true)");
      return data;
    }
  }
  // Siamese twins name each other and so pass the loop without a fixed part; a doll made only of
  // such pairs is refused here.
  if (!anyPartner) file.Fail(path, "needs a fixed body part (\"Partner\": true) to attach to");
  return data;
}

}  // namespace Velmo
