#include "engine/core/RoutineScheduler.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/log/Log.h"

namespace td {

namespace {
// The routine being resumed on this thread (routines nest when one starts another).
// The caller of Resume holds the shared pointer for the whole resume, so no copy is made.
thread_local const std::shared_ptr<RoutineState>* currentRoutine = nullptr;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  s->scheduler->Wait(*s, kind, seconds, std::move(predicate));
}

void RoutineHandle::await_suspend(Routine::Handle waiter) {
  RoutineState* w = waiter.promise().state;
  auto target = state_.lock();
  w->scheduler->Join(*w, *target);
}

bool NestedRoutineAwaiter::await_suspend(Routine::Handle waiter) {
  RoutineState* w = waiter.promise().state;
  auto child = w->scheduler->Start(std::move(routine), w->owner);
  if (!child || child->finished) return false;  // ended at once: go on without a wait
  w->scheduler->Join(*w, *child);
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  // Frames still suspended are destroyed with the scheduler, and so are the routines that
  // wait for them (those sit in no queue, only in their target's joiners).
  std::vector<std::shared_ptr<RoutineState>> pending;
  for (auto* list : {&frameWaits_, &fixedWaits_, &endWaits_, &predicateWaits_})
    for (auto& e : *list) pending.push_back(e.state);
  for (TimerQueue* q : {&gameTimers_, &realTimers_})
    for (auto& t : q->Drain()) pending.push_back(t.state);
  for (auto& t : deferred_) pending.push_back(t.state);
  while (!pending.empty()) {
    auto s = std::move(pending.back());
    pending.pop_back();
    if (!s || s->finished) continue;
    s->finished = true;
    for (auto& j : s->joiners) pending.push_back(j);
    s->joiners.clear();
    if (s->handle) {
      auto h = s->handle;
      s->handle = {};
      h.destroy();
    }
  }
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, Behaviour* owner) {
  if (!routine.Valid()) return nullptr;
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->handle.promise().state = state.get();
  state->scheduler = this;
  state->owner = owner;
  state->id = nextId_++;
  ++live_;
  if (owner) owner->AdoptRoutine(state);
  Resume(state, state->serial);
  return state;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->finished) return;
  if (state->running) {
    state->stopRequested = true;  // ends when it next suspends
    return;
  }
  Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return;
  state->finished = true;
  if (state->waiting != WaitKind::NONE) --waiting_;
  state->waiting = WaitKind::NONE;
  ++state->serial;
  --live_;
  if (state->handle) {
    auto h = state->handle;
    state->handle = {};
    h.destroy();
  }
  state->predicate = nullptr;
  if (state->owner) state->owner->ForgetRoutine(*state);
  state->owner = nullptr;
  // Routines waiting for this one go on at the next frame pass.
  for (auto& j : state->joiners) {
    if (!j->finished && j->waiting == WaitKind::ROUTINE) {
      j->waiting = WaitKind::FRAME;
      frameWaits_.push_back({j->serial, frame_, j});
    }
  }
  state->joiners.clear();
}

void RoutineScheduler::Wait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> predicate) {
  ++s.serial;
  s.waiting = kind;
  ++waiting_;
  // Only a running routine waits, and Resume holds the shared pointer to it.
  std::shared_ptr<RoutineState> state = *currentRoutine;
  switch (kind) {
    case WaitKind::GAME_TIME:
      gameTimers_.Push({gameTime_ + seconds, order_++, s.serial, frame_, state});
      break;
    case WaitKind::REAL_TIME:
      realTimers_.Push({realTime_ + seconds, order_++, s.serial, frame_, state});
      break;
    case WaitKind::FRAME: frameWaits_.push_back({s.serial, frame_, state}); break;
    case WaitKind::FIXED_STEP: fixedWaits_.push_back({s.serial, frame_, state}); break;
    case WaitKind::END_OF_FRAME: endWaits_.push_back({s.serial, frame_, state}); break;
    case WaitKind::PREDICATE:
      s.predicate = std::move(predicate);
      predicateWaits_.push_back({s.serial, frame_, state});
      break;
    case WaitKind::ROUTINE:
    case WaitKind::NONE: break;
  }
}

