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

Vec2 Units(Vec2 pixels) {
  return {pixels.x / PIXELS_PER_UNIT, pixels.y / PIXELS_PER_UNIT};
}

}  // namespace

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

std::string BuildDollParts(DollManager& doll, const engine::json::Value& parts,
                           const std::string& path, const std::vector<std::string>& partOrder,
                           const SewingPieces& pieces) {
  ContentFile file(DOLLS_FILE);
  DollPartsData data = ReadDollParts(file, parts, path);
  if (file.Failed()) return file.Error();
  for (size_t i = 0; i < partOrder.size(); ++i) {
    const int index = data.IndexOf(partOrder[i]);
    if (index < 0 || data.Parts[static_cast<size_t>(index)].Partner) {
      file.Fail(path, "has no torn-off part named \"" + partOrder[i] + "\" of the part order");
      return file.Error();
    }
  }

  engine::Transform* dollTransform = doll.transform();
  const float scale = doll.GetDollSpriteSizeMultiplier();
  const Vec3 rest = doll.ActivePos;
  // World place of a doll-picture pixel while the doll rests on the table.
  auto world = [&](Vec2 pixels) {
    const Vec2 u = Units(pixels);
    return Vec2(rest.x + u.x * scale, rest.y + u.y * scale);
  };

  GameObject* container = GameObject::Create("Parts", dollTransform);
  container->transform()->SetLocalScale(Vec3(scale, scale, 1));
  auto* table = dollTransform->gameObject()->AddComponent<BodyPartsManager>();
  table->DollManager = &doll;
  table->SewPointPooler = pieces.SewPoints;
  table->SewStringLinePooler = pieces.SewStringLines;
  table->DollPartButtonPooler = pieces.PartButtons;
  table->SewingNeedle = pieces.Needle;
  table->SewButton = pieces.SewButton;
  table->Camera = doll.GetCamera();
  doll.BodyPartsManager = table;
  if (pieces.Needle && !pieces.Needle->BodyPartsManager) pieces.Needle->BodyPartsManager = table;

  SiameseBody* body = nullptr;
  if (data.HasSiameseBody) {
    GameObject* bodyObject = GameObject::Create("SiameseBody", container->transform());
    body = bodyObject->AddComponent<SiameseBody>();
    body->LerpTransform = bodyObject->AddComponent<LerpTransform>();
    body->LerpTransform->Duration = PART_MOVE_DURATION;
    body->AttachedPos = Vec3(Units(data.SiameseBody.Attached));
    body->DettachedPos = Vec3(Units(data.SiameseBody.Detached));
    bodyObject->transform()->SetLocalPosition(body->DettachedPos);
    if (!data.SiameseBody.Sprite.empty())
      bodyObject->AddComponent<engine::SpriteRenderer>()->SetSprite(
          engine::Resources::Load<engine::Sprite>(data.SiameseBody.Sprite));
  }

  GameObject* extra = nullptr;
  for (const DollPartRecord& record : data.Parts)
    if (record.MovesBody && !record.ExtraSprite.empty()) {
      extra = GameObject::Create("SiameseExtraPart", container->transform());
      extra->transform()->SetLocalPosition(Vec3(Units(record.ExtraAttached)));
      auto* sprite = extra->AddComponent<engine::SpriteRenderer>();
      sprite->SetSprite(engine::Resources::Load<engine::Sprite>(record.ExtraSprite));
      sprite->SetSortingOrder(record.AttachedOrder + 1);
      extra->SetActive(false);
    }

  std::vector<DollPart*> built;
  for (size_t i = 0; i < data.Parts.size(); ++i) {
    const DollPartRecord& record = data.Parts[i];
    const bool twin = record.Type == DollPartType::SiamesePart;
    engine::Transform* parent = twin && body ? body->transform() : container->transform();
    GameObject* go = GameObject::Create(record.Name, parent);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    if (!record.Sprite.empty())
      renderer->SetSprite(engine::Resources::Load<engine::Sprite>(record.Sprite));
    auto* mover = go->AddComponent<LerpTransform>();
    mover->Duration = PART_MOVE_DURATION;
    auto* part = go->AddComponent<DollPart>();
    part->Id = static_cast<int>(i);
    part->PartName = record.Name;
    part->IsPartner = record.Partner;
    part->IsAttached = record.Partner;
    part->PartType = record.Type;
    part->LerpTransform = mover;
    part->BodyPartsManager = table;
    part->DollSprite = renderer;
    part->DollOutlineSprite = renderer->sprite();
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
    part->SiameseBody = twin ? body : nullptr;
    part->SiameseFlagMoveBody = twin && record.MovesBody;
    if (twin) part->SiameseExtraPart = extra;
    renderer->SetSortingOrder(record.Partner ? record.AttachedOrder : record.DetachedOrder);

    if (!record.Partner && record.HasSewing) {
      GameObject* sewingObject = GameObject::Create("Sewing", go->transform());
      auto* gameplay = sewingObject->AddComponent<DollPartGameplay>();
      gameplay->BodyPartsManager = table;
      const SewingRecord& sewing = record.Sewing;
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
        point.NumberPos = p.NumberPos;
        point.SewPointScale = Vec3(sewing.PointScale, sewing.PointScale, 1);
        point.NumberString = p.Number;
        gameplay->SewPoints.push_back(point);
      }
      for (int k = 0; k < sewing.Lines; ++k) {
        SewStringLineStruct line;
        line.Id = k;
        line.LineWidth = sewing.LineWidth;
        gameplay->SewStringLines.push_back(line);
      }
      part->DollPartGameplay = gameplay;
    }
    table->DollParts.emplace_back(part);
    DollPartButtonStruct buttonData;
    buttonData.DollPart = part;
    table->DollPartButtonsData.push_back(buttonData);
    built.push_back(part);
  }
  for (size_t i = 0; i < data.Parts.size(); ++i) {
    if (data.Parts[i].Partner) continue;
    DollPart* partner = built[static_cast<size_t>(data.IndexOf(data.Parts[i].PartnerName))];
    built[i]->AttachingPartner = partner;
    built[i]->PartnerId = partner->Id;
    // Either twin picked starts the pair's one sewing.
    if (!data.Parts[i].HasSewing) built[i]->DollPartGameplay = partner->DollPartGameplay;
  }

  // The remote moves between the parts still offered in their order on the
  // table, left to right, and up to the clue. Entry k - 1 holds the
  // neighbours while k parts are attached: the partners, then the part
  // order's first ones (only the wanted part can be attached, and a
  // siamese pair counts as two).
  std::vector<size_t> offered;
  size_t partners = 0;
  for (size_t i = 0; i < built.size(); ++i) {
    if (built[i]->IsPartner)
      ++partners;
    else
      offered.push_back(i);
  }
  std::sort(offered.begin(), offered.end(), [&](size_t a, size_t b) {
    return built[a]->DeattachedPosition.x < built[b]->DeattachedPosition.x;
  });
  for (size_t attachedCount = 1; attachedCount <= built.size(); ++attachedCount) {
    std::vector<bool> attached(built.size(), false);
    for (size_t i = 0; i < built.size(); ++i) attached[i] = built[i]->IsPartner;
    const size_t sewnSoFar = attachedCount > partners ? attachedCount - partners : 0;
    for (size_t k = 0; k < std::min(sewnSoFar, partOrder.size()); ++k) {
      const int index = data.IndexOf(partOrder[k]);
      if (index >= 0) attached[static_cast<size_t>(index)] = true;
    }
    std::vector<size_t> remaining;
    for (size_t index : offered)
      if (!attached[index]) remaining.push_back(index);
    for (size_t index : offered) {
      DirectionsStruct directions;
      const auto at = std::find(remaining.begin(), remaining.end(), index);
      if (at != remaining.end()) {
        if (at != remaining.begin()) directions.Left = built[*(at - 1)]->gameObject();
        if (at + 1 != remaining.end()) directions.Right = built[*(at + 1)]->gameObject();
      }
      if (pieces.ClueButton) directions.Up = pieces.ClueButton;
      if (pieces.SewButton) directions.Down = pieces.SewButton;
      table->DollPartButtonsData[index].Directions.push_back(directions);
    }
  }

  doll.DollPartOrder.clear();
  for (const std::string& name : partOrder)
    doll.DollPartOrder.emplace_back(built[static_cast<size_t>(data.IndexOf(name))]);
  return {};
}

}  // namespace Velmo
