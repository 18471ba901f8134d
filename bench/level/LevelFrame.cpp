// SPDX-License-Identifier: MIT
// One frame of the first town in single player (the player's car, the HUD, the walking
// player) with N computer-driven cars lapping a loop outside the houses, against its floor
// measured in the same run: the same world's bodies and static shapes stepped by a bare
// Bullet world (the same broadphase groups), the same number of bare rays per physics step
// (four wheel rays per car, a look-ahead ray per computer-driven car: Bullet's broadphase
// walk with boxes tested exactly on the spot) holding the bodies up on springs, and the
// same transform writes (each body's pose per step, four wheel pictures per car per frame).
//
// The floor's look-ahead is cast every third step, as the computer driver casts it. Its cars
// have springs but no grip or drive, so every few hundred frames (untimed) they are put
// back where the level had them, which keeps them on the road.
//
// Cases and floors run interleaved, nine repetitions each; the ratios are of the medians.
// Goals at 50 cars: mean frame <= 1.1x the floor's, and the 95th percentile of the frames
// that run a physics step <= 1.3x the floor's. The per-car cost at N cars is (frame at N -
// frame of the town alone) / N, printed at 50, 100, 200 and 400 cars; goal: the cost at 400
// within 1.1x of the cost at 50.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "bench/level/FirstTown.h"
#include "engine/core/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/LevelScenes.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarWheel.h"
#include "platform/vehicle/ComputerDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME = 1.0 / 60.0;
// Corners of the traffic loop, metres, clockwise seen from above.
const td::Vector3 LOOP[] = {{120, 0, -140}, {120, 0, 140}, {-120, 0, 140}, {-120, 0, -140}};
constexpr int CARS_PER_LANE = 100;
constexpr float LANE_SPACING = 10;
// Corner i of the loop `lane` loops outside the first.
td::Vector3 Corner(int lane, int i) {
  const float out = LANE_SPACING * static_cast<float>(lane);
  const td::Vector3 c = LOOP[i];
  return {c.x + (c.x > 0 ? out : -out), 0, c.z + (c.z > 0 ? out : -out)};
}

std::unique_ptr<td::Application> OpenLevel(int cars) {
  auto app = td::bench::OpenFirstTown();
  td::Application::Scope scope(*app);

  // At most CARS_PER_LANE cars to a loop (about 10 m apart); more go on loops further out,
  // LANE_SPACING apart, so that 400 cars start clear of each other.
  const int lanes = std::max(1, (cars + CARS_PER_LANE - 1) / CARS_PER_LANE);
  std::vector<td::Transform*> routes;
  for (int lane = 0; lane < lanes; ++lane) {
    td::GameObject* route = app->CreateGameObject("TrafficLoop" + std::to_string(lane));
    for (int i = 0; i < 4; ++i)
      app->CreateGameObject("W" + std::to_string(i), route->transform())->transform()->SetPosition(Corner(lane, i));
    routes.push_back(route->transform());
  }
  app->GetPrefabs().Register("TrafficCar", [](td::GameObject& root) {
    td::vehicle::CarSpec design;
    design.parts.enterExit = false;
    design.parts.computerDriver = true;
    td::vehicle::CarBuilder::BuildCar(root, design);
  });
  // Evenly round each loop, each facing the next corner.
  for (int i = 0; i < cars; ++i) {
    const int lane = i % lanes;
    const int inLane = (cars - lane + lanes - 1) / lanes;
    const float grow = 2 * LANE_SPACING * static_cast<float>(lane);
    const float side[] = {280 + grow, 240 + grow, 280 + grow, 240 + grow};
    const float perimeter = side[0] + side[1] + side[2] + side[3];
    float along = perimeter * static_cast<float>(i / lanes) / static_cast<float>(inLane);
    int leg = 0;
    while (along > side[leg]) along -= side[leg++];
    td::Vector3 from = Corner(lane, leg), to = Corner(lane, (leg + 1) % 4);
    td::Vector3 dir = (to - from).Normalized();
    td::GameObject* car = app->Instantiate("TrafficCar", from + dir * along, td::Quaternion::LookRotation(dir));
    auto* driver = car->GetComponent<td::vehicle::ComputerDriver>();
    driver->SetWaypointsContainer(routes[static_cast<size_t>(lane)]);
    driver->currentWaypoint = (leg + 1) % 4;
    driver->maximumSpeed = 50;
  }
  app->RunFor(3, FRAME);  // every car under way
  return app;
}

