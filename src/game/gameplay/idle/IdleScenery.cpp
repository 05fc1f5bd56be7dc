/*
 * Builds the idle motion of the waiting screens from small picture objects, and gives them motion
 * components set up from the idle motion data. A room can be built on a canvas, in design pixels,
 * or in the world, in units; both start from the same picture coordinates, counted from the top
 * left with y downwards. The functions here only build: the movement itself is left to the
 * components they add. Art that cannot be found leaves out its own piece, and the other pieces are
 * still made.
 */
#include "game/gameplay/idle/IdleScenery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/sewing/DollPart.h"
#include "game/ui/kit/Kit.h"
#include "game/ui/kit/Theme.h"
#include "game/ui/motion/IdleLife.h"

#include <string>

namespace Velmo::IdleScenery {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

constexpr float FRAME_W = 1920, FRAME_H = 1080;
constexpr float PIXELS_PER_UNIT = 100;

// The pictures' own sizes, design pixels.
constexpr Vec2 LAMP_SIZE{200, 212};
constexpr Vec2 GLOW_SIZE{1000, 760};
constexpr float GLINT_SIZE = 24;
constexpr float MOTE_SIZE = 16;
constexpr Vec2 RAIN_SIZE{8, 120};
constexpr Vec2 GLEAM_SIZE{80, 16};

// Names are relative to the idle art folder. The result can be null, so callers test it before
// they build on it.
std::shared_ptr<engine::Sprite> IdleArt(const char* name) {
  return Kit::Art(std::string("idle/") + name);
}

// --- on a canvas ---------------------------------------------------------------

/// A piece placed at a point of the background picture (pixels from its top
/// left), so it stays on that spot however the picture is stretched.
GameObject* OnPicture(const std::string& name, Transform* background, Vec2 at, Vec2 size,
                      Vec2 pivot = {0.5f, 0.5f}) {
  // The point becomes an anchor, a fraction of the frame, with y flipped because anchors count
  // from the bottom: {960, 270} gives {0.5, 0.75}.
  return Kit::Rect(name, background, {at.x / FRAME_W, 1 - at.y / FRAME_H}, {0, 0}, size, pivot);
}

engine::Image* Show(GameObject* go, std::shared_ptr<engine::Sprite> sprite, float alpha = 1) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(std::move(sprite));
  // These pictures lie over the background and must not take presses meant for the screen's
  // controls.
  image->SetRaycastTarget(false);
  image->SetColor(engine::Color::White().WithAlpha(alpha));
  return image;
}

// Eyes given the same seed blink together, so the seed decides which eyes belong to one face.
void AddBlink(GameObject* go, const IdleMotionData& data, uint32_t seed) {
  auto* blink = go->AddComponent<Blink>();
  blink->MinGap = data.Blinking.MinGap;
  blink->MaxGap = data.Blinking.MaxGap;
  blink->Length = data.Blinking.Length;
  blink->Seed = seed;
}

void AddFlicker(GameObject* go, const IdleMotionData& data) {
  auto* flicker = go->AddComponent<LampFlicker>();
  flicker->Hz[0] = data.Lamplight.FlickerHz[0];
  flicker->Hz[1] = data.Lamplight.FlickerHz[1];
  flicker->Depth = data.Lamplight.FlickerDepth;
}

void AddSway(GameObject* go, const IdleMotionData& data) {
  auto* sway = go->AddComponent<Sway>();
  sway->Degrees = data.Lamplight.SwayDegrees;
  sway->Period = data.Lamplight.SwayPeriod;
}

/// The specks' sizes and how much each shows, varied so they do not read as
/// a pattern.
float SpeckSize(int i) {
  // Gives 7, 14, 12, 10, 8, 15, 13, 11, 9 and then repeats, so neighbouring specks differ in size.
  return 7.0f + static_cast<float>((i * 7) % 9);
}
float SpeckAlpha(int i) {
  return 0.35f + 0.08f * static_cast<float>((i * 5) % 5);
}

}  // namespace

