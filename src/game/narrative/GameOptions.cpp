/*
 * Reads and changes two switches in the device table. Each access looks the table up again, so no
 * pointer outlives a reload.
 */
#include "game/narrative/GameOptions.h"

#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/PlayerPrefManager.h"

namespace Velmo {

namespace {

// Null when either the data object or its device table is absent, so callers must check.
DeviceData* Device() {
  DataSelf* self = DataSelf::GetInstance();
  return self && self->Device ? &*self->Device : nullptr;
}

// Skips the write quietly if the hub, its store or the table is missing.
void Save() {
  Manager* hub = Manager::GetInstance();
  if (hub && hub->PlayerPref && Device()) hub->PlayerPref->SaveTable<DeviceData>(true);
}

}  // namespace

bool GameOptions::ReduceJumpscares() {
  const DeviceData* device = Device();
  return device && device->ReduceJumpscares;
}

bool GameOptions::Captions() {
  const DeviceData* device = Device();
  return device && device->Captions;
}

void GameOptions::SetReduceJumpscares(bool on) {
  if (DeviceData* device = Device()) {
    device->ReduceJumpscares = on;
    Save();
  }
}

void GameOptions::SetCaptions(bool on) {
  if (DeviceData* device = Device()) {
    device->Captions = on;
    Save();
  }
}

}  // namespace Velmo
