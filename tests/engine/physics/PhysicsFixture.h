/*
 * Shared support for physics tests: a fixture that installs the 2D physics system for each test,
 * helpers that build circle and box objects, and a behaviour that logs contacts. A recorder put on
 * an object turns its trigger and collision callbacks into text lines in a log the test supplies,
 * so both the events and their order can be compared. Overlap queries are reduced to object names
 * in the same way.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;
using namespace engine::physics;

/// Writes "<receiver> <event> <other>" for every callback it receives.
class ContactRecorder : public Behaviour, public ITriggerHandler2D, public ICollisionHandler2D {
 public:
  // The log is borrowed, not owned: it must outlive the recorder, and several recorders may share
  // one to get a single ordered list.
  explicit ContactRecorder(std::vector<std::string>* log) : _log(log) {}

  // Optional hook, run after the event is logged, so whatever it sets off is logged later.
  std::function<void(Collider2D*)> onTriggerEnter;
  std::vector<Collision2D> collisions;

  void OnTriggerEnter2D(Collider2D* other) override {
    Write("trigger-enter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(Collider2D* other) override { Write("trigger-stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Write("trigger-exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override { Record("collision-enter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Record("collision-stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Record("collision-exit", c); }

 private:
  void Write(const char* what, Collider2D* other) {
    _log->push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
  }
  // Keeps a copy, so a test can read the contact after the callback returns. Trigger events add
  // nothing to `collisions`.
  void Record(const char* what, const Collision2D& c) {
    collisions.push_back(c);
    Write(what, c.collider);
  }
  std::vector<std::string>* _log;
};

class PhysicsTest : public testing_support::EngineFixture {
 protected:
  PhysicsTest() : system(Install(Engine())) {}

  static GameObject* Circle(const std::string& name, Vec2 pos, float radius, bool trigger = false,
                            Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    go->AddComponent<CircleCollider2D>(radius)->SetIsTrigger(trigger);
    return go;
  }
  static GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, float rotation = 0,
                         bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(rotation);
    go->AddComponent<BoxCollider2D>(size)->SetIsTrigger(trigger);
    return go;
  }
  // Keeps the order and duplicates of `hits`: an object hit through two colliders is named twice.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
    std::vector<std::string> out;
    for (Collider2D* c : hits) out.push_back(c->gameObject()->name());
    return out;
  }
  static std::vector<std::string> HitNames(Vec2 center, float radius) {
    return Names(Physics2D::OverlapCircleAll(center, radius));
  }

  Physics2DSystem& system;
};

}  // namespace physics_test
