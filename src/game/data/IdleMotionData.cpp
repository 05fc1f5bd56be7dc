/*
 * Turns the idle-motion JSON into checked settings and answers lookups by screen, doll or picture.
 * Load reads the resource and hands the parsed value to FromJson, which reads each section through
 * ContentObject; Number, Area and Points handle the arrays that are checked by hand. Problems are
 * reported to one ContentFile while reading goes on, and the end result depends on it: a single
 * failure discards everything, so callers get either complete data or an error.
 */
#include "game/data/IdleMotionData.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Velmo {

namespace {

using engine::Vec2;
using engine::json::Value;

constexpr float FRAME_EDGE = 8000;  // well past any screen, so a typo shows

/// A number of an array read by hand (the reader's own helpers take
/// members, not elements).
bool Number(ContentFile& file, const std::string& path, const Value& v, float min, float max,
            float& out) {
  // Written as a negated <= so that NaN, for which <= is false, is refused too. It also stops
  // doubles too large for a float, such as 1e300, before the cast below, which would be undefined
  // for them.
  if (!v.is_number() || !(std::abs(v.get<double>()) <= std::numeric_limits<float>::max())) {
    file.Fail(path, "expected a number", v);
    return false;
  }
  // The range is tested after narrowing, so a bound itself passes: 0.05 in the file becomes the
  // same float as a minimum of 0.05f, while as a double it would lie just below it and be refused.
  const auto n = static_cast<float>(v.get<double>());
  if (n < min || n > max) {
    char range[64];
    std::snprintf(range, sizeof range, "expected a number from %g to %g", min, max);
    file.Fail(path, range, v);
    return false;
  }
  out = n;
  return true;
}

/// [x, y, w, h] with a size above zero.
void Area(const ContentObject& o, std::string_view member, Vec2& at, Vec2& size) {
  const Value* v = o.Find(member, true);
  if (!v) return;
  if (!v->is_array() || v->size() != 4) {
    o.Fail(member, "expected [x, y, width, height]", *v);
    return;
  }
  float n[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    // The first two numbers are a place and may be negative; the last two are a size and start at
    // 1, so an area is never empty.
    const float min = i < 2 ? -FRAME_EDGE : 1;
    if (!Number(o.File(), o.PathOf(member) + "[" + std::to_string(i) + "]", (*v)[i], min,
                FRAME_EDGE, n[i]))
      return;
  }
  // Set only once all four numbers have passed, so a refused area leaves both outputs as they
  // were.
  at = {n[0], n[1]};
  size = {n[2], n[3]};
}

/// [[x, y], ...], at least one point.
std::vector<Vec2> Points(const ContentObject& o, std::string_view member) {
  std::vector<Vec2> points;
  const Value* v = o.Find(member, true);
  if (!v) return points;
  if (!v->is_array() || v->size() == 0) {
    o.Fail(member, "expected an array of [x, y] points", *v);
    return points;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    const std::string path = o.PathOf(member) + "[" + std::to_string(i) + "]";
    const Value& p = (*v)[i];
    // A bad point ends the list early. The points read so far are returned, but the failure is
    // already reported and FromJson then drops everything.
    if (!p.is_array() || p.size() != 2) {
      o.File().Fail(path, "expected [x, y]", p);
      return points;
    }
    float x = 0, y = 0;
    if (!Number(o.File(), path + "[0]", p[0], -FRAME_EDGE, FRAME_EDGE, x) ||
        !Number(o.File(), path + "[1]", p[1], -FRAME_EDGE, FRAME_EDGE, y))
      return points;
    points.push_back({x, y});
  }
  return points;
}

}  // namespace

const IdleMotionData::Room* IdleMotionData::FindRoom(std::string_view screen) const {
  for (const Room& r : Rooms)
    if (r.Screen == screen) return &r;
  return nullptr;
}

// The first match wins. FromJson refuses a repeated screen among the rooms but does not compare
// dolls or pictures with each other.
const IdleMotionData::DollEyes* IdleMotionData::FindDoll(std::string_view key) const {
  for (const DollEyes& d : Dolls)
    if (d.Doll == key) return &d;
  return nullptr;
}

const IdleMotionData::RainPage* IdleMotionData::FindRainPage(std::string_view picture) const {
  for (const RainPage& p : RainPages)
    if (p.Picture == picture) return &p;
  return nullptr;
}