void RoutineScheduler::Join(RoutineState& waiter, RoutineState& target) {
  ++waiter.serial;
  waiter.waiting = WaitKind::ROUTINE;
  ++waiting_;
  target.joiners.push_back(*currentRoutine);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state, uint64_t serial) {
  if (state->finished || state->serial != serial || !state->handle) return;
  if (state->waiting != WaitKind::NONE) {
    --waiting_;
    state->waiting = WaitKind::NONE;
  }
  state->predicate = nullptr;
  // Every caller holds `state` in a list of its own while the routine runs, so the routine
  // may drop its other owners (its behaviour's list) without ending its state's life.
  const std::shared_ptr<RoutineState>& keep = state;
  auto* previous = currentRoutine;
  currentRoutine = &keep;
  keep->running = true;
  keep->handle.resume();
  keep->running = false;
  currentRoutine = previous;
  if (keep->handle && keep->handle.promise().exception) {
    try {
      std::rethrow_exception(keep->handle.promise().exception);
    } catch (const std::exception& e) {
      log_.Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
      log_.Error("Routine stopped by an exception");
    }
    Finish(keep);
    return;
  }
  if (keep->stopRequested || (keep->handle && keep->handle.done())) Finish(keep);
}

void RoutineScheduler::RunTimers(TimerQueue& queue, double now) {
  std::vector<Timer>& due = due_;
  due.clear();
  queue.Collect(now, due);
  std::vector<Timer> batch;
  batch.swap(due);  // resumed routines may collect again (nested starts do not, but be safe)
  // The due routines are scattered in memory; fetch their states and frames ahead.
  const size_t n = batch.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 16 < n) __builtin_prefetch(batch[i + 16].state.get());
    if (i + 8 < n && batch[i + 8].state->handle) __builtin_prefetch(batch[i + 8].state->handle.address());
    auto& t = batch[i];
    if (t.state->finished || t.state->serial != t.serial) continue;
    if (t.frame >= frame_) {
      deferred_.push_back(t);  // began this frame: resume next frame at the earliest
      continue;
    }
    Resume(t.state, t.serial);
  }
  batch.clear();
  if (due_.empty()) due_.swap(batch);  // keep the capacity for the next frame
}

void RoutineScheduler::RunList(std::vector<Entry>& list, bool sameFrame) {
  std::vector<Entry> run;
  run.swap(list);
  for (auto& e : run) {
    if (!sameFrame && e.frame >= frame_) list.push_back(e);  // began this frame: next frame
    else Resume(e.state, e.serial);
  }
}

void RoutineScheduler::RunFixedStep() { RunList(fixedWaits_, true); }

void RoutineScheduler::RunUpdate() {
  // Timers that fell due in the frame their wait began go back to their queue.
  if (!deferred_.empty()) {
    std::vector<Timer> back;
    back.swap(deferred_);
    for (auto& t : back) {
      if (t.state->finished || t.state->serial != t.serial) continue;
      t.frame = 0;
      (t.state->waiting == WaitKind::REAL_TIME ? realTimers_ : gameTimers_).Push(t);
    }
  }
  RunTimers(gameTimers_, gameTime_);
  RunTimers(realTimers_, realTime_);
  RunList(frameWaits_, false);
  // Predicates: each waiting routine checks its own; cost follows the number of such waits.
  std::vector<Entry> run;
  run.swap(predicateWaits_);
  for (auto& e : run) {
    auto& s = e.state;
    if (s->finished || s->serial != e.serial) continue;
    if (e.frame >= frame_) {
      predicateWaits_.push_back(e);
      continue;
    }
    bool ready = true;
    if (s->predicate) {
      try {
        ready = s->predicate();
      } catch (...) {
        ready = true;
      }
    }
    if (ready) Resume(s, e.serial);
    else predicateWaits_.push_back(e);
  }
}

void RoutineScheduler::RunEndOfFrame() { RunList(endWaits_, true); }

}  // namespace td
