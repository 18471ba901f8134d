// SPDX-License-Identifier: MIT
#include "app/scenario/ScenarioRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <filesystem>

#include "app/scenario/ScenarioText.h"
#include "app/scenario/Suggestions.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Numbers.h"
#include "platform/ads/AdColonyClient.h"
#include "platform/ads/ChartboostClient.h"
#include "platform/ads/UnityAdsClient.h"
#include "platform/share/ShareSheet.h"

namespace td::scenario {

using namespace actions;

namespace {

// "a, b, c" without repeats (a derived type may list a base's name again).
std::string JoinUnique(const std::vector<std::string>& names) {
  std::string out;
  std::vector<std::string> seen;
  for (const std::string& n : names) {
    // The first occurrence of a name stays and later ones are dropped, so the order of the list
    // survives: A, B, A gives "A, B".
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    seen.push_back(n);
    out += (out.empty() ? "" : ", ") + n;
  }
  return out;
}

// A reference that has a name is compared by name alone; the build index counts only when no name
// was given.
bool SceneMatches(const ActiveScene& active, const SceneRef& ref) {
  return ref.name ? active.name == *ref.name : active.buildIndex == ref.buildIndex;
}

// The kind of the expected value picks the comparison. A number matches only another number, with
// a difference equal to the tolerance still accepted; bools and strings must be equal and ignore
// the tolerance. An expected value of some other kind never matches, whatever was found.
bool ValuesEqual(const Value& found, const Value& expected, double tolerance) {
  if (expected.IsNumber()) return found.IsNumber() && std::fabs(found.AsFloat() - expected.AsFloat()) <= tolerance;
  if (expected.Kind() == ValueKind::BOOL) return found.Kind() == ValueKind::BOOL && found.AsBool() == expected.AsBool();
  if (expected.Kind() == ValueKind::STRING) {
    if (found.Kind() == ValueKind::OBJECT) return found.AsString() == expected.AsString();  // the object's name
    return found.Kind() == ValueKind::STRING && found.AsString() == expected.AsString();
  }
  return false;
}

// A number as a progress line shows it: three decimals at most.
std::string Rounded(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  // -0.0004 becomes -0.4 after scaling and rounds to negative zero. That compares equal to 0.0, so
  // it is swapped for plain 0.0 and the text carries no minus sign.
  return FormatDoubleGeneral(r == 0.0 ? 0.0 : r);
}

}  // namespace

// With "Canvas/Menu/Play", `first` is "Canvas" and "Menu/Play" is handed to the root's transform.
// Without a slash the whole path is one name, and the first object so named is returned at
// whatever depth it sits, not only at the root.
GameObject* FindObjectByPath(const Application& app, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& go : app.Objects()) {
    // Objects waiting to be destroyed are still in the list, so they are passed over here, and
    // again below for the object found under a root.
    if (go->IsPendingDestroy() || go->GetName() != first) continue;
    if (slash == std::string_view::npos) return go.get();
    if (go->transform()->GetParent()) continue;  // a path starts at a root object
    // When this root has no such descendant the loop goes on, so a second root with the same name
    // still gets its turn before the search gives up.
    if (Transform* t = go->transform()->Find(path.substr(slash + 1)))
      if (!t->gameObject()->IsPendingDestroy()) return t->gameObject();
  }
  return nullptr;
}

// The runner and its peers both keep a reference to the application, so the application must
// outlive the runner.
ScenarioRunner::ScenarioRunner(Application& app, double frameSeconds)
    : app_(app), driver_(app, frameSeconds), peers_(app) {}

// Stops at the first failing step and returns its index and message; `passed` is set only after
// the loop has ended, so a scenario without steps passes.
ScenarioResult ScenarioRunner::Run(const Scenario& scenario) {
  // Later steps use static lookups such as GameObject::Find, which are passed no application, so
  // this one is made current before the first step.
  app_.MakeCurrent();
  ScenarioResult result;
  for (size_t i = 0; i < scenario.steps.size(); ++i) {
    const ScenarioStep& step = scenario.steps[i];
    if (onStep) onStep(i, step);
    // Taken before the step acts, so that Driven can tell a quit caused by this step, which is
    // accepted, from one that an earlier step left behind, which is a failure.
    quitBeforeStep_ = app_.IsQuitRequested();
    // Cleared for each step; otherwise a step that sets no text would report what an earlier
    // expectation found.
    found_.clear();
    if (auto failure = Execute(step.action)) {
      result.failedStep = i;
      result.message = "steps[" + std::to_string(i) + "] (" + step.kind + "): " + failure->message;
      return result;
    }
    // Checks may fill `found_` before they compare, so it is read only here, after the failure
    // return above. An expectation that leaves it empty, such as the one on shares, passes without
    // this call.
    if (onHeld && !found_.empty()) onHeld(i, step, found_);
  }
  result.passed = true;
  return result;
}

