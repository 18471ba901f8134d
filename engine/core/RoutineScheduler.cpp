// SPDX-License-Identifier: MIT
#include "engine/core/RoutineScheduler.h"

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/log/Log.h"

namespace td {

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

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.scheduler->Wait(p.slot, kind, seconds);
}

void PredicateAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.scheduler->WaitUntil(p.slot, std::move(predicate));
}

bool RoutineHandle::IsRunning() const {
  auto scheduler = scheduler_.lock();
  return scheduler && (*scheduler)->IsRunning(id_);
}

void RoutineHandle::await_suspend(Routine::Handle waiter) {
  auto& p = waiter.promise();
  p.scheduler->Join(p.slot, id_);
}

bool NestedRoutineAwaiter::await_suspend(Routine::Handle waiter) {
  auto& p = waiter.promise();
  RoutineScheduler* scheduler = p.scheduler;
  const uint32_t slot = p.slot;
  RoutineHandle child = scheduler->Start(std::move(routine), scheduler->OwnerOfSlot(slot));
  if (!child.IsRunning()) return false;  // ended at once: go on without a wait
  scheduler->Join(slot, child.Id());
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  // Handles see the scheduler gone from here on. Frames still suspended are destroyed with
  // it, and so are the routines that wait for them (those sit in no queue, only in their
  // target's joiners): every live slot holds a frame.
  self_.reset();
  std::vector<Routine::Handle> frames;
  for (Slot& s : slots_) {
    if (!s.live) continue;
    s.live = false;
    s.owner = nullptr;
    ++s.generation;
    frames.push_back(s.handle);
    s.handle = {};
  }
  for (auto h : frames) h.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
  if (!routine.Valid()) return RoutineHandle();
  uint32_t index;
  if (freeSlot_ != NO_SLOT) {
    index = freeSlot_;
    freeSlot_ = slots_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    extras_.emplace_back();
  }
  Slot& s = slots_[index];
  s.handle = routine.Release();
  s.handle.promise().scheduler = this;
  s.handle.promise().slot = index;
  s.owner = owner;
  s.live = true;
  s.running = false;
  s.stopRequested = false;
  s.waiting = WaitKind::NONE;
  const RoutineId id = IdOf(index);
  ++live_;
  if (owner) owner->AdoptRoutine(*this, id);
  Resume(index);
  return RoutineHandle(self_, id);
}

void RoutineScheduler::Stop(RoutineId id) {
  if (!Live(id)) return;
  Slot& s = slots_[id.index];
  if (s.running) {
    s.stopRequested = true;  // ends when it next suspends
    return;
  }
  Finish(id.index);
}

void RoutineScheduler::Finish(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.live) return;
  const RoutineId id = IdOf(index);
  if (s.waiting != WaitKind::NONE) --waiting_;
  s.waiting = WaitKind::NONE;
  s.live = false;
  ++s.serial;
  ++s.generation;
  --live_;
  Routine::Handle h = s.handle;
  s.handle = {};
  Behaviour* owner = s.owner;
  s.owner = nullptr;
  SlotExtras& x = extras_[index];
  x.predicate = nullptr;
  std::vector<RoutineId> joiners = std::move(x.joiners);
  x.joiners.clear();
  if (owner) owner->ForgetRoutine(id);
  // The frame's locals may stop or start routines as they go; the slot is free only after.
  if (h) h.destroy();
  slots_[index].nextFree = freeSlot_;
  freeSlot_ = index;
  // Routines waiting for this one go on at the next frame pass.
  for (RoutineId j : joiners) {
    if (!Live(j)) continue;
    Slot& w = slots_[j.index];
    if (w.waiting != WaitKind::ROUTINE) continue;
    w.waiting = WaitKind::FRAME;
    frameWaits_.push_back({w.serial, frame_, j.index});
  }
}

void RoutineScheduler::WaitInList(uint32_t index, WaitKind kind) {
  const Slot& s = slots_[index];
  switch (kind) {
    case WaitKind::FRAME: frameWaits_.push_back({s.serial, frame_, index}); break;
    case WaitKind::FIXED_STEP: fixedWaits_.push_back({s.serial, frame_, index}); break;
    case WaitKind::END_OF_FRAME: endWaits_.push_back({s.serial, frame_, index}); break;
    default: break;
  }
}

