// SPDX-License-Identifier: MIT
#pragma once
// Resumes routines at their points of the frame. Routines live in a table of slots
// addressed by RoutineId (slot + generation); every queue entry is plain data naming a
// slot and the serial of the wait it belongs to, so a wait costs no allocation and no
// reference counting, and an entry left behind by a stopped routine is simply skipped.
// Time waits sit in two timing wheels (TimerWheel.h; game time and real time), so a
// waiting routine costs nothing per frame until its bucket comes round, and due ones
// resume in (due time, start order); frame, physics-step and end-of-frame waits are lists
// swapped per pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TimerWheel.h"

namespace td {

class Log;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Log& log) : log_(log), self_(std::make_shared<RoutineScheduler* const>(this)) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine and runs it to its first wait. The owner may be null (engine-owned).
  // The handle is empty when the routine was invalid; false already when it ended at once.
  RoutineHandle Start(Routine routine, Behaviour* owner);
  // Stops a routine: its frame is destroyed now, or at its next wait when it is running.
  // An id of a routine that has ended is ignored.
  void Stop(RoutineId id);
  bool IsRunning(RoutineId id) const { return Live(id) != nullptr; }
  // The behaviour that owns a running routine; null for an ended or engine-owned one.
  Behaviour* OwnerOf(RoutineId id) const {
    const Slot* s = Live(id);
    return s ? s->owner : nullptr;
  }

  // The owner of a routine is going away without stopping it (teardown).
  void Disown(RoutineId id) {
    if (Live(id)) slots_[id.index].owner = nullptr;
  }

  // Called by the awaiters of the routine in `slot`, which is running.
  void Wait(uint32_t slot, WaitKind kind, double seconds) {
    Slot& s = slots_[slot];
    BeginWait(s, kind);
    if (kind == WaitKind::GAME_TIME || kind == WaitKind::REAL_TIME) {
      const bool game = kind == WaitKind::GAME_TIME;
      s.timerDue = (game ? gameTime_ : realTime_) + seconds;
      s.timerOrder = order_++;
      (game ? gameTimers_ : realTimers_).Push({s.serial, slot, static_cast<uint32_t>(frame_)}, s.timerDue, s.timerOrder);
    } else {
      WaitInList(slot, kind);
    }
  }
  void WaitUntil(uint32_t slot, std::function<bool()> predicate);
  void Join(uint32_t waiter, RoutineId target);
  Behaviour* OwnerOfSlot(uint32_t slot) const { return slots_[slot].owner; }

  // The frame passes, in the order the application calls them.
  void SetClocks(double gameTime, double realTime, uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = frame;
  }
  void RunFixedStep();   // after each physics step
  void RunUpdate();      // after Update: due timers, frame waits, predicates
  void RunEndOfFrame();  // after presentation

  size_t WaitingCount() const { return waiting_; }
  size_t LiveCount() const { return live_; }

 private:
  // What the hot path reads, packed small; what waits rarely need sits in SlotExtras.
  struct alignas(64) Slot {  // one cache line
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    uint64_t serial = 0;      // bumped on every wait and at the end; never reset on reuse
    double timerDue = 0;      // a time wait's due time and order (TimerWheel.h)
    uint64_t timerOrder = 0;
    uint32_t generation = 1;  // bumped when the routine ends
    uint32_t nextFree = 0;
    WaitKind waiting = WaitKind::NONE;
    bool live = false;
    bool running = false;  // inside resume right now
    bool stopRequested = false;
  };
  struct SlotExtras {
    std::function<bool()> predicate;
    std::vector<RoutineId> joiners;  // routines waiting for this one
  };
  struct Entry {
    uint64_t serial;
    uint64_t frame;
    uint32_t slot;
  };
  using Timer = RoutineTimer;

  const Slot* Live(RoutineId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.live && s.generation == id.generation ? &s : nullptr;
  }
  RoutineId IdOf(uint32_t slot) const { return {slot, slots_[slot].generation}; }
  void BeginWait(Slot& s, WaitKind kind) {
    ++s.serial;
    s.waiting = kind;
    ++waiting_;
  }
  void WaitInList(uint32_t slot, WaitKind kind);  // a frame, step or end-of-frame wait
  void Resume(uint32_t slot);
  void AfterLastResume(uint32_t slot);  // ended, stopped or threw
  void Finish(uint32_t slot);
  void RunTimers(TimerWheel& queue, double now);
  TimerKey KeyOf(const Timer& t) const {
    const Slot& s = slots_[t.slot];
    return {s.serial == t.serial, s.timerDue, s.timerOrder};
  }
  void RunList(std::vector<Entry>& list, bool sameFrame);

  Log& log_;
  // Handles reach the scheduler through this, and see it gone once it is destroyed.
  std::shared_ptr<RoutineScheduler* const> self_;
  std::vector<Slot> slots_;
  std::vector<SlotExtras> extras_;
  static constexpr uint32_t NO_SLOT = UINT32_MAX;
  uint32_t freeSlot_ = NO_SLOT;
  double gameTime_ = 0;
  double realTime_ = 0;
  uint64_t frame_ = 0;
  uint64_t order_ = 0;
  size_t waiting_ = 0;
  size_t live_ = 0;
  TimerWheel gameTimers_;
  TimerWheel realTimers_;
  std::vector<Entry> frameWaits_, fixedWaits_, endWaits_, predicateWaits_;
  std::vector<Timer> deferred_;  // due in the frame their wait began
  std::vector<Timer> due_;
};

}  // namespace td
