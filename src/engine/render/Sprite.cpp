/*
 * Builds sprites and reports their loading and freeing to one process-wide watcher. The factories
 * go through the private constructor, which draws the next id from an atomic counter, starting at
 * 1. One mutex covers both swapping the watcher and calling it, so a callback must not set or
 * remove a watcher or drop a sprite's last holder: the lock is not recursive.
 */
#include "engine/render/Sprite.h"

#include <atomic>
#include <mutex>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextSpriteId{1};
// Sprites are freed wherever their last holder lets go; the watcher is
// swapped only while none of them is being told.
std::mutex g_watcherLock;
SpriteWatcher* g_watcher = nullptr;
}  // namespace

Sprite::~Sprite() {
  std::lock_guard<std::mutex> hold(g_watcherLock);
  // Only the id is passed, because the sprite is already being destroyed.
  if (g_watcher) g_watcher->SpriteFreed(_id);
}

void Sprite::SetWatcher(SpriteWatcher* watcher) {
  std::lock_guard<std::mutex> hold(g_watcherLock);
  g_watcher = watcher;
}

void Sprite::RemoveWatcher(SpriteWatcher* watcher) {
  std::lock_guard<std::mutex> hold(g_watcherLock);
  // The comparison keeps a late removal by a replaced watcher from unhooking its successor.
  if (g_watcher == watcher) g_watcher = nullptr;
}

void Sprite::NotifyLoaded(const Sprite& sprite) {
  std::lock_guard<std::mutex> hold(g_watcherLock);
  if (g_watcher) g_watcher->SpriteLoaded(sprite);
}

Sprite::Sprite(std::string name, std::string path, Kind kind, Vec2 nativeSize)
    : _name(std::move(name)),
      _path(std::move(path)),
      _kind(kind),
      _nativeSize(nativeSize),
      _id(g_nextSpriteId++) {}

std::shared_ptr<Sprite> Sprite::CreateSolid(std::string name, Vec2 size) {
  // std::make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<Sprite>(new Sprite(std::move(name), {}, Kind::Solid, size));
}

std::shared_ptr<Sprite> Sprite::CreatePlaceholder(std::string name) {
  return std::shared_ptr<Sprite>(new Sprite(std::move(name), {}, Kind::Placeholder, {100, 100}));
}

std::shared_ptr<Sprite> Sprite::CreateFromData(std::string name, std::string path, Kind kind,
                                               std::vector<uint8_t> bytes, Vec2 nativeSize) {
  auto s = std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(path), kind, nativeSize));
  s->_bytes = std::move(bytes);
  return s;
}

}  // namespace engine