// Mean speed of the traffic, km/h: shows the cars were driving, not stuck.
double TrafficSpeed(td::Application& app) {
  td::Application::Scope scope(app);
  double sum = 0;
  int n = 0;
  for (auto* driver : app.FindObjectsOfType<td::vehicle::ComputerDriver>()) {
    sum += std::abs(driver->gameObject()->GetComponent<td::vehicle::CarController>()->speed);
    ++n;
  }
  return n ? sum / n : 0;
}

// The floor of a level frame, built from a snapshot of the level's world.
class Floor {
 public:
  explicit Floor(td::Application& level) {
    td::Application::Scope scope(level);
    auto& source = level.GetService<td::PhysicsWorld>().Internal();
    world_.setGravity(source.world.getGravity());
    std::map<const btCollisionObject*, btRigidBody*> copies;
    for (int i = 0; i < source.world.getNumCollisionObjects(); ++i) {
      btCollisionObject* o = source.world.getCollisionObjectArray()[i];
      btRigidBody* rb = btRigidBody::upcast(o);
      // The same broadphase groups, so the same pairs form (no static with static, no
      // trigger in Bullet's pairs).
      const int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
      const int mask = o->getBroadphaseHandle()->m_collisionFilterMask;
      if (rb && rb->getInvMass() > 0) {
        const float mass = 1.0f / rb->getInvMass();
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        auto copy = std::make_unique<btRigidBody>(mass, nullptr, rb->getCollisionShape(), inertia);
        copy->setWorldTransform(rb->getWorldTransform());
        copy->setLinearVelocity(rb->getLinearVelocity());
        copy->setAngularVelocity(rb->getAngularVelocity());
        copy->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        copy->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(copy.get(), group, mask);
        start_.push_back({copy.get(), rb->getWorldTransform(), rb->getLinearVelocity(), rb->getAngularVelocity()});
        copies[o] = copy.get();
        objects_.push_back(std::move(copy));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(o->getCollisionShape());
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        world_.addCollisionObject(copy.get(), group, mask);
        objects_.push_back(std::move(copy));
      }
    }
    // The cars: their wheel anchors and look-ahead in their body's frame.
    std::map<const td::Rigidbody*, btRigidBody*> byBody;
    for (auto& slot : source.bodies)
      if (slot->body && copies.count(slot->body.get())) byBody[slot->rb] = copies[slot->body.get()];
    for (auto* controller : level.FindObjectsOfType<td::vehicle::CarController>()) {
      auto* rb = controller->GetComponent<td::Rigidbody>();
      if (!rb || !byBody.count(rb)) continue;
      Car car;
      car.body = byBody[rb];
      car.mass = rb->GetMass();
      const btTransform toBody = car.body->getWorldTransform().inverse();
      const td::Transform* root = controller->transform();
      const float travel = std::max(0.02f, controller->suspensionDistance);
      for (const auto& ref : controller->Wheels())
        if (const td::vehicle::CarWheel* w = ref.Get()) {
          car.anchors.push_back(toBody * td::physics_internal::ToBt(root->TransformPoint(
                                             w->restPosition + td::Vector3::Up() * (travel * 0.5f))));
          car.wheelRest.push_back(w->restPosition);
          car.length = travel + w->radius;
        }
      car.travel = travel;
      car.looks = controller->GetComponent<td::vehicle::ComputerDriver>() != nullptr;
      car.lookPhase = static_cast<int>(cars_.size() % LOOK_EVERY);
      td::GameObject* picture = pictures_.CreateGameObject("car");
      car.root = picture->transform();
      for (size_t k = 0; k < car.anchors.size(); ++k)
        car.wheels.push_back(pictures_.CreateGameObject("wheel", car.root)->transform());
      cars_.push_back(std::move(car));
    }
  }
  ~Floor() {
    for (auto& o : objects_) {
      if (btRigidBody* rb = btRigidBody::upcast(o.get())) world_.removeRigidBody(rb);
      else world_.removeCollisionObject(o.get());
    }
  }

