/*
 * Creates sprites through shared-pointer factories, each with a fresh id; only those made from
 * file data carry bytes.
 */
#include "engine/render/Sprite.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so sprites created on different threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> g_nextSpriteId{1};
}

Sprite::Sprite(std::string name, std::string path, Kind kind, Vec2 nativeSize)
    : _name(std::move(name)),
      _path(std::move(path)),
      _kind(kind),
      _nativeSize(nativeSize),
      _id(g_nextSpriteId++) {}

std::shared_ptr<Sprite> Sprite::CreateSolid(std::string name, Vec2 size) {
  // The constructor is private, so std::make_shared could not call it; new is used inside the
  // class instead.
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