void AddCanvasRoom(Transform* background, const IdleMotionData& data,
                   const IdleMotionData::Room& room) {
  if (!background) return;
  GameObject* life = Kit::Stretched("IdleLife", background);

  // The lamp hangs from its top; its light swings with it.
  GameObject* lamp = OnPicture("Lamp", life->transform(), room.Lamp, LAMP_SIZE, {0.5f, 1});
  if (auto art = IdleArt("Lamp")) Show(lamp, art);
  AddSway(lamp, data);
  // The offset runs from the lamp's hanging point to the light's centre with y upwards, so a light
  // 300 pixels below that point gets y -300.
  GameObject* glow = Kit::Rect("Light", lamp->transform(), {0.5f, 1},
                               {room.LightCentre.x - room.Lamp.x, room.Lamp.y - room.LightCentre.y},
                               room.LightSize);
  if (auto art = IdleArt("LampGlow")) {
    Show(glow, art)->SetDetail(Velmo::Theme::SOFT_ART_DETAIL);
    AddFlicker(glow, data);
  }

  // The list is read in pairs: eyes 0 and 1 get seed 1, eyes 2 and 3 get seed 2. The two eyes of a
  // doll must therefore stand next to each other in the data, the first at an even index.
  for (size_t i = 0; i < room.Eyes.size(); ++i) {
    GameObject* eye = OnPicture("Eye" + std::to_string(i), life->transform(), room.Eyes[i],
                                {room.EyeSize, room.EyeSize});
    if (auto art = IdleArt("EyeGlint")) Show(eye, art, 0.85f);
    // The two eyes of a doll blink together.
    AddBlink(eye, data, static_cast<uint32_t>(i / 2 + 1));
  }

  if (data.Specks.Count > 0) {
    // The origin is the lower left corner of the dust's area. Picture y runs downwards, so the
    // height is added: an area from y 400 that is 300 high starts at 700.
    GameObject* dust = OnPicture("Dust", life->transform(),
                                 {room.DustAt.x, room.DustAt.y + room.DustSize.y}, {0, 0});
    auto mote = IdleArt("Mote");
    for (int i = 0; i < data.Specks.Count && mote; ++i) {
      const float side = SpeckSize(i);
      // The specks are all made at one point, the dust's origin; spreading them is left to Drift.
      Show(Kit::Rect("Speck" + std::to_string(i), dust->transform(), {0.5f, 0.5f}, {0, 0},
                     {side, side}),
           mote, SpeckAlpha(i));
    }
    auto* drift = dust->AddComponent<Drift>();
    drift->At = {0, 0};
    drift->Size = room.DustSize;
    drift->Rise = data.Specks.Rise;
    drift->Sway = data.Specks.Drift;
    drift->Life = data.Specks.Life;
    drift->Seed = 11;
  }
}

// --- in the world -----------------------------------------------------------------

namespace {

// Moves the origin to the picture's centre and turns y upwards: {1160, 340} lies 200 pixels right
// of the centre and 200 above it, which gives {2, 2}.
Vec3 World(Vec2 at) {
  return {(at.x - FRAME_W / 2) / PIXELS_PER_UNIT, (FRAME_H / 2 - at.y) / PIXELS_PER_UNIT, 0};
}

// Sizes a sprite by scaling its object. `native` must be the art's own size in design pixels or
// the piece comes out too large or too small: a mote of 16 shown at 8 gets a scale of 0.5.
GameObject* Sprite(const std::string& name, Transform* parent, std::shared_ptr<engine::Sprite> art,
                   Vec2 native, Vec2 size, int order, float alpha = 1) {
  GameObject* go = GameObject::Create(name, parent);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(std::move(art));
  renderer->SetSortingOrder(order);
  renderer->SetAlpha(alpha);
  go->transform()->SetLocalScale({size.x / native.x, size.y / native.y, 1});
  return go;
}

}  // namespace