  // One frame; true when it ran a physics step.
  bool Frame() {
    accumulator_ += FRAME;
    bool stepped = false;
    while (accumulator_ >= STEP) {
      accumulator_ -= STEP;
      stepped = true;
      ++steps_;
      for (Car& car : cars_) Suspend(car);
      world_.stepSimulation(STEP, 0, STEP);
      for (Car& car : cars_) {
        const btTransform& pose = car.body->getWorldTransform();
        car.root->SetPositionAndRotation(td::physics_internal::FromBt(pose.getOrigin()),
                                         td::physics_internal::FromBt(pose.getRotation()));
      }
    }
    for (Car& car : cars_) {
      const td::Quaternion rotation = car.root->GetRotation();
      car.spin = std::fmod(car.spin + 7.0f, 360.0f);
      for (size_t k = 0; k < car.wheels.size(); ++k)
        car.wheels[k]->SetPositionAndRotation(car.root->TransformPoint(car.wheelRest[k]),
                                              rotation * td::Quaternion::Euler(car.spin, 0, 0));
    }
    return stepped;
  }
  // Rays per physics step: four wheel rays per car, a look-ahead every third step per
  // computer-driven car.
  double Rays() const {
    double n = 0;
    for (const Car& car : cars_) n += static_cast<double>(car.anchors.size()) + (car.looks ? 1.0 / LOOK_EVERY : 0);
    return n;
  }
  // The cars have springs but neither grip nor drive, so left alone they slide off the
  // town's ground in a few thousand frames; put back where the level had them every
  // REBUILD_FRAMES (untimed), they stay on the road.
  static constexpr int REBUILD_FRAMES = 240;
  void Rebuild() {
    for (const Start& s : start_) {
      s.body->setWorldTransform(s.pose);
      s.body->setLinearVelocity(s.linear);
      s.body->setAngularVelocity(s.angular);
      s.body->clearForces();
    }
  }
  // What shows the floor's cars were on the road: the share of wheel rays that found no
  // ground, the mean speed and the lowest car's height.
  double MissedWheelRays() const { return wheelRays_ ? static_cast<double>(missed_) / static_cast<double>(wheelRays_) : 0; }
  double SpeedKmh() const {
    double sum = 0;
    for (const Car& car : cars_) sum += car.body->getLinearVelocity().length() * 3.6;
    return cars_.empty() ? 0 : sum / static_cast<double>(cars_.size());
  }
  double LowestY() const {
    double y = 1e9;
    for (const Car& car : cars_) y = std::min<double>(y, car.body->getWorldTransform().getOrigin().y());
    return y;
  }

