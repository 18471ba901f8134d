// SPDX-License-Identifier: MIT
#pragma once
// A behaviour that appends "object.Hook" to a shared list, for whole-sequence tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace td::test {

// Records hook and operation calls as text lines, so that a test can compare a whole sequence at
// once. A Recorder writes to the Journal it is pointed at, and Take hands over the lines and
// starts afresh. The pointer is not owned, so the Journal must outlive the Recorder's last hook.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  std::vector<std::string> Take() {
    auto out = std::move(lines);
    // A moved-from vector is valid but has no stated contents, so it is emptied explicitly.
    lines.clear();
    return out;
  }
};

class Recorder : public Behaviour {
  TD_TYPE(Recorder, Behaviour)

 public:
  static void Register(TypeBuilder<Recorder>& t) {
    t.Method("Ping", &Recorder::Ping);
    t.Method("Say", &Recorder::Say);
    t.Field("counter", &Recorder::counter);
  }
  Journal* journal = nullptr;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDisable;
  int counter = 0;

  void Ping() { ++counter; Note("Ping"); }
  void Say(std::string s) { Note("Say " + s); }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& hook) {
    // Without a journal the hooks still run and counter still counts; only the line is skipped.
    if (journal) journal->Add(GetName() + "." + hook);
  }
};

}  // namespace td::test
