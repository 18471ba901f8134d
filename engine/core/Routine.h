// SPDX-License-Identifier: MIT
#pragma once
// Resumable routines: C++20 coroutines owned by a behaviour and resumed by the engine.
//
//   td::Routine Blink() {
//     for (;;) { co_await td::Seconds(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs synchronously until its first wait. It stops when its behaviour is
// disabled, or its object is deactivated or destroyed, or when stopped through its handle
// or StopAllRoutines; a routine may stop itself (it ends at its next wait). Waits:
//   Seconds(t)      game seconds (scaled by the time scale; a 1e-9 pause holds it)
//   RealSeconds(t)  unscaled seconds
//   NextFrame()     resumes after Update of the next frame
//   NextFixedStep() resumes after the next physics step
//   EndOfFrame()    resumes after this frame's presentation
//   Until(pred)     checked once per frame after Update
//   co_await handle / co_await Routine: waits for another routine to end
// Any object with IsDone() (a scene load, a web request) can be awaited with Await(ptr).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace td {

class Behaviour;
class RoutineScheduler;

// Names one routine in its scheduler's table: a slot and the generation of its occupant.
// Generation zero is no routine; a slot's generation changes when its routine ends, so an
// old id never reaches a routine started later in the same slot.
struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;  // the routine's slot in its scheduler's table
    std::exception_ptr exception;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// What a running routine is waiting for.
enum class WaitKind : uint8_t { NONE, GAME_TIME, REAL_TIME, FRAME, FIXED_STEP, END_OF_FRAME, PREDICATE, ROUTINE };

// A handle to a started routine; empty when none was started, and false once the routine
// has ended. Safe to keep after the routine ends and after its scheduler is gone.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::weak_ptr<RoutineScheduler* const> scheduler, RoutineId id)
      : scheduler_(std::move(scheduler)), id_(id) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  RoutineId Id() const { return id_; }

  // Awaiting a handle waits for that routine to end.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle waiter);
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineScheduler* const> scheduler_;
  RoutineId id_;
};

// A wait for time, a frame or a step: no allocation, nothing to release.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// A wait for a condition, checked once per frame after Update.
struct PredicateAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter Seconds(double seconds) { return {WaitKind::GAME_TIME, seconds}; }
inline WaitAwaiter RealSeconds(double seconds) { return {WaitKind::REAL_TIME, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::FRAME, 0}; }
inline WaitAwaiter NextFixedStep() { return {WaitKind::FIXED_STEP, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::END_OF_FRAME, 0}; }
inline PredicateAwaiter Until(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline PredicateAwaiter While(std::function<bool()> predicate) {
  return Until([p = std::move(predicate)] { return !p(); });
}
template <class T>
PredicateAwaiter Await(std::shared_ptr<T> operation) {
  return Until([op = std::move(operation)] { return !op || op->IsDone(); });
}

// Awaiting a Routine object directly starts it on the awaiting routine's owner and waits for it.
struct NestedRoutineAwaiter {
  Routine routine;
  bool await_ready() noexcept { return false; }
  bool await_suspend(Routine::Handle waiter);
  void await_resume() const noexcept {}
};
inline NestedRoutineAwaiter operator co_await(Routine&& routine) { return {std::move(routine)}; }

}  // namespace td
