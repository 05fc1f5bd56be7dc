/*
 * Turns a doll's parts data into live objects and wires them to the pools and the needle that the
 * dolls share. BuildSewingPieces comes first, as its result is handed to BuildDollParts.
 * BuildDollParts reads and checks the whole section before it creates an object, then builds the
 * table, the siamese body, the parts, and at last the links that need every part to exist. A
 * part's index in the data is also its id and its place in the table's lists, and the later steps
 * rely on that. Picture pixels become local units for what hangs under the doll, and world places
 * for what is sewn.
 */
#include "game/gameplay/sewing/DollPartsBuilder.h"

#include "game/gameplay/roster/ClueButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/difficulty/AngryBar.h"
#include "game/gameplay/difficulty/GameDifficultyManager.h"
#include "game/gameplay/flow/GameStatusManager.h"
#include "game/gameplay/progress/GameDataManager.h"
#include "game/gameplay/roster/DollClues.h"
#include "game/gameplay/roster/DollManager.h"
#include "game/gameplay/roster/GameDollsManager.h"
#include "game/gameplay/sewing/BodyPartsManager.h"
#include "game/gameplay/sewing/DollPartButtonPooler.h"
#include "game/gameplay/sewing/DollPartsData.h"
#include "game/gameplay/sewing/SewButton.h"
#include "game/gameplay/sewing/SewingPrefabs.h"
#include "game/gameplay/sewing/SiameseBody.h"
#include "game/ui/motion/LerpTransform.h"

#include <algorithm>

namespace Velmo {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr const char* DOLLS_FILE = "assets/data/Dolls.json";
constexpr float PIXELS_PER_UNIT = 100.0f;
// A part glides to its sewing place and back in this time.
constexpr float PART_MOVE_DURATION = 0.6f;
constexpr float CAMERA_DEPTH = -10.0f;
// Batches: one doll's biggest wound, and the most parts a doll has.
constexpr int SEW_POINT_BATCH = 12;
constexpr int LINE_BATCH = 12;
constexpr int BUTTON_BATCH = 8;

// Design pixels to units at 100 pixels a unit: (250, -50) becomes (2.5, -0.5). The doll's scale is
// not in the result; it comes from the parts container or from RestingPlace.
Vec2 Units(Vec2 pixels) {
  return {pixels.x / PIXELS_PER_UNIT, pixels.y / PIXELS_PER_UNIT};
}

}  // namespace

// Some pieces may stay null: ClueButton without a status or without its button, Needle when the
// prefab gives no object. WireTable and WireNavigation test these pointers before they go through
// them or hand them on as directions.
SewingPieces BuildSewingPieces(engine::Transform* worldRoot, engine::Transform* buttonParent,
                               GameObject* sewButton, GameStatusManager* status) {
  SewingPieces pieces;
  GameObject* sewing = GameObject::Create("Sewing", worldRoot);
  auto* points =
      GameObject::Create("SewPoints", sewing->transform())->AddComponent<SewPointPooler>();
  points->m_prefab = SewingPrefabs::SewPoint();
  points->m_size = SEW_POINT_BATCH;
  auto* lines = GameObject::Create("SewStringLines", sewing->transform())
                    ->AddComponent<SewStringLinePooler>();
  lines->m_prefab = SewingPrefabs::SewStringLine();
  lines->m_size = LINE_BATCH;
  GameObject* buttonsRoot = GameObject::CreateUI("DollPartButtons", buttonParent);
  buttonsRoot->rectTransform()->StretchToParent();
  auto* buttons = buttonsRoot->AddComponent<DollPartButtonPooler>();
  buttons->m_prefab = SewingPrefabs::DollPartButton();
  buttons->m_size = BUTTON_BATCH;
  GameObject* needleObject = SewingPrefabs::Needle()->Instantiate(sewing->transform());
  pieces.SewPoints = points;
  pieces.SewStringLines = lines;
  pieces.PartButtons = buttons;
  pieces.Needle = needleObject ? needleObject->GetComponent<SewingNeedle>() : nullptr;
  pieces.SewButton = sewButton;
  if (status && status->ClueButton) pieces.ClueButton = status->ClueButton->gameObject();
  // A button that already has the component gets no second one, and keeps its wiring and its shown
  // state as they are.
  if (sewButton && !sewButton->GetComponent<SewButton>()) {
    auto* button = sewButton->AddComponent<SewButton>();
    button->GameStatus = status;
    button->Needle = pieces.Needle;
    // Nothing to sew until a part reaches its place; showing it then also
    // hands it the remote's selection.
    sewButton->SetActive(false);
  }
  return pieces;
}

