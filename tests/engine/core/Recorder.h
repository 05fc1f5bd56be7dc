/*
 * Provides a behaviour that turns lifecycle hooks into text, so that tests can compare the order
 * of calls across several components sharing one log.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace testing_support {

/// Writes every hook it receives, tagged with its label, into a shared log.
class Recorder : public engine::Behaviour {
 public:
  // The log is borrowed and must outlive the component, whose OnDestroy still writes to it.
  Recorder(std::vector<std::string>* log, std::string label)
      : _log(log), _label(std::move(label)) {}

  // Silences only the three per-frame hooks; Start and the others are still noted.
  bool recordUpdates = true;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void FixedUpdate() override {
    if (recordUpdates) Note("FixedUpdate");
  }
  void LateUpdate() override {
    if (recordUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  // Label "a" and hook "Awake" give "a.Awake".
  void Note(const char* hook) { _log->push_back(_label + "." + hook); }
  std::vector<std::string>* _log;
  std::string _label;
};

}  // namespace testing_support
