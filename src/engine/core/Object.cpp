/*
 * Ties each object to a shared life token, cleared on destruction so that weak references read
 * null.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : _life(std::make_shared<detail::Life>()) {
  _life->ptr = this;
}

Object::~Object() {
  _life->ptr = nullptr;
}

}  // namespace engine