void AddWorldRoom(Transform* roomObject, const IdleMotionData& data,
                  const IdleMotionData::Room& room, int roomOrder, int tableOrder) {
  if (!roomObject) return;
  GameObject* life = GameObject::Create("IdleLife", roomObject);

  // This object is only the point the lamp hangs from. Shade and light are its children, so one
  // Sway moves both.
  GameObject* lamp = GameObject::Create("Lamp", life->transform());
  lamp->transform()->SetLocalPosition(World(room.Lamp));
  AddSway(lamp, data);
  if (auto art = IdleArt("Lamp")) {
    // The shade is lowered by half its height, 106 pixels or 1.06 units, to bring its top edge to
    // the hanging point. The canvas room gets the same from a pivot at the top.
    GameObject* shade =
        Sprite("Shade", lamp->transform(), art, LAMP_SIZE, LAMP_SIZE, roomOrder + 1);
    shade->transform()->SetLocalPosition({0, -LAMP_SIZE.y / 2 / PIXELS_PER_UNIT, 0});
  }
  if (auto art = IdleArt("LampGlow")) {
    // Over the table too: the light on its top wavers with the lamp.
    GameObject* glow =
        Sprite("Light", lamp->transform(), art, GLOW_SIZE, room.LightSize, tableOrder + 1);
    glow->GetComponent<engine::SpriteRenderer>()->SetDetail(Velmo::Theme::SOFT_ART_DETAIL);
    glow->transform()->SetLocalPosition({(room.LightCentre.x - room.Lamp.x) / PIXELS_PER_UNIT,
                                         (room.Lamp.y - room.LightCentre.y) / PIXELS_PER_UNIT, 0});
    AddFlicker(glow, data);
  }

  if (auto art = IdleArt("EyeGlint")) {
    for (size_t i = 0; i < room.Eyes.size(); ++i) {
      GameObject* eye =
          Sprite("Eye" + std::to_string(i), life->transform(), art, {GLINT_SIZE, GLINT_SIZE},
                 {room.EyeSize, room.EyeSize}, roomOrder + 1, 0.85f);
      eye->transform()->SetLocalPosition(World(room.Eyes[i]));
      AddBlink(eye, data, static_cast<uint32_t>(i / 2 + 1));
    }
  }

  auto mote = IdleArt("Mote");
  if (data.Specks.Count > 0 && mote) {
    // Unlike the canvas dust, this object stays at the room's origin, and the corner of the area
    // goes to Drift through At.
    GameObject* dust = GameObject::Create("Dust", life->transform());
    // The specks sort one step above the light, so the glow is not drawn over them.
    for (int i = 0; i < data.Specks.Count; ++i) {
      const float side = SpeckSize(i);
      Sprite("Speck" + std::to_string(i), dust->transform(), mote, {MOTE_SIZE, MOTE_SIZE},
             {side, side}, tableOrder + 2, SpeckAlpha(i));
    }
    // Only a position goes through World, which also shifts the origin. The lengths below are just
    // divided by 100, and Life is passed on unchanged because it is not a length.
    const Vec3 corner = World({room.DustAt.x, room.DustAt.y + room.DustSize.y});
    auto* drift = dust->AddComponent<Drift>();
    drift->At = {corner.x, corner.y};
    drift->Size = room.DustSize / PIXELS_PER_UNIT;
    drift->Rise = data.Specks.Rise / PIXELS_PER_UNIT;
    drift->Sway = data.Specks.Drift / PIXELS_PER_UNIT;
    drift->Life = data.Specks.Life;
    drift->Seed = 12;
  }
}

// --- the doll and the needle ---------------------------------------------------------