namespace {

// World place of a doll-picture pixel while the doll rests on the table.
class RestingPlace {
 public:
  // Copies the resting place and the scale now, so ActivePos must be final before the doll's parts
  // are built; a later change is not followed.
  explicit RestingPlace(const DollManager& doll)
      : _rest(doll.ActivePos), _scale(doll.GetDollSpriteSizeMultiplier()) {}
  Vec2 operator()(Vec2 pixels) const {
    const Vec2 u = Units(pixels);
    // With the doll resting at x = 1 and a scale of 0.5, pixel 200 is 2 units and lands at world x
    // = 1 + 2 * 0.5 = 2. This agrees with the parts container, which carries the same scale, as
    // long as the doll itself is unrotated and unscaled.
    return {_rest.x + u.x * _scale, _rest.y + u.y * _scale};
  }

 private:
  Vec3 _rest;
  float _scale;
};

// Every name of the part order must be a torn-off part of the doll.
bool CheckPartOrder(ContentFile& file, const DollPartsData& data, const std::string& path,
                    const std::vector<std::string>& partOrder) {
  // A name that gets through has a valid index, so WireNavigation and BuildDollParts look it up
  // again without testing for -1.
  for (const std::string& name : partOrder) {
    const int index = data.IndexOf(name);
    if (index < 0 || data.Parts[static_cast<size_t>(index)].Partner) {
      file.Fail(path, "has no torn-off part named \"" + name + "\" of the part order");
      return false;
    }
  }
  return true;
}

// Links doll and table both ways. It must run before the parts are built, since each part and each
// sewing keeps a pointer to the table.
BodyPartsManager* WireTable(DollManager& doll, const SewingPieces& pieces) {
  auto* table = doll.transform()->gameObject()->AddComponent<BodyPartsManager>();
  table->DollManager = &doll;
  table->SewPointPooler = pieces.SewPoints;
  table->SewStringLinePooler = pieces.SewStringLines;
  table->DollPartButtonPooler = pieces.PartButtons;
  table->SewingNeedle = pieces.Needle;
  table->SewButton = pieces.SewButton;
  table->Camera = doll.GetCamera();
  doll.BodyPartsManager = table;
  // The needle is shared, so the first table built claims it; later ones find the pointer set and
  // leave it.
  if (pieces.Needle && !pieces.Needle->BodyPartsManager) pieces.Needle->BodyPartsManager = table;
  return table;
}

// Gives null for a doll without siamese parts. The body starts at its detached place, in units
// local to the scaled container.
SiameseBody* BuildSiameseBody(const DollPartsData& data, engine::Transform* container) {
  if (!data.HasSiameseBody) return nullptr;
  GameObject* bodyObject = GameObject::Create("SiameseBody", container);
  auto* body = bodyObject->AddComponent<SiameseBody>();
  body->LerpTransform = bodyObject->AddComponent<LerpTransform>();
  body->LerpTransform->Duration = PART_MOVE_DURATION;
  body->AttachedPos = Vec3(Units(data.SiameseBody.Attached));
  body->DettachedPos = Vec3(Units(data.SiameseBody.Detached));
  bodyObject->transform()->SetLocalPosition(body->DettachedPos);
  if (!data.SiameseBody.Sprite.empty())
    bodyObject->AddComponent<engine::SpriteRenderer>()->SetSprite(
        engine::Resources::Load<engine::Sprite>(data.SiameseBody.Sprite));
  return body;
}

// The picture the body-moving twin brings along; when several parts name
// one, the last one wins.
GameObject* BuildSiameseExtra(const DollPartsData& data, engine::Transform* container) {
  GameObject* extra = nullptr;
  for (const DollPartRecord& record : data.Parts) {
    if (!record.MovesBody || record.ExtraSprite.empty()) continue;
    extra = GameObject::Create("SiameseExtraPart", container);
    extra->transform()->SetLocalPosition(Vec3(Units(record.ExtraAttached)));
    auto* sprite = extra->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Resources::Load<engine::Sprite>(record.ExtraSprite));
    // One step above the twin's attached order, so the two do not share a place in the drawing
    // order: a twin at 5 puts its extra picture at 6.
    sprite->SetSortingOrder(record.AttachedOrder + 1);
    extra->SetActive(false);
  }
  return extra;
}