// Overload resolution picks the handler by the type held in the action, so a new kind of action
// does not compile until it has a RunAction that accepts it.
std::optional<ScenarioRunner::Failure> ScenarioRunner::Execute(const Action& action) {
  return std::visit([this](const auto& a) { return RunAction(a); }, action);
}

// Turns the input driver's answer into the step's result. If the game quits halfway through a run
// step, that step passes; the next step that asks for frames finds `quitBeforeStep_` set and
// fails.
std::optional<ScenarioRunner::Failure> ScenarioRunner::Driven(bool allFramesRan) const {
  // A quit during this step ends its frames; a step that needs frames after the game has
  // quit cannot do what it says.
  if (!allFramesRan && quitBeforeStep_) return Failure{"the game has quit; no more frames run"};
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::OverFrameLimit(double seconds) const {
  // Callers ask this before they touch the driver, which is what makes the message's "no frame
  // ran" true.
  if (driver_.WithinFrameLimit(seconds)) return std::nullopt;
  return Failure{FormatDoubleGeneral(seconds) + " s at " + FormatDoubleGeneral(driver_.FrameSeconds()) +
                 " s a frame is more than the " + std::to_string(InputDriver::MAX_OPERATION_FRAMES) +
                 " frames one step may run; no frame ran"};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const RunSeconds& a) {
  if (auto tooLong = OverFrameLimit(a.seconds)) return tooLong;
  return Driven(driver_.Seconds(a.seconds));
}
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const RunFrames& a) {
  return Driven(driver_.Frames(a.frames));
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const UntilScene& a) {
  if (auto tooLong = OverFrameLimit(a.timeoutSeconds)) return tooLong;
  const int64_t limit = driver_.FramesFor(a.timeoutSeconds);
  // The scene is tested before the first frame and after each one. With a limit of 50 the test
  // happens up to 51 times around 50 frames, and with a limit of 0 the current scene must already
  // match.
  for (int64_t frames = 0;; ++frames) {
    // Tested ahead of the quit and the limit, so a scene reached in the very frame in which the
    // game quits, or in the last frame allowed, still counts.
    if (SceneMatches(app_.GetActiveScene(), a.scene)) return std::nullopt;
    if (app_.IsQuitRequested())
      return Failure{"expected scene " + DescribeSceneRef(a.scene) + ", but the game quit in scene " +
                     DescribeActiveScene(app_)};
    if (frames >= limit)
      return Failure{"expected scene " + DescribeSceneRef(a.scene) + " within " + FormatDoubleGeneral(a.timeoutSeconds) +
                     " s, found scene " + DescribeActiveScene(app_)};
    driver_.Frames(1);
  }
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const UntilLog& a) {
  using Clock = std::chrono::steady_clock;
  // The timeout is measured in real time, unlike the scene wait, which counts frames. A steady
  // clock keeps it unaffected by changes to the system time or by the game clock that other steps
  // set.
  const auto start = Clock::now();
  const auto limit = std::chrono::duration<double>(a.timeoutRealSeconds);
  // Each wake-up time is counted from `start`, not from the previous frame, so delays do not add
  // up. At 0.02 s a frame the third frame is followed by a sleep until start + 0.06 s; if that
  // moment has passed, the sleep returns at once and the loop catches up.
  const auto frame = std::chrono::duration<double>(driver_.FrameSeconds());
  for (int64_t frames = 0;; ++frames) {
    // The log is looked at before a frame runs, so a line already there when the step begins
    // satisfies it after 0 frames.
    if (app_.GetLog().Contains(a.text)) {
      found_ = "a log line contains " + Quote(a.text) + " after " + std::to_string(frames) + " frames";
      return std::nullopt;
    }
    if (app_.IsQuitRequested()) return Failure{"expected a log line containing " + Quote(a.text) + ", but the game quit"};
    if (Clock::now() - start >= limit)
      return Failure{"expected a log line containing " + Quote(a.text) + " within " +
                     FormatDoubleGeneral(a.timeoutRealSeconds) + " real seconds, not found"};
    driver_.Frames(1);
    // One frame per frame time of the wall clock, as a player's device would run them.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame * (frames + 1)));
  }
}