 private:
  static constexpr float STEP = 0.02f;
  static constexpr int LOOK_EVERY = 3;  // as the computer driver casts its look-ahead
  struct Start {
    btRigidBody* body;
    btTransform pose;
    btVector3 linear, angular;
  };
  struct Car {
    btRigidBody* body = nullptr;
    float mass = 1, length = 0.5f, travel = 0.2f, spin = 0;
    bool looks = false;
    int lookPhase = 0;
    std::vector<btVector3> anchors;
    std::vector<td::Vector3> wheelRest;
    td::Transform* root = nullptr;
    std::vector<td::Transform*> wheels;
  };
  // A bare ray: Bullet's broadphase walk, boxes (alone or as parts of a body) tested
  // exactly on the spot, any other shape by Bullet; the closest hit that is not the car's
  // own body, solid colliders only.
  struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    NotSelf(const btVector3& from, const btVector3& to, const btCollisionObject* own)
        : ClosestRayResultCallback(from, to), self(own) {}
    static bool HitBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
                       float& fraction) {
      const btVector3 o = pose.invXform(from), d = pose.invXform(to) - o;
      float enter = 0, exit = 1;
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
          if (o[i] < -half[i] || o[i] > half[i]) return false;
          continue;
        }
        float a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
        if (enter > exit) return false;
      }
      if (enter <= 0) return false;  // from inside
      fraction = enter;
      return true;
    }
    void Box(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose) {
      float f;
      if (HitBox(pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), m_rayFromWorld,
                 m_rayToWorld, f) &&
          f < m_closestHitFraction) {
        m_closestHitFraction = f;
        m_collisionObject = object;
      }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object == self || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
      auto* me = const_cast<NotSelf*>(this);
      const btCollisionShape* shape = object->getCollisionShape();
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        me->Box(object, shape, object->getWorldTransform());
        return false;
      }
      if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
          if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
          me->Box(object, compound->getChildShape(i), object->getWorldTransform() * compound->getChildTransform(i));
        return false;
      }
      return true;
    }
  };

  void Suspend(Car& car) {
    const btTransform& pose = car.body->getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const float share = car.mass / static_cast<float>(std::max<size_t>(1, car.anchors.size()));
    const float spring = share * 9.81f / (car.travel * 0.5f);
    for (const btVector3& anchor : car.anchors) {
      const btVector3 from = pose * anchor;
      const btVector3 to = from - up * car.length;
      NotSelf ray(from, to, car.body);
      world_.rayTest(from, to, ray);
      ++wheelRays_;
      if (!ray.hasHit()) {
        ++missed_;
        continue;
      }
      const float pushed = car.length * (1 - ray.m_closestHitFraction);
      const btVector3 offset = from.lerp(to, ray.m_closestHitFraction) - car.body->getCenterOfMassPosition();
      const float closing = -car.body->getVelocityInLocalPoint(offset).dot(up);
      const float load = std::max(0.0f, spring * std::min(pushed, car.travel) + 0.5f * closing * share);
      car.body->applyForce(up * load, offset);
    }
    if (car.looks && (steps_ + car.lookPhase) % LOOK_EVERY == 0) {
      const btVector3 from = pose.getOrigin() + up * 0.6f;
      const btVector3 to = from + pose.getBasis().getColumn(2) * 20.0f;
      NotSelf ray(from, to, car.body);
      world_.rayTest(from, to, ray);
      benchmark::DoNotOptimize(ray.m_closestHitFraction);
    }
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  td::Application pictures_;
  std::vector<Car> cars_;
  std::vector<Start> start_;
  double accumulator_ = 0;
  int64_t steps_ = 0;
  uint64_t wheelRays_ = 0, missed_ = 0;
};

std::map<int, std::unique_ptr<td::Application>>& Levels() {
  static std::map<int, std::unique_ptr<td::Application>> levels;
  return levels;
}

td::Application& LevelOf(int cars) {
  auto& slot = Levels()[cars];
  if (!slot) slot = OpenLevel(cars);
  return *slot;
}

double Percentile95(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * 0.95))];
}