// Copies one sewing record into a gameplay object under its part. Points and needle rows become
// world places here, because the pooled points and the needle live under the scene's world root
// and do not follow the doll's transform.
DollPartGameplay* BuildSewing(const SewingRecord& sewing, GameObject* partObject,
                              BodyPartsManager* table, const RestingPlace& world) {
  GameObject* sewingObject = GameObject::Create("Sewing", partObject->transform());
  auto* gameplay = sewingObject->AddComponent<DollPartGameplay>();
  gameplay->BodyPartsManager = table;
  gameplay->CheckType = sewing.CheckType;
  gameplay->NeedleStartPos1 = world(sewing.NeedleRows[0]);
  gameplay->NeedleEndPos1 = world(sewing.NeedleRows[1]);
  gameplay->NeedleStartPos2 = world(sewing.NeedleRows[2]);
  gameplay->NeedleEndPos2 = world(sewing.NeedleRows[3]);
  gameplay->NeedleScale = Vec3(sewing.NeedleScale, sewing.NeedleScale, 1);
  gameplay->SewStringLinePosOffset = sewing.LineOffset;
  for (const SewPointRecord& p : sewing.Points) {
    SewPointStruct point;
    point.Id = p.Id;
    point.PartnerId = p.PartnerId;
    point.SewPointPos = world(p.Pos);
    // The label's place is local to its sew point, so it is not turned into a world place.
    point.NumberPos = p.NumberPos;
    point.SewPointScale = Vec3(sewing.PointScale, sewing.PointScale, 1);
    point.NumberString = p.Number;
    gameplay->SewPoints.push_back(point);
  }
  // Only id and width are set here, not the ends of the line. A count of 3 gives the ids 0, 1 and
  // 2.
  for (int k = 0; k < sewing.Lines; ++k) {
    SewStringLineStruct line;
    line.Id = k;
    line.LineWidth = sewing.LineWidth;
    gameplay->SewStringLines.push_back(line);
  }
  return gameplay;
}

// What one part is built into, beside its record.
struct PartSetting {
  engine::Transform* Container = nullptr;
  BodyPartsManager* Table = nullptr;
  // Null when the doll has no siamese parts.
  SiameseBody* Body = nullptr;
  // Null when no body-moving part names an extra picture.
  GameObject* Extra = nullptr;
  RestingPlace World;
};

// Only the camera's place goes through `world`. The others stay unscaled units: the parts
// container already applies the doll's scale, and scaling a local position here as well would
// count it twice.
void SetPlaces(DollPart* part, const DollPartRecord& record, const RestingPlace& world) {
  part->AttachedDollSpriteLayer = record.AttachedOrder;
  part->DeattachedDollSpriteLayer = record.DetachedOrder;
  part->AttachedPosition = Units(record.Attached);
  part->DeattachedPosition = Units(record.Detached);
  part->DeattachedRotation = record.DetachedRotation;
  part->AttachingPosition = Units(record.Attaching);
  part->PartnerAttachingPosition = Units(record.PartnerAttaching);
  const Vec2 camera = world(record.CameraPosition);
  part->AttachingCameraPosition = Vec3(camera.x, camera.y, CAMERA_DEPTH);
  part->AttachingCameraFov = record.CameraSize;
}