Component* ScenarioRunner::FindComponent(const std::string& type, const std::string& object, std::string& why) const {
  if (Component* c = app_.FindComponentByTypeName(type, object)) return c;
  // The lookup failed, so find out why: a type name the registry does not know gets a spelling
  // suggestion, while a known type means that no matching component is there now.
  if (!TypeRegistry::Instance().Find(type)) {
    std::vector<std::string> known;
    for (const TypeInfo* t : TypeRegistry::Instance().All()) known.push_back(t->Name());
    why = "no component type " + Quote(type) + " is registered" + DidYouMean(type, known);
    return nullptr;
  }
  why = "no active " + type + (object.empty() ? "" : " on an object named or tagged " + Quote(object)) + " in scene " +
        DescribeActiveScene(app_);
  return nullptr;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Call& a) {
  std::string why;
  Component* c = FindComponent(a.component, a.object, why);
  if (!c) return Failure{why};
  // The method is looked up before the call so that a misspelt name can be answered with a
  // suggestion and the list of what the type offers.
  const MethodInfo* m = c->GetType().FindMethod(a.method);
  if (!m) {
    return Failure{c->GetType().Name() + " has no operation " + Quote(a.method) +
                   DidYouMean(a.method, c->GetType().MethodNames()) + " (it has: " +
                   JoinUnique(c->GetType().MethodNames()) + ")"};
  }
  // Only a surplus argument is refused here. When the step gives none, an empty value goes to
  // CallByName, and a refusal there comes back through `why`.
  if (m->argument == ValueKind::NONE && a.arg)
    return Failure{c->GetType().Name() + "." + a.method + " takes no argument, but the step gives " + DescribeValue(*a.arg)};
  static const Value NO_ARGUMENT;
  if (!CallByName(c, a.method, a.arg ? *a.arg : NO_ARGUMENT, &why)) return Failure{why};
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Send& a) {
  // The name is tried first, so an object named like this wins over another that merely carries it
  // as a tag.
  GameObject* target = GameObject::Find(a.object);
  if (!target) target = GameObject::FindWithTag(a.object);
  if (!target)
    return Failure{"no active object named or tagged " + Quote(a.object) + " in scene " + DescribeActiveScene(app_)};
  static const Value NO_ARGUMENT;
  // The send itself is told not to insist on a receiver; its false result is turned into the
  // step's failure instead, with the object and message named.
  if (!target->SendMessage(a.message, a.arg ? *a.arg : NO_ARGUMENT, SendMessageOptions::DONT_REQUIRE_RECEIVER))
    return Failure{"no component of " + Quote(target->GetName()) + " took the message " + Quote(a.message)};
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Key& a) { return Driven(driver_.Key(a.key)); }

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const HoldKey& a) {
  if (auto tooLong = OverFrameLimit(a.seconds)) return tooLong;
  return Driven(driver_.Hold(a.key, a.seconds));
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Tap& a) {
  return Driven(driver_.Tap(Vector2(a.x, a.y)));
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Drag& a) {
  if (auto tooLong = OverFrameLimit(a.seconds)) return tooLong;
  return Driven(driver_.Drag(Vector2(a.fromX, a.fromY), Vector2(a.toX, a.toY), a.seconds));
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Pinch& a) {
  if (auto tooLong = OverFrameLimit(a.seconds)) return tooLong;
  return Driven(driver_.Pinch(Vector2(a.centerX, a.centerY), a.fromDistance, a.toDistance, a.seconds));
}

