// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>

#include "Recorder.h"

namespace td::test {

// Checks when routines resume, stop and end. Runner's coroutines write to log as they pass their
// waits, often with the frame number, so comparing one vector shows both order and timing. The
// Routines fixture holds an Application with a Runner in it and steps it by 0.1 s unless told
// otherwise, which makes due frames easy to work out. StartRoutine runs a routine up to its first
// wait at once, so lines logged ahead of that wait appear before any Step.
class Runner : public Behaviour {
  TD_TYPE(Runner, Behaviour)

 public:
  static void Register(TypeBuilder<Runner>& t) { t.Method("Mark", &Runner::Mark); }
  std::vector<std::string> log;
  void Mark() { log.push_back("mark@" + std::to_string(Application::Current().GetTime().frameCount)); }

  Routine WaitGame(double s) {
    log.push_back("begin");
    co_await Seconds(s);
    log.push_back("game@" + std::to_string(Application::Current().GetTime().frameCount));
  }
  Routine WaitReal(double s) {
    co_await RealSeconds(s);
    log.push_back("real@" + std::to_string(Application::Current().GetTime().frameCount));
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      log.push_back("frame@" + std::to_string(Application::Current().GetTime().frameCount));
    }
  }
  Routine Fixed() {
    co_await NextFixedStep();
    log.push_back("fixed");
  }
  Routine End() {
    co_await EndOfFrame();
    log.push_back("end");
  }
  // The flag is read through the pointer in later frames, so it must outlive the wait.
  Routine WaitFlag(bool* flag) {
    co_await Until([flag] { return *flag; });
    log.push_back("flag@" + std::to_string(Application::Current().GetTime().frameCount));
  }
  Routine Child() {
    co_await NextFrame();
    co_await NextFrame();
    log.push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent after child");
  }
  Routine Joiner(RoutineHandle h) {
    co_await h;
    log.push_back("joined");
  }
  // Waits, then stops `victim` and starts a game wait of `next` seconds in its place.
  Routine StopOther(double s, RoutineHandle* victim, double next) {
    co_await Seconds(s);
    log.push_back("stopper@" + std::to_string(Application::Current().GetTime().frameCount));
    StopRoutine(*victim);
    StartRoutine(WaitGame(next));
  }
  Routine StopSelf() {
    log.push_back("before");
    // Includes the routine that calls it. The body runs on to the next co_await and is not resumed
    // from there, so the last line is not logged.
    StopAllRoutines();
    co_await NextFrame();
    log.push_back("never");
  }
};

class Routines : public ::testing::Test {
 protected:
  Application app;
  Runner* runner = app.CreateGameObject("r")->AddComponent<Runner>();
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) app.Step(dt);
  }
};

TEST_F(Routines, EachWaitResumesAtItsPointOfTheFrame) {
  runner->StartRoutine(runner->WaitGame(0.25));  // frames of 0.1 s: due in frame 3
  runner->StartRoutine(runner->WaitReal(0.15));
  runner->StartRoutine(runner->Frames(2));
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"}));  // ran to its first wait at once
  Frames(4);
  // 0.15 s is passed at 0.2 s, in frame 2, and 0.25 s at 0.3 s, in frame 3.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "frame@1", "real@2", "frame@2", "game@3"}));
}

TEST_F(Routines, FixedStepEndOfFramePredicateAndNested) {
  bool flag = false;
  runner->StartRoutine(runner->Fixed());
  runner->StartRoutine(runner->End());
  runner->StartRoutine(runner->WaitFlag(&flag));
  runner->StartRoutine(runner->Parent());
  app.Step(0.02);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"fixed", "end"}));
  flag = true;
  Frames(2, 0.02);
  // Child waits two frames and ends in frame 2. Its parent follows in the same frame but not
  // directly: the flag wait gets its turn in between.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"fixed", "end", "child done", "flag@2", "parent after child"}));
}

TEST_F(Routines, JoinAHandleAndStopMyself) {
  RoutineHandle child = runner->StartRoutine(runner->Frames(3));
  runner->StartRoutine(runner->Joiner(child));
  Frames(4);
  EXPECT_EQ(runner->log.back(), "joined");
  runner->log.clear();
  runner->StartRoutine(runner->StopSelf());
  Frames(2);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"before"}));
  EXPECT_EQ(runner->RunningRoutineCount(), 0u);
}

TEST_F(Routines, StopOnDisableDeactivateAndDestroy) {
  for (int way = 0; way < 3; ++way) {
    Runner* r = app.CreateGameObject("w")->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Frames(100));
    EXPECT_TRUE(h.IsRunning());
    if (way == 0) r->SetEnabled(false);
    if (way == 1) r->gameObject()->SetActive(false);
    if (way == 2) Destroy(r->gameObject());
    Frames(1);
    EXPECT_FALSE(h.IsRunning()) << "way " << way;
  }
  EXPECT_EQ(app.GetRoutines().LiveCount(), 0u);
}