ContentLoad<IdleMotionData> IdleMotionData::FromJson(const engine::json::Value& json,
                                                     std::string fileLabel) {
  ContentFile file(std::move(fileLabel));
  ContentObject root = ContentObject::Root(file, json);
  root.Version(FORMAT_VERSION);
  IdleMotionData data;

  ContentObject breath = root.Object("Breath");
  data.Breathing.Period = breath.Float("Period", 1.0f, 30.0f);
  // More than a few per cent reads as the doll inflating, not breathing.
  data.Breathing.Scale = breath.Float("Scale", 0.0f, 0.05f);

  ContentObject blink = root.Object("Blink");
  data.Blinking.MinGap = blink.Float("MinGap", 0.5f, 60.0f);
  // The lower bound is the MinGap just read, so MinGap has to be read first: with 2 there, MaxGap
  // may be 2 to 60.
  data.Blinking.MaxGap = blink.Float("MaxGap", data.Blinking.MinGap, 60.0f);
  data.Blinking.Length = blink.Float("Length", 0.05f, 1.0f);

  ContentObject lamp = root.Object("Lamp");
  data.Lamplight.SwayDegrees = lamp.Float("SwayDegrees", 0.0f, 10.0f);
  data.Lamplight.SwayPeriod = lamp.Float("SwayPeriod", 1.0f, 60.0f);
  if (const Value* hz = lamp.Find("FlickerHz", true)) {
    if (!hz->is_array() || hz->size() != 2) {
      lamp.Fail("FlickerHz", "expected [slow, fast] rates in changes a second", *hz);
    } else {
      for (std::size_t i = 0; i < 2; ++i)
        Number(file, lamp.PathOf("FlickerHz") + "[" + std::to_string(i) + "]", (*hz)[i], 0.05f,
               MAX_FLICKER_HZ, data.Lamplight.FlickerHz[i]);
    }
  }
  data.Lamplight.FlickerDepth = lamp.Float("FlickerDepth", 0.0f, 0.6f);

  ContentObject dust = root.Object("Dust");
  data.Specks.Count = dust.Int("Count", 0, 64);
  data.Specks.Rise = dust.Float("Rise", 0.0f, 200.0f);
  data.Specks.Drift = dust.Float("Drift", 0.0f, 200.0f);
  data.Specks.Life = dust.Float("Life", 1.0f, 60.0f);

  ContentObject rain = root.Object("Rain");
  data.Rainfall.Count = rain.Int("Count", 0, 128);
  data.Rainfall.Speed = rain.Float("Speed", 50.0f, 5000.0f);
  data.Rainfall.SlantDegrees = rain.Float("SlantDegrees", -45.0f, 45.0f);

  ContentObject gleam = root.Object("Gleam");
  data.Gleaming.Period = gleam.Float("Period", 0.5f, 30.0f);
  data.Gleaming.Length = gleam.Float("Length", 0.05f, data.Gleaming.Period);

  root.Objects("Rooms", 0, [&](const ContentObject& r, int) {
    Room room;
    room.Screen = r.String("Screen");
    // The name is judged only while nothing has failed. After a failure the member may be missing,
    // and Find could then return null, which the call below dereferences.
    if (!file.Failed() && room.Screen != "MainMenu" && room.Screen != "MainGame")
      r.Fail("Screen", "expected \"MainMenu\" or \"MainGame\"", *r.Find("Screen", true));
    room.Lamp = r.Vec2("Lamp");
    Area(r, "Light", room.LightCentre, room.LightSize);
    Area(r, "Dust", room.DustAt, room.DustSize);
    room.Eyes = Points(r, "Eyes");
    room.EyeSize = r.Float("EyeSize", 2.0f, 100.0f);
    // This runs before the push_back, or each room would find itself. A second "MainGame" room is
    // refused because FindRoom could never return it.
    if (!file.Failed() && data.FindRoom(room.Screen))
      r.Fail("Screen", "names a screen an earlier room already moves");
    data.Rooms.push_back(std::move(room));
  });
  root.Objects("DollEyes", 0, [&](const ContentObject& d, int) {
    DollEyes eyes{d.String("Doll"), d.String("Part"), d.Vec2("Canvas"), Points(d, "Eyes")};
    if (!file.Failed() && (eyes.Canvas.x <= 0 || eyes.Canvas.y <= 0))
      d.Fail("Canvas", "expected a width and height above 0", *d.Find("Canvas", true));
    data.Dolls.push_back(std::move(eyes));
  });
  root.Objects("RainPages", 0, [&](const ContentObject& p, int) {
    RainPage page;
    page.Picture = p.String("Picture");
    Area(p, "Area", page.At, page.Size);
    data.RainPages.push_back(std::move(page));
  });

  if (file.Failed()) return {std::nullopt, file.Error()};
  return {std::move(data), {}};
}

ContentLoad<IdleMotionData> IdleMotionData::Load(const std::string& resourcePath) {
  ContentFile file(resourcePath);
  auto json = ContentFile::Read(resourcePath, file);
  if (!json) return {std::nullopt, file.Error()};
  // FromJson starts a ContentFile of its own, so the label is passed on to keep its errors naming
  // the same file.
  return FromJson(*json, file.Label());
}

}  // namespace Velmo