// The click handlers run at once, as for a tap on the control; then one frame, so the
// game's Update sees what they did, as it does after a tap.
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Press& a) {
  // A press reaches the click handlers without needing a frame, so the quit is tested up front;
  // after an earlier quit no handler is called.
  if (auto failure = Driven(!app_.IsQuitRequested())) return failure;
  switch (driver_.Press(a.path)) {
    // If the handler itself quits the game, this frame may not run, yet the step passes, because
    // the quit came during the step.
    case PressResult::PRESSED: return Driven(driver_.Frames(1));
    case PressResult::NOT_FOUND: return Failure{"no object at " + Quote(a.path) + " in scene " + DescribeActiveScene(app_)};
    case PressResult::INACTIVE: return Failure{"cannot press " + Quote(a.path) + ": it or its control is inactive"};
    case PressResult::BLOCKED:
      return Failure{"cannot press " + Quote(a.path) + ": a canvas group above it stops raycasts, so no tap reaches it"};
    case PressResult::NOT_INTERACTABLE: return Failure{"cannot press " + Quote(a.path) + ": it is not interactable"};
    case PressResult::NO_CONTROL:
      return Failure{"cannot press " + Quote(a.path) + ": it is not a button or other control (nothing on it takes a click)"};
  }
  // Reached only if Press returns a value that has no case above; each case returns by itself.
  return Failure{"cannot press " + Quote(a.path)};
}

// Puts the object (a root object's name, or a tag) at the pose; a rigid body on it is moved
// with it and left at rest, so the next physics step starts from there. No frame runs.
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const PlaceObject& a) {
  GameObject* target = GameObject::Find(a.object);
  if (!target) target = GameObject::FindWithTag(a.object);
  if (!target)
    return Failure{"no active object named or tagged " + Quote(a.object) + " in scene " + DescribeActiveScene(app_)};
  // Only the yaw is given, so pitch and roll the object had before are reset to zero.
  const Quaternion rotation = Quaternion::Euler(0, a.yaw, 0);
  target->transform()->SetPositionAndRotation(a.position, rotation);
  if (auto* body = target->GetComponent<Rigidbody>()) {
    body->SetPosition(a.position);
    body->SetRotation(rotation);
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const SetClock& a) {
  app_.GetClock().SetTicks(a.ticks);
  return std::nullopt;
}

// Moves the clock on from its current time, where SetClock replaces it. Neither runs a frame, so
// Update code meets the new time in the next step that does.
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const AdvanceClock& a) {
  app_.GetClock().AdvanceSeconds(a.seconds);
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const SetPref& a) {
  PrefsStore& prefs = app_.GetPrefs();
  // The type held in the step's value picks the setter, and so the kind that is stored. That
  // matters later: a pref expectation compares kinds before values, so an int 1 does not satisfy
  // an expected float 1.
  bool ok = std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, int32_t>) return prefs.SetInt(a.key, v);
        else if constexpr (std::is_same_v<V, float>) return prefs.SetFloat(a.key, v);
        else return prefs.SetString(a.key, v);
      },
      a.value);
  if (!ok) return Failure{"the profile refused to store " + Quote(a.key)};
  return std::nullopt;
}

namespace {
// A template, since each ad client is a class of its own and only these two calls are needed. A
// field the step leaves out keeps the client's current setting.
template <class Client>
void SetUp(Client& client, const AdNetwork& a) {
  if (a.ready) client.Ready().SetReady(*a.ready);
  if (a.nextResult) client.SetNextResult(*a.nextResult);
}
}  // namespace