void RoutineScheduler::WaitUntil(uint32_t index, std::function<bool()> predicate) {
  Slot& s = slots_[index];
  BeginWait(s, WaitKind::PREDICATE);
  extras_[index].predicate = std::move(predicate);
  predicateWaits_.push_back({s.serial, frame_, index});
}

void RoutineScheduler::Join(uint32_t waiter, RoutineId target) {
  BeginWait(slots_[waiter], WaitKind::ROUTINE);
  extras_[target.index].joiners.push_back(IdOf(waiter));
}

void RoutineScheduler::Resume(uint32_t index) {
  Slot* s = &slots_[index];
  if (s->waiting != WaitKind::NONE) {
    if (s->waiting == WaitKind::PREDICATE) extras_[index].predicate = nullptr;
    --waiting_;
    s->waiting = WaitKind::NONE;
  }
  const Routine::Handle h = s->handle;
  s->running = true;
  h.resume();
  s = &slots_[index];  // routines started meanwhile may have grown the table
  s->running = false;
  if (h.promise().exception || s->stopRequested || h.done()) [[unlikely]] AfterLastResume(index);
}

void RoutineScheduler::AfterLastResume(uint32_t index) {
  const Routine::Handle h = slots_[index].handle;
  if (h.promise().exception) {
    try {
      std::rethrow_exception(h.promise().exception);
    } catch (const std::exception& e) {
      log_.Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
      log_.Error("Routine stopped by an exception");
    }
  }
  Finish(index);
}

void RoutineScheduler::RunTimers(TimerWheel& queue, double now) {
  std::vector<Timer>& due = due_;
  due.clear();
  queue.Collect(now, due, [this](const Timer& t) { return KeyOf(t); });
  std::vector<Timer> batch;
  batch.swap(due);  // resumed routines may collect again (nested starts do not, but be safe)
  // The due routines are scattered in memory; fetch their slots and frames ahead.
  const size_t n = batch.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(&slots_[batch[i + 8].slot]);
    const Timer& t = batch[i];
    if (slots_[t.slot].serial != t.serial) continue;  // stopped, or waiting for something else
    if (t.frame == static_cast<uint32_t>(frame_)) {
      deferred_.push_back(t);  // began this frame: resume next frame at the earliest
      continue;
    }
    Resume(t.slot);
  }
  batch.clear();
  if (due_.empty()) due_.swap(batch);  // keep the capacity for the next frame
}

void RoutineScheduler::RunList(std::vector<Entry>& list, bool sameFrame) {
  std::vector<Entry> run;
  run.swap(list);
  for (const Entry& e : run) {
    if (slots_[e.slot].serial != e.serial) continue;
    if (!sameFrame && e.frame >= frame_) list.push_back(e);  // began this frame: next frame
    else Resume(e.slot);
  }
}

void RoutineScheduler::RunFixedStep() { RunList(fixedWaits_, true); }

void RoutineScheduler::RunUpdate() {
  // Timers that fell due in the frame their wait began go back to their queue.
  if (!deferred_.empty()) {
    std::vector<Timer> back;
    back.swap(deferred_);
    for (auto& t : back) {
      const Slot& s = slots_[t.slot];
      if (s.serial != t.serial) continue;
      t.frame = static_cast<uint32_t>(frame_ - 1);  // due at once now
      (s.waiting == WaitKind::REAL_TIME ? realTimers_ : gameTimers_).Push(t, s.timerDue, s.timerOrder);
    }
  }
  RunTimers(gameTimers_, gameTime_);
  RunTimers(realTimers_, realTime_);
  RunList(frameWaits_, false);
  // Predicates: each waiting routine checks its own; cost follows the number of such waits.
  std::vector<Entry> run;
  run.swap(predicateWaits_);
  for (const Entry& e : run) {
    if (slots_[e.slot].serial != e.serial) continue;
    if (e.frame >= frame_) {
      predicateWaits_.push_back(e);
      continue;
    }
    // Taken out while it runs: it may start routines and so grow the table.
    std::function<bool()> predicate = std::move(extras_[e.slot].predicate);
    bool ready = true;
    if (predicate) {
      try {
        ready = predicate();
      } catch (...) {
        ready = true;
      }
    }
    if (slots_[e.slot].serial != e.serial) continue;  // the predicate stopped it
    if (ready) {
      Resume(e.slot);
    } else {
      extras_[e.slot].predicate = std::move(predicate);
      predicateWaits_.push_back(e);
    }
  }
}

void RoutineScheduler::RunEndOfFrame() { RunList(endWaits_, true); }

}  // namespace td
