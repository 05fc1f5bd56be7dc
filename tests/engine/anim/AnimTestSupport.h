#pragma once

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace anim_test {

/// Answers animation events by name and writes down each call with its
/// argument ("Middle:7", "End:done", "Begin").
class EventRecorder : public engine::Behaviour {
 public:
  void Listen(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      std::string n = name;
      RegisterCall(n, [this, n](const engine::CallArg& arg) {
        std::string entry = n;
        if (auto* i = std::get_if<int>(&arg)) entry += ":" + std::to_string(*i);
        if (auto* s = std::get_if<std::string>(&arg)) entry += ":" + *s;
        calls.push_back(entry);
      });
    }
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& c : calls) n += c == entry;
    return n;
  }
  std::vector<std::string> calls;
};

/// A fresh engine with the animation system in place.
class AnimFixture : public testing_support::EngineFixture {
 protected:
  AnimFixture() { Engine().AddSystem<engine::AnimationSystem>(); }

  static std::string Asset(const std::string& name) { return "assets/anim/test/" + name; }
};

}  // namespace anim_test