// Unlike the Key and HoldKey steps, this changes the input state without running a frame. Several
// such steps can therefore land in the same frame, and the key is released by a separate KeyUp
// step.
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const KeyDown& a) {
  app_.GetInput().PressKey(a.key);
  return std::nullopt;
}
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const KeyUp& a) {
  app_.GetInput().ReleaseKey(a.key);
  return std::nullopt;
}
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Pointer& a) {
  Input& input = app_.GetInput();
  // The position is set before the button changes, so a press or release happens at the new point.
  // Without `down` the pointer only moves.
  input.SetPointerPosition(Vector2(a.x, a.y));
  if (a.down) {
    if (*a.down) input.PressPointer(0);
    else input.ReleasePointer(0);
  }
  return std::nullopt;
}
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const TouchAt& a) {
  Input& input = app_.GetInput();
  switch (a.phase) {
    case TouchEdge::BEGAN: input.BeginTouch(a.finger, Vector2(a.x, a.y)); break;
    case TouchEdge::MOVED: input.MoveTouch(a.finger, Vector2(a.x, a.y)); break;
    // Ending a touch passes only the finger; the step's x and y are not used for this phase.
    case TouchEdge::ENDED: input.EndTouch(a.finger); break;
  }
  return std::nullopt;
}
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const ScreenSize& a) {
  app_.SetScreenSize(a.width, a.height);
  return std::nullopt;
}
std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Screenshot& a) {
  if (!screenshot) return Failure{"this run draws nothing to take a screenshot of (the runner draws with --render)"};
  std::string why = screenshot(a.name);
  if (!why.empty()) return Failure{"the screenshot " + Quote(a.name) + " was not written: " + why};
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const AdNetwork& a) {
  // Every name other than the two compared here is treated as Chartboost, so a further network
  // needs its own comparison before the last branch.
  if (a.name == "UnityAds") SetUp(app_.GetService<ads::UnityAdsClient>(), a);
  else if (a.name == "AdColony") SetUp(app_.GetService<ads::AdColonyClient>(), a);
  else SetUp(app_.GetService<ads::ChartboostClient>(), a);
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::CheckMaterial(const ExpectMaterial& e) {
  GameObject* go = FindObjectByPath(app_, e.path);
  if (!go) return Failure{"no object at " + Quote(e.path) + " in scene " + DescribeActiveScene(app_)};
  auto* renderer = go->GetComponent<Renderer>();
  if (!renderer) return Failure{Quote(e.path) + " has no renderer"};
  std::shared_ptr<Material> material = renderer->GetSharedMaterialAt(e.slot);
  if (!material)
    return Failure{Quote(e.path) + " has no material at slot " + std::to_string(e.slot) + " (it has " +
                   std::to_string(renderer->GetMaterialCount()) + ")"};
  // Asked before the value is read, so a property the material lacks is reported as missing and
  // never compared.
  if (!material->HasProperty(e.property))
    return Failure{"material " + Quote(material->name) + " of " + Quote(e.path) + " has no property " + Quote(e.property)};
  auto list = [](const std::vector<double>& v) {
    std::string out = "[";
    // Cast back to float for printing: 0.1 held as a float widens to about 0.1000000015 as a
    // double, and those extra digits would only clutter the message.
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + FormatFloatGeneral(static_cast<float>(v[i]));
    return out + "]";
  };
  std::vector<double> found;
  // The number of expected values decides what is read: four are a colour's r, g, b and a, two are
  // a texture's width and height, and otherwise the property is read as a single float.
  if (e.equals.size() == 4) {
    Color c = material->GetColor(e.property);
    found = {c.r, c.g, c.b, c.a};
  } else if (e.equals.size() == 2) {
    std::shared_ptr<Texture> t = material->GetTexture(e.property);
    if (!t) return Failure{"expected a texture of " + list(e.equals) + " under " + Quote(e.property) + ", found none"};
    found = {static_cast<double>(t->Width()), static_cast<double>(t->Height())};
  } else {
    found = {material->GetFloat(e.property)};
  }
  found_ = Quote(e.path) + " " + Quote(e.property) + " " + list(found);
  bool same = true;
  // The loop runs over `found` and indexes `equals`, so the list must never be empty. One
  // component out of tolerance fails the whole: 0.52 found against 0.5 with tolerance 0.01 differs
  // by 0.02.
  for (size_t i = 0; i < found.size(); ++i) same = same && std::fabs(found[i] - e.equals[i]) <= e.tolerance;
  if (same) return std::nullopt;
  return Failure{"expected " + Quote(e.property) + " of " + Quote(e.path) + " material " + std::to_string(e.slot) + " " +
                 list(e.equals) + ", found " + list(found)};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Peer& a) {
  std::optional<std::string> why = std::visit(
      [&](const auto& what) -> std::optional<std::string> {
        using W = std::decay_t<decltype(what)>;
        if constexpr (std::is_same_v<W, PeerJoin>) return peers_.Join(a.name, what);
        else if constexpr (std::is_same_v<W, PeerLeave>) return peers_.Leave(a.name);
        else {
          // Of the three peer actions only a drive runs frames, so only it is held to the frame
          // limit.
          if (auto over = OverFrameLimit(what.seconds)) return over->message;
          // Drive asks for one frame at a time, after streaming the car's next position. For 0.1 s
          // at 0.02 s a frame that is 5 frames, at 0.2, 0.4, 0.6, 0.8 and 1.0 of the way, the last
          // with zero velocity. Its result does not pass through Driven, so a frame that could not
          // run fails the step even when the game quit during it.
          return peers_.Drive(a.name, what, driver_.FrameSeconds(), [this](int64_t n) { return driver_.Frames(n); });
        }
      },
      a.what);
  if (why) return Failure{*why};
  return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::CheckSound(const ExpectSound& e) {
  const AudioSystem& audio = app_.GetService<AudioSystem>();
  // A start count, when given, is the only thing checked and must match exactly. Otherwise
  // `audible` must be set, as it is dereferenced below without a test.
  if (e.started) {
    const std::size_t count = audio.PlayCount(e.clip);
    found_ = "sound " + Quote(e.clip) + " started " + std::to_string(count) + " time(s)";
    if (count == static_cast<std::size_t>(*e.started)) return std::nullopt;
    return Failure{"expected sound " + Quote(e.clip) + " started " + std::to_string(*e.started) + " time(s), found " +
                   std::to_string(count)};
  }
  std::vector<std::string> heard;
  bool audible = false;
  for (const AudioSource* s : audio.PlayingSources()) {
    // A source that is playing at zero volume is not heard, so neither its clip nor its one-shots
    // count.
    if (s->EffectiveVolume() <= 0) continue;
    std::vector<const AudioClip*> clips;
    // The source's own clip counts only while it is itself playing; one-shots on the same source
    // are collected separately, so one source can add several names.
    if (s->IsClipPlaying() && s->GetClip()) clips.push_back(s->GetClip().get());
    for (const AudioSource::OneShot& shot : s->OneShots()) clips.push_back(shot.clip.get());
    for (const AudioClip* c : clips) {
      audible = audible || c->name == e.clip;
      // Two sources playing the same clip give one name in the list.
      if (std::find(heard.begin(), heard.end(), c->name) == heard.end()) heard.push_back(c->name);
    }
  }
  std::string heardText;
  for (const std::string& name : heard) heardText += (heardText.empty() ? "" : ", ") + Quote(name);
  if (heardText.empty()) heardText = "nothing";
  found_ = "sound " + Quote(e.clip) + (audible ? " audible" : " silent") + " (heard: " + heardText + ")";
  // Works both ways: a clip expected to be silent passes when no source was heard playing it,
  // whatever else was.
  if (audible == *e.audible) return std::nullopt;
  return Failure{"expected sound " + Quote(e.clip) + (*e.audible ? " audible" : " silent") + ", heard " + heardText};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::RunAction(const Expect& a) {
  return std::visit(
      [this](const auto& e) -> std::optional<Failure> {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, ExpectScene>) {
          found_ = "scene " + DescribeActiveScene(app_);
          if (SceneMatches(app_.GetActiveScene(), e.scene)) return std::nullopt;
          return Failure{"expected scene " + DescribeSceneRef(e.scene) + ", found scene " + DescribeActiveScene(app_)};
        } else if constexpr (std::is_same_v<E, ExpectPref>) {
          std::optional<PrefValue> found;
          // Walking the entries keeps the stored kind and tells a missing key from a stored zero;
          // `found` stays empty when the key is not there.
          for (const PrefEntry& entry : app_.GetPrefs().Entries())
            if (entry.key == e.key) found = entry.value;
          std::string foundText = found ? DescribePref(*found) : "no such key";
          found_ = "pref " + Quote(e.key) + " " + foundText;
          if (found && e.value && KindOf(*found) == PrefKind::FLOAT)
            found_ += " ≈ " + DescribePref(*e.value) + " ± " + FormatDoubleGeneral(e.tolerance);
          if (!e.value) {
            // Without an expected value only presence matters: the two sides agree when the key is
            // wanted absent and is missing, or wanted present and exists.
            if (e.absent == !found.has_value()) return std::nullopt;
            return Failure{"expected pref " + Quote(e.key) + (e.absent ? " to be absent" : " to be present") + ", found " +
                           foundText};
          }
          // The kinds must agree first, so an int 5 never equals a float 5, however wide the
          // tolerance. Floats are then compared within the tolerance, ints and strings exactly.
          bool same = found && found->index() == e.value->index();
          if (same && KindOf(*found) == PrefKind::FLOAT) {
            float f = std::get<float>(*found), want = std::get<float>(*e.value);
            same = std::fabs(static_cast<double>(f) - want) <= e.tolerance;
          } else if (same) {
            same = *found == *e.value;
          }
          if (same) return std::nullopt;
          return Failure{"expected pref " + Quote(e.key) + " " + DescribePref(*e.value) + ", found " + foundText};
        } else if constexpr (std::is_same_v<E, ExpectLog>) {
          // Worded as though the expectation held, since this text is shown only in that case.
          found_ = std::string("the log ") + (e.contains ? "contains " : "lacks ") + Quote(e.text);
          if (app_.GetLog().Contains(e.text) == e.contains) return std::nullopt;
          return Failure{std::string("expected the log ") + (e.contains ? "to contain " : "to lack ") + Quote(e.text) +
                         (e.contains ? ", not found" : ", found it")};
        } else if constexpr (std::is_same_v<E, ExpectProperty>) {
          std::string why;
          Component* c = FindComponent(e.component, e.object, why);
          if (!c) return Failure{why};
          const PropertyInfo* p = c->GetType().FindProperty(e.property);
          if (!p) {
            return Failure{c->GetType().Name() + " has no property " + Quote(e.property) +
                           DidYouMean(e.property, c->GetType().PropertyNames()) + " (it has: " +
                           JoinUnique(c->GetType().PropertyNames()) + ")"};
          }
          Value found = p->get(*c);
          // Rounding affects this text alone; the comparison uses the full value. A found 0.0004
          // shows as 0 here, yet fails against 0 with a tolerance of 0.0001, and the failure
          // message gives it unrounded.
          found_ = e.component + "." + e.property + " " + (found.IsNumber() ? Rounded(found.AsFloat()) : DescribeValue(found));
          if (e.equals.IsNumber()) found_ += " ≈ " + DescribeValue(e.equals) + " ± " + FormatDoubleGeneral(e.tolerance);
          if (ValuesEqual(found, e.equals, e.tolerance)) return std::nullopt;
          return Failure{"expected " + e.component + "." + e.property + " == " + DescribeValue(e.equals) + ", found " +
                         DescribeValue(found)};
        } else if constexpr (std::is_same_v<E, ExpectShared>) {
          const auto& shared = app_.GetService<share::ShareSheet>().Shared();
          for (const share::SharedItem& item : shared) {
            std::error_code ec;
            // One and the same share must have both the text and the image file; a match spread
            // over two shares does not count. Passing `ec` makes a file system error read as "no
            // such file" instead of throwing.
            if (item.text.find(e.textContains) != std::string::npos && !item.imageFile.empty() &&
                std::filesystem::is_regular_file(item.imageFile, ec))
              return std::nullopt;
          }
          return Failure{"expected a share with a text containing " + Quote(e.textContains) +
                         " and an existing image, found " + std::to_string(shared.size()) + " share(s)" +
                         (shared.empty() ? "" : ", the last with the text " + Quote(shared.back().text))};
        } else if constexpr (std::is_same_v<E, ExpectMaterial>) {
          return CheckMaterial(e);
        } else if constexpr (std::is_same_v<E, ExpectOpponent>) {
          if (auto why = peers_.Check(e, found_)) return Failure{*why};
          return std::nullopt;
        } else if constexpr (std::is_same_v<E, ExpectSound>) {
          return CheckSound(e);
        } else {
          // This last branch takes every type not tested above, so a new kind of expectation needs
          // its own branch before it.
          GameObject* go = FindObjectByPath(app_, e.path);
          // The path lookup also finds inactive objects, so a missing object is a failure even
          // when the step expects it to be inactive.
          if (!go) return Failure{"no object at " + Quote(e.path) + " in scene " + DescribeActiveScene(app_)};
          found_ = Quote(e.path) + (go->IsActiveInHierarchy() ? " active" : " inactive");
          if (go->IsActiveInHierarchy() == e.active) return std::nullopt;
          return Failure{"expected " + Quote(e.path) + (e.active ? " active" : " inactive") + ", found it " +
                         (go->IsActiveInHierarchy() ? "active" : "inactive")};
        }
      },
      a.what);
}

}  // namespace td::scenario