// Builds what a part can have on its own: object, picture, mover and sewing. Whatever needs
// another part is left to LinkPartners.
DollPart* BuildPart(const DollPartRecord& record, int id, const PartSetting& setting) {
  const bool twin = record.Type == DollPartType::SiamesePart;
  // A twin hangs under the siamese body, so moving the body carries the twin along.
  engine::Transform* parent = twin && setting.Body ? setting.Body->transform() : setting.Container;
  GameObject* go = GameObject::Create(record.Name, parent);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  if (!record.Sprite.empty())
    renderer->SetSprite(engine::Resources::Load<engine::Sprite>(record.Sprite));
  auto* mover = go->AddComponent<LerpTransform>();
  mover->Duration = PART_MOVE_DURATION;
  auto* part = go->AddComponent<DollPart>();
  part->Id = id;
  part->PartName = record.Name;
  part->IsPartner = record.Partner;
  // Fixed body parts count as attached from the start, which is also how BuildPartNavigation
  // counts them.
  part->IsAttached = record.Partner;
  part->PartType = record.Type;
  part->LerpTransform = mover;
  part->BodyPartsManager = setting.Table;
  part->DollSprite = renderer;
  // Has to come after SetSprite, or the outline would miss the part's picture.
  part->DollOutlineSprite = renderer->sprite();
  SetPlaces(part, record, setting.World);
  part->SiameseBody = twin ? setting.Body : nullptr;
  // MovesBody in the record is not enough by itself: on a part that is not a twin the flag is
  // dropped.
  part->SiameseFlagMoveBody = twin && record.MovesBody;
  if (twin) part->SiameseExtraPart = setting.Extra;
  // The drawing order follows the starting state: fixed parts begin attached, torn-off ones
  // detached.
  renderer->SetSortingOrder(record.Partner ? record.AttachedOrder : record.DetachedOrder);
  if (!record.Partner && record.HasSewing)
    part->DollPartGameplay = BuildSewing(record.Sewing, go, setting.Table, setting.World);
  return part;
}

// Runs once all parts are built, since a part may name a partner that comes later in the data.
void LinkPartners(const DollPartsData& data, const std::vector<DollPart*>& built) {
  for (size_t i = 0; i < data.Parts.size(); ++i) {
    if (data.Parts[i].Partner) continue;
    // ReadDollParts has refused names that lead nowhere, so the index is not tested. It also made
    // sure that exactly one twin of a pair has a sewing, so the pointer borrowed below was already
    // set by BuildPart.
    DollPart* partner = built[static_cast<size_t>(data.IndexOf(data.Parts[i].PartnerName))];
    built[i]->AttachingPartner = partner;
    built[i]->PartnerId = partner->Id;
    // Either twin picked starts the pair's one sewing.
    if (!data.Parts[i].HasSewing) built[i]->DollPartGameplay = partner->DollPartGameplay;
  }
}

// Turns the indices from BuildPartNavigation into objects. DollPartButtonsData must already hold
// one entry per part, in data order, because it is written by part index.
void WireNavigation(const DollPartsData& data, const std::vector<std::string>& partOrder,
                    const std::vector<DollPart*>& built, const SewingPieces& pieces,
                    BodyPartsManager* table) {
  PartNavigationInput input;
  for (const DollPart* part : built) {
    input.IsPartner.push_back(part->IsPartner);
    input.RestingX.push_back(part->DeattachedPosition.x);
  }
  for (const std::string& name : partOrder) input.PartOrder.push_back(data.IndexOf(name));
  const PartNavigation navigation = BuildPartNavigation(input);
  for (size_t index = 0; index < navigation.size(); ++index) {
    for (const PartNeighbours& neighbours : navigation[index]) {
      DirectionsStruct directions;
      // Index 0 is a real part, hence >= 0; -1 leaves that side null.
      if (neighbours.Left >= 0)
        directions.Left = built[static_cast<size_t>(neighbours.Left)]->gameObject();
      if (neighbours.Right >= 0)
        directions.Right = built[static_cast<size_t>(neighbours.Right)]->gameObject();
      if (pieces.ClueButton) directions.Up = pieces.ClueButton;
      if (pieces.SewButton) directions.Down = pieces.SewButton;
      table->DollPartButtonsData[index].Directions.push_back(directions);
    }
  }
}

}  // namespace

