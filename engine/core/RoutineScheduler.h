#pragma once
// Resumes routines at their points of the frame. Time waits sit in two timing wheels
// (TimerWheel.h; game time and real time), so a waiting routine costs nothing per frame
// until its bucket comes round, and due ones resume in (due time, start order); frame,
// physics-step and end-of-frame waits are lists swapped per pass.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TimerWheel.h"

namespace td {

class Log;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Log& log) : log_(log) {}
  ~RoutineScheduler();

  // Takes the routine and runs it to its first wait. The owner may be null (engine-owned).
  std::shared_ptr<RoutineState> Start(Routine routine, Behaviour* owner);
  // Stops a routine: its frame is destroyed now, or at its next wait when it is running.
  void Stop(const std::shared_ptr<RoutineState>& state);

  // Called by the awaiters.
  void Wait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> predicate);
  void Join(RoutineState& waiter, RoutineState& target);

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
  using Timer = RoutineTimer;
  struct Entry {
    uint64_t serial;
    uint64_t frame;
    std::shared_ptr<RoutineState> state;
  };
  using TimerQueue = TimerWheel;

  void Resume(const std::shared_ptr<RoutineState>& state, uint64_t serial);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void RunTimers(TimerQueue& queue, double now);
  void RunList(std::vector<Entry>& list, bool sameFrame);

  Log& log_;
  double gameTime_ = 0;
  double realTime_ = 0;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  uint64_t order_ = 0;
  size_t waiting_ = 0;
  size_t live_ = 0;
  TimerQueue gameTimers_;
  TimerQueue realTimers_;
  std::vector<Entry> frameWaits_, fixedWaits_, endWaits_, predicateWaits_;
  std::vector<Timer> deferred_;
  std::vector<Timer> due_;
};

}  // namespace td