void AddDollLife(DollManager& doll, const std::string& key, const IdleMotionData& data, int index,
                 GameObject* needle) {
  auto* breathe = doll.gameObject()->AddComponent<Breathe>();
  breathe->HoldWhileShown = needle;
  // Dolls side by side in a test or a story never breathe as one.
  breathe->Period = data.Breathing.Period * (1.0f + 0.06f * static_cast<float>(index % 3 - 1));
  breathe->Amount = data.Breathing.Scale;
  // The period takes only three values, 0.94, 1 and 1.06 times the data's, so dolls three apart
  // share one. The phase keeps those apart as well: dolls 0 and 3 differ by 1.11.
  breathe->Phase = 0.37f * static_cast<float>(index);

  const IdleMotionData::DollEyes* eyes = data.FindDoll(key);
  auto art = IdleArt("EyeGlint");
  // From here on, whatever is not found leaves a doll that breathes but has no blinking eyes.
  if (!eyes || !art) return;
  Transform* parts = doll.transform()->Find("Parts");
  Transform* holder = parts ? parts->Find(eyes->Part) : nullptr;
  DollPart* part = holder ? holder->gameObject()->GetComponent<DollPart>() : nullptr;
  if (!part) return;
  // The place the part has once sewn on, not where it is now, so the eyes fit even if the part is
  // not attached yet.
  const Vec3 partAt = part->AttachedPosition;
  for (size_t i = 0; i < eyes->Eyes.size(); ++i) {
    // Eye points are measured on the whole doll's canvas, while the eye is a child of its part, so
    // the part's place is taken off. On a canvas 1000 wide, x 600 with a part attached at 0.4
    // gives 1.0 - 0.4 = 0.6.
    const Vec2 px = eyes->Eyes[i];
    const Vec3 at{(px.x - eyes->Canvas.x / 2) / PIXELS_PER_UNIT - partAt.x,
                  (eyes->Canvas.y / 2 - px.y) / PIXELS_PER_UNIT - partAt.y, 0};
    GameObject* eye =
        Sprite("Eye" + std::to_string(i), holder, art, {GLINT_SIZE, GLINT_SIZE}, {22, 22}, 0, 0.9f);
    eye->transform()->SetLocalPosition(at);
    // Both eyes of a doll share one seed. Counting from 100 keeps it away from the low seeds of
    // the shelf dolls.
    AddBlink(eye, data, static_cast<uint32_t>(100 + index));
    if (auto* blink = eye->GetComponent<Blink>()) blink->Follow = part->DollSprite;
  }
}

void AddNeedleGleam(GameObject* needle, const IdleMotionData& data, int order) {
  auto art = IdleArt("NeedleGleam");
  if (!needle || !art) return;
  // The needle's art runs from its point, the picture's centre, up and to
  // the right at about 44 degrees for 1.1 units.
  GameObject* shaft = GameObject::Create("Shaft", needle->transform());
  // Turning this parent lays its x axis along the shaft, and the gleam inherits the angle.
  shaft->transform()->SetLocalRotation(44.0f);
  GameObject* gleam = Sprite("Gleam", shaft->transform(), art, GLEAM_SIZE, {40, 9}, order);
  auto* run = gleam->AddComponent<Gleam>();
  run->Period = data.Gleaming.Period;
  run->Length = data.Gleaming.Length;
  // Both ends lie within the shaft's 1.1 units, so the gleam starts past the point and stops short
  // of the far end.
  run->From = 0.15f;
  run->To = 1.0f;
}

void AddRain(Transform* picture, const IdleMotionData& data, const IdleMotionData::RainPage& page) {
  auto art = IdleArt("RainStreak");
  if (!picture || !art || data.Rainfall.Count <= 0) return;
  // As with the dust, the origin is the lower left corner of the area, so the height is added to
  // y.
  GameObject* rain = OnPicture("Rain", picture, {page.At.x, page.At.y + page.Size.y}, {0, 0});
  for (int i = 0; i < data.Rainfall.Count; ++i) {
    // Gives 70, 107, 84, 121 and so on, between 70 and 129; no length comes back before 60
    // streaks.
    const float length = 70.0f + static_cast<float>((i * 37) % 60);
    GameObject* streak = Kit::Rect("Streak" + std::to_string(i), rain->transform(), {0.5f, 0.5f},
                                   {0, 0}, {RAIN_SIZE.x, length});
    Show(streak, art, 0.45f + 0.1f * static_cast<float>(i % 4));
    // Each streak is tilted by itself; turning the rain object instead would tilt the whole area
    // the rain falls in.
    streak->transform()->SetLocalRotation(data.Rainfall.SlantDegrees);
  }
  auto* fall = rain->AddComponent<Drift>();
  fall->Falling = true;
  fall->At = {0, 0};
  fall->Size = page.Size;
  fall->Speed = data.Rainfall.Speed;
  fall->Seed = 21;
}

}  // namespace Velmo::IdleScenery