// Sorts the torn-off parts by resting x, then for each attached count drops those already sewn on
// and takes the direct neighbours in what remains. Say part 0 is fixed, parts 1, 2 and 3 rest at x
// = 5, -3 and 1, and the order is 2, 3, 1. With one attached the row is 2, 3, 1, so part 3 has
// Left 2 and Right 1. With two attached part 2 is gone, and part 3 has Left -1 and Right 1.
PartNavigation BuildPartNavigation(const PartNavigationInput& input) {
  const size_t count = input.IsPartner.size();
  PartNavigation navigation(count);
  std::vector<size_t> offered;
  size_t partners = 0;
  for (size_t i = 0; i < count; ++i) {
    if (input.IsPartner[i])
      ++partners;
    else
      offered.push_back(i);
  }
  std::sort(offered.begin(), offered.end(),
            [&](size_t a, size_t b) { return input.RestingX[a] < input.RestingX[b]; });
  for (size_t attachedCount = 1; attachedCount <= count; ++attachedCount) {
    std::vector<bool> attached(input.IsPartner.begin(), input.IsPartner.end());
    // With 2 partners, counts 1 and 2 give 0 and count 3 gives 1. The test also keeps the unsigned
    // subtraction from wrapping.
    const size_t sewnSoFar = attachedCount > partners ? attachedCount - partners : 0;
    for (size_t k = 0; k < std::min(sewnSoFar, input.PartOrder.size()); ++k) {
      const int index = input.PartOrder[k];
      // The input may hold -1 or an index past the end; such an entry is passed over instead of
      // written out of bounds.
      if (index >= 0 && static_cast<size_t>(index) < count)
        attached[static_cast<size_t>(index)] = true;
    }
    std::vector<size_t> remaining;
    for (size_t index : offered)
      if (!attached[index]) remaining.push_back(index);
    for (size_t index : offered) {
      // A part that is already attached still gets an entry, with both sides -1. Skipping it would
      // leave its list short of one entry per attached count.
      PartNeighbours neighbours;
      const auto at = std::find(remaining.begin(), remaining.end(), index);
      if (at != remaining.end()) {
        if (at != remaining.begin()) neighbours.Left = static_cast<int>(*(at - 1));
        if (at + 1 != remaining.end()) neighbours.Right = static_cast<int>(*(at + 1));
      }
      navigation[index].push_back(neighbours);
    }
  }
  return navigation;
}

std::string BuildDollParts(DollManager& doll, const engine::json::Value& parts,
                           const std::string& path, const std::vector<std::string>& partOrder,
                           const SewingPieces& pieces) {
  ContentFile file(DOLLS_FILE);
  DollPartsData data = ReadDollParts(file, parts, path);
  // Both checks return before an object is made, so a refused section leaves the doll as it was.
  if (file.Failed()) return file.Error();
  if (!CheckPartOrder(file, data, path, partOrder)) return file.Error();

  const float scale = doll.GetDollSpriteSizeMultiplier();
  GameObject* container = GameObject::Create("Parts", doll.transform());
  container->transform()->SetLocalScale(Vec3(scale, scale, 1));
  // The table is wired here because everything built below points to it. Body and Extra follow
  // separately, as they need the container, and must be set before BuildPart reads them.
  PartSetting setting{container->transform(), WireTable(doll, pieces), nullptr, nullptr,
                      RestingPlace(doll)};
  setting.Body = BuildSiameseBody(data, container->transform());
  setting.Extra = BuildSiameseExtra(data, container->transform());

  std::vector<DollPart*> built;
  for (size_t i = 0; i < data.Parts.size(); ++i) {
    DollPart* part = BuildPart(data.Parts[i], static_cast<int>(i), setting);
    // DollParts, DollPartButtonsData and `built` grow in step, so index i means the same part in
    // all three.
    setting.Table->DollParts.emplace_back(part);
    DollPartButtonStruct buttonData;
    buttonData.DollPart = part;
    setting.Table->DollPartButtonsData.push_back(buttonData);
    built.push_back(part);
  }
  LinkPartners(data, built);
  WireNavigation(data, partOrder, built, pieces, setting.Table);

  // Cleared first, so that entries already in the list do not stay in front of the new order.
  doll.DollPartOrder.clear();
  for (const std::string& name : partOrder)
    doll.DollPartOrder.emplace_back(built[static_cast<size_t>(data.IndexOf(name))]);
  return {};
}

}  // namespace Velmo