// Times each frame on its own; the run's counters carry the 95th percentile of the frames
// that ran a physics step.
template <class StepFn, class BetweenFn>
void TimeFrames(benchmark::State& state, StepFn step, int everyFrames, BetweenFn between) {
  std::vector<double> physics;
  physics.reserve(4096);
  int frames = 0;
  for (auto _ : state) {
    if (everyFrames > 0 && ++frames % everyFrames == 0) {
      state.PauseTiming();
      between();
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    const bool stepped = step();
    if (stepped) physics.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  state.counters["p95_physics_us"] = Percentile95(physics);
}

void BM_LevelFrame(benchmark::State& state) {
  td::Application& app = LevelOf(static_cast<int>(state.range(0)));
  td::PhysicsWorld& physics = [&]() -> td::PhysicsWorld& {
    td::Application::Scope scope(app);
    return app.GetService<td::PhysicsWorld>();
  }();
  TimeFrames(state, [&] {
    const uint64_t before = physics.StepCount();
    app.Step(FRAME);
    return physics.StepCount() != before;
  }, 0, [] {});
  state.counters["trafficKmh"] = TrafficSpeed(app);
}

void BM_Floor(benchmark::State& state) {
  Floor floor(LevelOf(static_cast<int>(state.range(0))));
  TimeFrames(state, [&] { return floor.Frame(); }, Floor::REBUILD_FRAMES, [&] { floor.Rebuild(); });
  state.counters["rays_per_step"] = floor.Rays();
  state.counters["missed_wheel_rays"] = floor.MissedWheelRays();
  state.counters["floorKmh"] = floor.SpeedKmh();
  state.counters["lowest_y"] = floor.LowestY();
}

constexpr int REPETITIONS = 9;
constexpr int CAR_COUNTS[] = {50, 100, 200, 400};
void CarCounts(benchmark::internal::Benchmark* b) {
  b->Arg(0);  // the town alone: what the per-car costs are measured from
  for (int cars : CAR_COUNTS) b->Arg(cars);
}
BENCHMARK(BM_LevelFrame)->Apply(CarCounts)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_Floor)->Apply(CarCounts)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  td::bench::SummaryReporter reporter;
  if (!td::bench::RunInterleaved(argc, argv, reporter)) return 1;
  constexpr double MEAN_GOAL = 1.1, P95_GOAL = 1.3, LINEAR_GOAL = 1.1;
  auto level = [&](int cars) { return reporter.Median("BM_LevelFrame/" + std::to_string(cars)); };
  auto floor = [&](int cars) { return reporter.Median("BM_Floor/" + std::to_string(cars)); };
  const double p95Level = reporter.MedianCounter("BM_LevelFrame/50", "p95_physics_us");
  const double p95Floor = reporter.MedianCounter("BM_Floor/50", "p95_physics_us");
  if (level(50) > 0 && floor(50) > 0) {
    const double mean = level(50) / floor(50);
    const double p95 = p95Floor > 0 ? p95Level / p95Floor : 0;
    bool met = mean <= MEAN_GOAL && p95 <= P95_GOAL;
    std::printf("level_frame_vs_floor_50_mean=%.2f (goal <= %.1f) p95_physics=%.2f (goal <= %.1f) "
                "frame_us_50=%.1f floor_us_50=%.1f p95_us_50=%.1f floor_p95_us_50=%.1f",
                mean, MEAN_GOAL, p95, P95_GOAL, level(50), floor(50), p95Level, p95Floor);
    // Per car: (frame with N cars - frame of the town alone) / N.
    if (level(0) > 0 && floor(0) > 0) {
      std::printf(" per_car_us");
      for (int cars : CAR_COUNTS)
        if (level(cars) > 0 && floor(cars) > 0)
          std::printf(" %d=%.2f (floor %.2f)", cars, (level(cars) - level(0)) / cars, (floor(cars) - floor(0)) / cars);
      if (level(400) > 0) {
        const double linear = ((level(400) - level(0)) / 400) / ((level(50) - level(0)) / 50);
        met &= linear <= LINEAR_GOAL;
        std::printf(" per_car_400_vs_50=%.2f (goal <= %.1f)", linear, LINEAR_GOAL);
      }
    }
    std::printf(" floor_missed_wheel_rays_50=%.3f [%s]\n", reporter.MedianCounter("BM_Floor/50", "missed_wheel_rays"),
                met ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