TEST_F(Routines, AWaitStoppedByARoutineDueBeforeItInTheSameFrameNeverResumes) {
  // All three fall due together; the first stops the second, whose slot the new wait takes.
  RoutineHandle victim;
  // Started first so that it is due first. It takes the victim's address because that handle is
  // only assigned on the next line.
  runner->StartRoutine(runner->StopOther(0.25, &victim, 0.0));
  victim = runner->StartRoutine(runner->WaitGame(0.25));
  runner->StartRoutine(runner->WaitGame(0.25));
  runner->log.clear();
  Frames(4);
  // Two waits of 0.25 s were started, but game@3 appears once, from the third routine. The begin
  // and game@4 lines come from the zero-length wait started in frame 3, which resumes a frame
  // later.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"stopper@3", "begin", "game@3", "game@4"}));
  EXPECT_FALSE(victim);
  EXPECT_EQ(runner->RunningRoutineCount(), 0u);
}

TEST_F(Routines, TinyTimeScaleHoldsGameWaitsButNotRealWaits) {
  runner->StartRoutine(runner->WaitGame(0.5));
  runner->StartRoutine(runner->WaitReal(0.5));
  Time::SetTimeScale(1e-9f);
  Frames(10);
  // Ten frames add 1 s of real time but about 1e-9 s of game time. The real wait ends after 5 x
  // 0.1 s; the game wait needs five more frames at scale 1, hence game@15.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "real@5"}));
  Time::SetTimeScale(1);
  Frames(6);
  EXPECT_EQ(runner->log.back(), "game@15");
}

TEST_F(Routines, InvokeAndCancelInvoke) {
  RegisterType<Runner>();
  runner->Invoke("Mark", 0.2);
  runner->Invoke("Mark", 0.5);
  EXPECT_TRUE(runner->IsInvoking("Mark"));
  Frames(3);
  runner->CancelInvoke("Mark");
  EXPECT_FALSE(runner->IsInvoking("Mark"));
  Frames(5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"mark@2"}));
  runner->InvokeRepeating("Mark", 0.1, 0.2);
  Frames(5);
  // The repeating call is set up after frame 8: first due 0.1 s later, in frame 9, then every 0.2
  // s, in frames 11 and 13. The 0.5 s call was cancelled after frame 3 and left no mark@5.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"mark@2", "mark@9", "mark@11", "mark@13"}));
}

TEST_F(Routines, AHandleToAnEndedRoutineNeverReachesItsSlotsNextRoutine) {
  RoutineHandle first = runner->StartRoutine(runner->Frames(100));
  runner->StopRoutine(first);
  runner->StopRoutine(first);  // a second stop is harmless
  RoutineHandle second = runner->StartRoutine(runner->Frames(2));  // takes the freed slot
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  // The old handle refers to a slot that second now uses; stopping through it must leave second
  // running.
  runner->StopRoutine(first);
  Frames(1);
  EXPECT_TRUE(second.IsRunning());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame@1"}));
  Frames(1);
  EXPECT_FALSE(second);
}

TEST_F(Routines, WaitsOfEndlessNegativeOrUndefinedLength) {
  struct Case {
    double seconds;
    bool resumes;  // within a few frames
  };
  for (Case c : {Case{-1.0, true}, Case{0.0, true}, Case{1e300, false},
                 Case{std::numeric_limits<double>::infinity(), false},
                 Case{-std::numeric_limits<double>::infinity(), true}}) {
    runner->log.clear();
    RoutineHandle h = runner->StartRoutine(runner->WaitGame(c.seconds));
    Frames(3);
    // Two lines mean begin and game, so the wait ended; an endless one leaves only begin.
    EXPECT_EQ(runner->log.size() == 2, c.resumes) << c.seconds;
    runner->StopRoutine(h);
  }
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
  runner->gameObject()->SetActive(false);
  RoutineHandle h = runner->StartRoutine(runner->Frames(1));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(app.GetLog().Contains("couldn't be started"));
}

}  // namespace td::test

namespace td::test {

TEST(RoutineTeardown, AnApplicationClosingWithNestedWaitsFreesEveryFrame) {
  // Run under the sanitizers: a parent waiting for its child sits in no queue of its own.
  Application app;
  Runner* r = app.CreateGameObject("r")->AddComponent<Runner>();
  RoutineHandle child = r->StartRoutine(r->Frames(100));
  r->StartRoutine(r->Joiner(child));
  r->StartRoutine(r->Parent());
  app.Step(0.02);
  // The four are Frames, Joiner, Parent and the Child it started, all still waiting after one
  // frame. They are left that way so that the application's destructor has to free them.
  EXPECT_GE(app.GetRoutines().LiveCount(), 4u);
}

}  // namespace td::test
