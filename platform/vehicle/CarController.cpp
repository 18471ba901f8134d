// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "platform/vehicle/CarWheel.h"
#include "platform/vehicle/DriverInput.h"
#include "platform/vehicle/VehicleSettings.h"

namespace td::vehicle {
namespace {

// Simulates a car on a Rigidbody. Each physics step takes the pedals from the local driver or from
// whoever wrote the fields, brings them into range, derives the speed, runs the gearbox and then
// turns engine, brakes, springs and tyre grip into forces at the ground points found by one ray
// per wheel. The step leaves its results in the CarWheel objects, and the frame update draws from
// them; the rays start from stored rest positions, so moving the wheel pictures does not disturb
// the simulation. Collisions add to a list of dents kept in car space, from which the registered
// meshes can be rebuilt.
constexpr float RPM_PER_RAD_S = 60.0f / (2.0f * Mathf::PI);
constexpr float AIR_DENSITY = 1.2f;  // kg/m³
constexpr float DEFAULT_WHEEL_RADIUS = 0.34f;
// Wheel pictures: changes smaller than these are not drawn again (degrees, metres), and
// cars further than this from the main camera show their wheels every few frames only.
constexpr float VISIBLE_SPIN = 0.5f;
constexpr float VISIBLE_STEER = 0.05f;
constexpr float VISIBLE_DROP = 0.0005f;
constexpr float PICTURE_NEAR = 40.0f;
constexpr int PICTURE_MAX_INTERVAL = 8;

// NaN and infinity both become 0, so a broken pedal value reads as released and not as fully
// pressed.
float Sane(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

// Bit for bit: a frame worked out for one ground normal serves another only if every
// result would come out the same.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

const char* IndicatorsOnName(IndicatorsOn mode) {
  switch (mode) {
    case IndicatorsOn::OFF: return "OFF";
    case IndicatorsOn::LEFT: return "LEFT";
    case IndicatorsOn::RIGHT: return "RIGHT";
    case IndicatorsOn::ALL: return "ALL";
  }
  return "?";
}

void CarController::Register(TypeBuilder<CarController>& t) {
  t.Field("maxspeed", &CarController::maxspeed);
  t.Field("maxReverseSpeed", &CarController::maxReverseSpeed);
  t.Field("engineTorque", &CarController::engineTorque);
  t.Field("minEngineRPM", &CarController::minEngineRPM);
  t.Field("maxEngineRPM", &CarController::maxEngineRPM);
  t.Field("reverseGearRatio", &CarController::reverseGearRatio);
  t.Field("gearShiftUpRPM", &CarController::gearShiftUpRPM);
  t.Field("gearShiftDownRPM", &CarController::gearShiftDownRPM);
  t.Field("gearShiftingDelay", &CarController::gearShiftingDelay);
  t.Field("automaticGear", &CarController::automaticGear);
  t.Field("wheelDrive", &CarController::wheelDrive);
  t.Field("brakeDeceleration", &CarController::brakeDeceleration);
  t.Field("handbrakeDeceleration", &CarController::handbrakeDeceleration);
  t.Field("rollingResistance", &CarController::rollingResistance);
  t.Field("dragArea", &CarController::dragArea);
  t.Field("suspensionDistance", &CarController::suspensionDistance);
  t.Field("suspensionDamping", &CarController::suspensionDamping);
  t.Field("wheelLayers", &CarController::wheelLayers);
  t.Field("steerAngle", &CarController::steerAngle);
  t.Field("highspeedsteerAngle", &CarController::highspeedsteerAngle);
  t.Field("steeringSpeed", &CarController::steeringSpeed);
  t.Field("tireGrip", &CarController::tireGrip);
  t.Field("lateralStiffness", &CarController::lateralStiffness);
  t.Field("handbrakeGrip", &CarController::handbrakeGrip);
  t.Field("useDamage", &CarController::useDamage);
  t.Field("damageThreshold", &CarController::damageThreshold);
  t.Field("damageMultiplier", &CarController::damageMultiplier);
  t.Field("maxDentDepth", &CarController::maxDentDepth);
  t.Field("damageRadius", &CarController::damageRadius);
  t.Field("gasInput", &CarController::gasInput);
  t.Field("brakeInput", &CarController::brakeInput);
  t.Field("steerInput", &CarController::steerInput);
  t.Field("handbrakeInput", &CarController::handbrakeInput);
  t.Field("canControl", &CarController::canControl);
  t.Field("externalController", &CarController::externalController);
  t.Field("speed", &CarController::speed);
  t.Field("engineRPM", &CarController::engineRPM);
  t.Field("currentGear", &CarController::currentGear);
  t.Field("direction", &CarController::direction);
  t.Field("changingGear", &CarController::changingGear);
  t.Field("engineRunning", &CarController::engineRunning);
  t.Field("isGrounded", &CarController::isGrounded);
  t.Field("indicatorsOn", &CarController::indicatorsOn);
  t.Field("lowBeamHeadLightsOn", &CarController::lowBeamHeadLightsOn);
  t.Field("highBeamHeadLightsOn", &CarController::highBeamHeadLightsOn);
  t.Property("gearCount", [](const CarController& c) { return c.GearCount(); });
  t.Property("indicatorLit", [](const CarController& c) { return c.IsIndicatorLit(); });
  t.Property("dentCount", [](const CarController& c) { return static_cast<int>(c.DentCount()); });
  t.Method("StartEngine", &CarController::StartEngine);
  t.Method("KillEngine", &CarController::KillEngine);
  t.Method("KillOrStartEngine", &CarController::KillOrStartEngine);
  t.Method("ChangeGear", &CarController::ChangeGear);
  t.Method("GearShiftUp", &CarController::GearShiftUp);
  t.Method("GearShiftDown", &CarController::GearShiftDown);
  t.Method("SetCanControl", &CarController::SetCanControl);
  t.Method("SetIndicators", &CarController::SetIndicators);
  t.Method("SetHighBeam", &CarController::SetHighBeam);
  t.Method("ToggleHighBeam", &CarController::ToggleHighBeam);
  t.Method("SetLowBeam", &CarController::SetLowBeam);
  t.Method("SetUseDamage", &CarController::SetUseDamage);
  t.Method("SetDeformMeshesLength", &CarController::SetDeformMeshesLength);
  t.Method("SetDeformMeshes", &CarController::SetDeformMeshes);
  t.Method("SetDeformation", &CarController::SetDeformation);
  t.Method("ResetDeformMeshes", &CarController::ResetDeformMeshes);
  t.Method("Repair", &CarController::Repair);
}

// ---- Operations.

void CarController::StartEngine() {
  // Revs are only raised to idle: an engine restarted while still spinning down keeps its higher
  // revs.
  if (!engineRunning) engineRPM = std::max(engineRPM, minEngineRPM);
  engineRunning = true;
}

// Only the flag changes here. RunGearbox then aims at 0 rpm, so the revs die away over the
// following steps.
void CarController::KillEngine() { engineRunning = false; }

void CarController::KillOrStartEngine() {
  if (engineRunning) KillEngine();
  else StartEngine();
}

void CarController::ChangeGear(int gear) {
  // There is no neutral: -1 is reverse and 0 the first forward gear, so five ratios allow -1 to 4.
  if (gear < REVERSE_GEAR || gear >= GearCount()) {
    GetApplication().GetLog().Warning(GetName() + ": no gear " + std::to_string(gear) + " (gears -1.." +
                                      std::to_string(GearCount() - 1) + "), gear kept");
    return;
  }
  // Asking again for the engaged gear must not restart the shift timer, or repeated calls would
  // keep the drive cut.
  if (gear == currentGear) return;
  currentGear = gear;
  direction = gear == REVERSE_GEAR ? -1 : 1;
  // ApplyForces gives no drive while this is set. A delay of zero or less makes the change
  // immediate.
  changingGear = gearShiftingDelay > 0;
  shiftTimer_ = std::max(0.0f, gearShiftingDelay);
}

void CarController::GearShiftUp() {
  // Stops quietly at the last gear, where ChangeGear would log a warning.
  if (currentGear < GearCount() - 1) ChangeGear(currentGear + 1);
}

void CarController::GearShiftDown() {
  if (currentGear > REVERSE_GEAR) ChangeGear(currentGear - 1);
}

void CarController::SetCanControl(bool control) {
  canControl = control;
  // The physics step goes on using these fields after it stops reading the driver, so the last
  // pedal values would keep driving the car if they stayed.
  if (!control) gasInput = brakeInput = steerInput = handbrakeInput = 0;
}

void CarController::SetIndicators(IndicatorsOn mode) {
  const int v = static_cast<int>(mode);
  // The mode may come from a cast integer, so its range is checked before it is stored.
  if (v < 0 || v > static_cast<int>(IndicatorsOn::ALL)) {
    GetApplication().GetLog().Warning(GetName() + ": no indicator mode " + std::to_string(v) + ", kept " +
                                      IndicatorsOnName(indicatorsOn));
    return;
  }
  // Restarted only on a real change. Setting the same mode every frame would otherwise hold the
  // timer near 0 and the lamps would stay lit.
  if (mode != indicatorsOn) indicatorTimer_ = 0;
  indicatorsOn = mode;
}

bool CarController::IsIndicatorLit() const {
  if (indicatorsOn != IndicatorsOn::LEFT && indicatorsOn != IndicatorsOn::RIGHT && indicatorsOn != IndicatorsOn::ALL)
    return false;
  // One blink lasts a second and starts lit: a timer at 3.2 gives 0.2, lit; at 3.7 it gives 0.7,
  // dark.
  return std::fmod(indicatorTimer_, 1.0f) < 0.5f;
}

// ---- Wheels and gearing.

Rigidbody* CarController::GetRigidbody() const { return body_ ? body_.Get() : GetComponent<Rigidbody>(); }

void CarController::RefreshWheels() {
  wheelsCollected_ = true;
  // The two lists are filled together and must keep the same order, because ShowWheels reads both
  // with one index.
  wheels_.clear();
  pictures_.clear();
  for (CarWheel* w : GetComponentsInChildren<CarWheel>(true)) {
    // Taken once per wheel. ShowWheels moves the wheel objects later, so measuring again on a
    // second call would store a displaced position as the rest position.
    if (!w->restKnown) {
      w->restPosition = transform()->InverseTransformPoint(w->transform()->GetPosition());
      w->restKnown = true;
    }
    wheels_.emplace_back(w);
    pictures_.push_back({.wheel = w->transform()});
  }
}

// Averages the driven wheels, or all wheels when none is driven. The result is finite and above
// 0.01 whatever the wheels hold, and the gearing code relies on that because it divides by it.
float CarController::WheelRadius() const {
  float sum = 0;
  int n = 0;
  for (const auto& ref : wheels_)
    if (const CarWheel* w = ref.Get(); w && w->power) sum += w->radius, ++n;
  if (n == 0)
    for (const auto& ref : wheels_)
      if (const CarWheel* w = ref.Get()) sum += w->radius, ++n;
  const float r = n ? sum / static_cast<float>(n) : DEFAULT_WHEEL_RADIUS;
  return std::isfinite(r) && r > 0.01f ? r : DEFAULT_WHEEL_RADIUS;
}

// Finds the one axle ratio at which the last gear reaches maxspeed just as the engine reaches
// maxEngineRPM, so changing maxspeed rescales every gear. For 160 km/h, 6000 rpm, a last ratio of
// 1 and wheels of 0.34 m: 628 rad/s × 0.34 / 44.4 m/s, about 4.81.
float CarController::FinalDrive(float wheelRadius) const {
  if (gearRatios.empty()) return 1;
  const float top = std::max(0.1f, gearRatios.back());
  const float topSpeed = std::max(1.0f, maxspeed) / KMH_PER_MPS;
  const float engineOmega = std::max(minEngineRPM + 1.0f, maxEngineRPM) / RPM_PER_RAD_S;
  return engineOmega * wheelRadius / (topSpeed * top);
}

float CarController::RatioOf(int gear, float wheelRadius) const {
  if (gear == REVERSE_GEAR) return std::max(0.1f, reverseGearRatio) * FinalDrive(wheelRadius);
  // A ratio of 0 means no such gear; ApplyForces gives no drive for it and GearTopSpeed answers 0.
  if (gear < 0 || gear >= GearCount()) return 0;
  return std::max(0.1f, gearRatios[static_cast<size_t>(gear)]) * FinalDrive(wheelRadius);
}

float CarController::TotalRatio(int gear) const { return RatioOf(gear, WheelRadius()); }

float CarController::GearTopSpeed(int gear) const {
  const float ratio = TotalRatio(gear);
  if (ratio <= 0) return 0;
  // Engine turning rate over the ratio gives the wheel's rate, times the radius the road speed. A
  // gear with twice the last one's ratio tops out at half its speed.
  return maxEngineRPM / RPM_PER_RAD_S / ratio * WheelRadius() * KMH_PER_MPS;
}

PhysicsWorld& CarController::World() const {
  // The pointer is set in Awake; a call that comes earlier looks the service up itself.
  return world_ ? *world_ : GetApplication().GetService<PhysicsWorld>();
}

CarController::Handling CarController::EffectiveHandling() const {
  const VehicleSettings& settings = settings_ ? *settings_ : GetApplication().GetService<VehicleSettings>();
  // The car's own handling fields count only under CUSTOM; any other preset replaces all six with
  // the package defaults. ApplyForces asks anew each step, so a changed preset takes effect at the
  // next one.
  if (settings.behaviourPreset == BehaviourPreset::CUSTOM)
    return {steerAngle, highspeedsteerAngle, steeringSpeed, tireGrip, lateralStiffness, handbrakeGrip};
  const HandlingValues& d = VehicleSettings::DefaultHandling();
  return {d.steerAngle, d.highspeedsteerAngle, d.steeringSpeed, d.tireGrip, d.lateralStiffness, d.handbrakeGrip};
}

// ---- Lifecycle.

void CarController::Awake() {
  body_ = GetComponent<Rigidbody>();
  world_ = &GetApplication().GetService<PhysicsWorld>();
  settings_ = &GetApplication().GetService<VehicleSettings>();
}

void CarController::Start() {
  // With an empty list the clamp below would leave reverse as the only gear.
  if (gearRatios.empty()) {
    GetApplication().GetLog().Error(GetName() + ": car has no forward gears; one 1:1 gear used");
    gearRatios = {1.0f};
  }
  currentGear = std::clamp(currentGear, REVERSE_GEAR, GearCount() - 1);
  direction = currentGear == REVERSE_GEAR ? -1 : 1;
  if (engineRunning) engineRPM = minEngineRPM;
  RefreshWheels();
  if (wheels_.empty()) GetApplication().GetLog().Warning(GetName() + ": car has no wheels and cannot drive");
}

void CarController::ReadDriver() {
  const DriverCommands c = GetApplication().GetService<DriverInput>().Read();
  gasInput = c.gas;
  brakeInput = c.brake;
  steerInput = c.steer;
  handbrakeInput = c.handbrake;
}

// Runs after the driver was read, and also when nobody was, because the fields can be written by
// name or by another controller. The code that follows takes pedals within 0..1 and steering
// within -1..1 for granted.
void CarController::SanitizeInputs() {
  gasInput = Sane(gasInput, 0, 1);
  brakeInput = Sane(brakeInput, 0, 1);
  steerInput = Sane(steerInput, -1, 1);
  handbrakeInput = Sane(handbrakeInput, 0, 1);
}

void CarController::FixedUpdate() {
  const float dt = GetApplication().GetTime().fixedDeltaTime;
  // Written as a negation so that a NaN step is refused as well; ApplyForces divides by dt.
  if (!(dt > 0)) return;
  // Normally done by Start; this covers a physics step that comes before it.
  if (!wheelsCollected_) RefreshWheels();
  if (!body_) body_ = GetComponent<Rigidbody>();
  if (canControl && !externalController) ReadDriver();
  SanitizeInputs();
  // A gear written by name outside the gearbox is taken back into it.
  if (currentGear < REVERSE_GEAR || currentGear >= GearCount()) {
    // Set directly and not through ChangeGear, so the correction costs no shift delay and logs
    // nothing. The inner max keeps the upper bound at 0 or more when there are no ratios.
    currentGear = std::clamp(currentGear, REVERSE_GEAR, std::max(0, GearCount() - 1));
    direction = currentGear == REVERSE_GEAR ? -1 : 1;
  }

  Rigidbody* body = body_.Get();
  const Vector3 velocity = body ? body->GetVelocity() : Vector3::Zero();
  // Only motion along the car's nose counts: rolling back gives a negative speed, sliding sideways
  // gives none.
  const float forwardSpeed = Vector3::Dot(velocity, transform()->GetForward());
  speed = std::isfinite(forwardSpeed) ? forwardSpeed * KMH_PER_MPS : 0;

  // Automatic reverse answers a driver's pedals; a released car's brake stays a brake.
  const VehicleSettings& settings = settings_ ? *settings_ : GetApplication().GetService<VehicleSettings>();
  const bool autoReverse = canControl && settings.automaticReverse;
  // Near a standstill only, so the brake pedal still brakes a moving car. One pedal must be
  // pressed and the other released: holding both changes nothing.
  if (autoReverse && std::fabs(speed) < STANDSTILL_KMH) {
    if (currentGear >= 0 && brakeInput > 0.1f && gasInput < 0.1f) ChangeGear(REVERSE_GEAR);
    else if (currentGear == REVERSE_GEAR && gasInput > 0.1f && brakeInput < 0.1f) ChangeGear(0);
  }
  // Worked out after a possible gear change, so the pedals trade roles in the same step. In
  // reverse with the brake pedal at 1 and the gas at 0, the throttle is 1 and the brake 0.
  const bool swapped = autoReverse && currentGear == REVERSE_GEAR;
  const float throttle = swapped ? brakeInput : gasInput;
  const float brake = swapped ? gasInput : brakeInput;

  const float wheelRadius = WheelRadius();
  // The gearbox runs even when the body cannot be pushed, so the revs still answer the pedal on a
  // kinematic car.
  RunGearbox(dt, throttle, wheelRadius);
  if (body && body->IsActiveAndEnabled() && !body->IsKinematic()) ApplyForces(*body, dt, throttle, brake, wheelRadius);
  else {
    isGrounded = false;
    // Clears the contact state of the last simulated step, which would otherwise keep reading as
    // current.
    for (auto& ref : wheels_)
      if (CarWheel* w = ref.Get()) w->isGrounded = false, w->compression = 0, w->suspensionForce = 0;
  }
}

void CarController::RunGearbox(float dt, float throttle, float wheelRadius) {
  if (changingGear) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0) changingGear = false;
  }
  // Road speed over radius is the wheel's turning rate: 36 km/h is 10 m/s, and with 0.34 m that is
  // 29.4 rad/s or about 281 rpm.
  const float wheelRPM = std::fabs(speed / KMH_PER_MPS) / wheelRadius * RPM_PER_RAD_S;
  const float gearRPM = wheelRPM * RatioOf(currentGear, wheelRadius);
  // Reverse is never left here, and no new shift starts during one, so the box moves one gear at a
  // time. The two thresholds must lie further apart than the rev drop between neighbouring gears:
  // going from ratio 2 to 1.4 at 5000 rpm lands at 3500, and a down-shift limit above that would
  // shift straight back.
  if (automaticGear && currentGear >= 0 && !changingGear) {
    if (gearRPM > gearShiftUpRPM && currentGear < GearCount() - 1) ChangeGear(currentGear + 1);
    else if (gearRPM < gearShiftDownRPM && currentGear > 0) ChangeGear(currentGear - 1);
  }

  float target = 0;
  if (engineRunning) {
    // Below the gear's own revs the clutch slips: the engine revs with the pedal.
    const float slipping = minEngineRPM + throttle * (gearShiftUpRPM - minEngineRPM) * 0.5f;
    // During a shift the engine is free of the wheels and revs with the pedal up to 30 % of its
    // range: between 1000 and 6000 rpm, full throttle aims at 2500. Otherwise the wheels set the
    // revs, and the slipping clutch holds them up at low speed.
    target = changingGear ? minEngineRPM + throttle * (maxEngineRPM - minEngineRPM) * 0.3f
                          : std::max(gearRPM, std::min(slipping, gearShiftDownRPM));
    target = std::clamp(target, minEngineRPM, maxEngineRPM);
  }
  // Closes a share of the gap, 20 % in a step of 0.02 s. The cap at 1 makes a long step land on
  // the target instead of overshooting it.
  engineRPM += (target - engineRPM) * std::min(1.0f, dt * 10.0f);
  if (!std::isfinite(engineRPM)) engineRPM = target;
}

bool CarController::CastIgnoringSelf(const Vector3& origin, const Vector3& direction, float length, int layers,
                                     RaycastHit& hit) const {
  RayQuery ray{origin, direction, length, false, {}};
  // Casts a batch of one ray that leaves out the car's own body. The caller's hit is written only
  // when something was struck.
  if (World().RaycastEach(std::span<RayQuery>(&ray, 1), layers, QueryTriggerInteraction::IGNORE, GetRigidbody()) == 0)
    return false;
  hit = ray.result;
  return true;
}

// Works in a fixed order: steering and drive force first, then one ray query for all wheels, then
// for each wheel the spring load, the tyre forces that load allows, and last the air drag on the
// whole body. It needs dt and wheelRadius above zero, which FixedUpdate ensures.
void CarController::ApplyForces(Rigidbody& body, float dt, float throttle, float brake, float wheelRadius) {
  Transform* root = transform();
  const Quaternion rotation = root->GetRotation();
  const Vector3 up = rotation * Vector3::Up();
  const float mass = body.GetMass();
  PhysicsWorld& world = World();
  // Kept off zero because the springs are sized from it; without gravity they would have no
  // stiffness at all.
  const float gravity = std::max(0.1f, world.GetGravity().Magnitude());
  const Handling handling = EffectiveHandling();

  // The wheels are looked up once for the step.
  live_.resize(wheels_.size());
  // These count live wheels, grounded or not. The forces are divided by them, so the share of a
  // wheel in the air is lost and not handed to the others.
  int wheelCount = 0, drivenCount = 0, handbrakeCount = 0;
  for (size_t i = 0; i < wheels_.size(); ++i)
    if (CarWheel* w = live_[i] = wheels_[i].Get()) {
      ++wheelCount;
      drivenCount += w->power ? 1 : 0;
      handbrakeCount += w->handbrake ? 1 : 0;
    }

  // Steering: the lock narrows with speed and the wheels turn at a limited rate.
  const float speedShare = Mathf::Clamp01(std::fabs(speed) / std::max(1.0f, maxspeed));
  // At half of maxspeed, locks of 40 and 10 degrees give 25.
  const float lock = Mathf::Lerp(handling.steerAngle, handling.highspeedsteerAngle, speedShare);
  steerNow_ = Mathf::MoveTowards(steerNow_, steerInput * lock, std::max(1.0f, handling.steeringSpeed) * dt);

  // Drive force at the wheels, signed along the car's forward axis.
  float drive = 0;
  const float wheelRPM = std::fabs(speed / KMH_PER_MPS) / wheelRadius * RPM_PER_RAD_S;
  const float ratio = RatioOf(currentGear, wheelRadius);
  // The last test is the rev limit: a low gear held by hand stops pulling at maxEngineRPM, well
  // before maxspeed.
  if (engineRunning && !changingGear && throttle > 0 && ratio > 0 && wheelRPM * ratio < maxEngineRPM) {
    const bool reverse = currentGear == REVERSE_GEAR;
    const float limit = (reverse ? maxReverseSpeed : maxspeed) / KMH_PER_MPS;
    // Speed in the direction the gear drives. Rolling the other way makes it negative, and the
    // limiter stays fully open.
    const float along = reverse ? -speed / KMH_PER_MPS : speed / KMH_PER_MPS;
    // Fades out over the last 2 % below the speed limit instead of cutting in and out.
    const float limiter = limit > 0 ? Mathf::Clamp01((limit - along) / (limit * 0.02f)) : 0;
    // Engine torque times the ratio is the torque at the axle, and over the radius the force on
    // the road. With a limit of 160 km/h the limiter starts to close at 156.8 and halves the force
    // at 158.4.
    drive = engineTorque * ratio / wheelRadius * throttle * limiter * (reverse ? -1.0f : 1.0f);
  }

  // The steering has already moved, so it follows the input even here; the divisions by the wheel
  // count below are never reached with zero.
  if (wheelCount == 0) {
    isGrounded = false;
    return;
  }
  const float share = mass / static_cast<float>(wheelCount);
  const float travel = std::max(0.02f, suspensionDistance);
  // Springs sized so that a car at rest sits at half travel, whatever its mass; damping
  // as a ratio of the critical value.
  const float spring = share * gravity / (travel * 0.5f);
  // Twice the root of stiffness times mass is critical damping. For 1400 kg on four wheels, 0.2 m
  // of travel and a gravity of 9.81, a spring is 350 × 9.81 / 0.1 = 34335 N/m and critical damping
  // about 6933 N·s/m.
  const float damper = 2.0f * Mathf::Clamp(suspensionDamping, 0.0f, 2.0f) * std::sqrt(spring * share);
  const Vector3 centre = body.GetWorldCenterOfMass();

  // Every wheel's suspension ray in one query.
  rays_.resize(wheels_.size());
  // Starting half the travel above the rest position puts the wheel at rest in mid-travel: ground
  // just under it is hit at travel / 2 + radius, which leaves travel / 2 of compression.
  const Vector3 rayStart = Vector3::Up() * (travel * 0.5f);
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const CarWheel* w = live_[i];
    RayQuery& ray = rays_[i];
    // A gone wheel keeps its slot, so that rays, live wheels and stored wheels share one index.
    ray.maxDistance = w ? travel + std::max(0.01f, w->radius) : -1;  // a gone wheel casts nothing
    if (!w) continue;
    ray.origin = root->TransformPoint(w->restPosition + rayStart);
    ray.direction = -up;
  }
  world.RaycastEach(rays_, wheelLayers, QueryTriggerInteraction::IGNORE, &body);

  // Headings of the straight and the steered wheels, the same for every wheel of a kind.
  const Vector3 straightHeading = rotation * Vector3::Forward();
  const Vector3 steeredHeading = rotation * (Quaternion::AngleAxis(steerNow_, Vector3::Up()) * Vector3::Forward());
  struct TyreFrame {
    Vector3 normal, forward, side;
    bool known = false;
  } frames[2];  // straight, steered
  isGrounded = false;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    CarWheel* w = live_[i];
    if (!w) continue;
    w->steerAngle = w->steer ? steerNow_ : 0;
    const float radius = std::max(0.01f, w->radius);
    const float length = travel + radius;
    const RaycastHit& hit = rays_[i].result;
    // The rpm is left as it was, so a wheel that loses the ground goes on turning in its picture.
    if (!rays_[i].hit) {
      w->isGrounded = false;
      w->compression = 0;
      w->suspensionForce = 0;
      w->groundCollider = nullptr;
      continue;
    }
    w->isGrounded = isGrounded = true;
    const float pushed = length - hit.distance;
    w->compression = std::clamp(pushed, 0.0f, travel);
    // Past the end of the travel the spring acts four times as stiff. With 0.2 m of travel and the
    // wheel pushed in by 0.25, the load is that of 0.2 + 4 × 0.05 = 0.4 m.
    const float bump = std::max(0.0f, pushed - travel);
    const Vector3 pointVelocity = body.GetPointVelocity(hit.point);
    // Positive while the body sinks towards the ground, which adds to the load; while it rises the
    // damper takes load away, but never below zero, because the ground cannot pull.
    const float closing = -Vector3::Dot(pointVelocity, up);
    const float load = std::max(0.0f, spring * (w->compression + 4.0f * bump) + damper * closing);
    w->suspensionForce = load;
    w->hitPoint = hit.point;
    w->hitNormal = hit.normal;
    if (w->groundCollider.Get() != hit.collider) w->groundCollider = hit.collider;  // mostly the same ground

    // Tyre frame on the ground: the same for every wheel of a kind on the same slope.
    TyreFrame& frame = frames[w->steer ? 1 : 0];
    // Wheels of one kind standing on equal normals reuse the frame, so on flat ground it is worked
    // out at most twice per step.
    if (!frame.known || !SameBits(frame.normal, hit.normal)) {
      const Vector3 heading = w->steer ? steeredHeading : straightHeading;
      frame.forward = Vector3::ProjectOnPlane(heading, hit.normal).Normalized();
      // A heading that runs straight along the normal projects to nothing; the unprojected one
      // stands in so that the tyre still has a direction.
      if (frame.forward == Vector3::Zero()) frame.forward = heading;
      frame.side = Vector3::Cross(hit.normal, frame.forward).Normalized();
      frame.normal = hit.normal;
      frame.known = true;
    }
    const Vector3 forward = frame.forward;
    const Vector3 side = frame.side;
    const float vLong = Vector3::Dot(pointVelocity, forward);
    const float vLat = Vector3::Dot(pointVelocity, side);
    // Derived from the speed over the ground and not from the engine, so a wheel with contact is
    // shown rolling without spin or lock.
    w->rpm = vLong / (2.0f * Mathf::PI * radius) * 60.0f;

    // Along the tyre: engine, then brakes and rolling resistance, which never push the
    // wheel backwards past a standstill.
    float along = w->power && drivenCount > 0 ? drive / static_cast<float>(drivenCount) : 0;
    // The brake is split evenly over the wheels: with all of them grounded and enough grip, a full
    // pedal slows the car by brakeDeceleration. Rolling resistance instead follows each wheel's
    // load.
    float resist = brake * mass * brakeDeceleration / static_cast<float>(wheelCount) + rollingResistance * load;
    if (w->handbrake && handbrakeCount > 0)
      resist += handbrakeInput * mass * handbrakeDeceleration / static_cast<float>(handbrakeCount);
    // The force that would stop this wheel's share of the mass within one step: 350 kg at 1 m/s
    // and 0.02 s make 17500 N. Anything stronger would reverse the motion and make a standing car
    // shake.
    const float stop = std::fabs(vLong) * share / dt;
    along -= (vLong >= 0 ? 1.0f : -1.0f) * std::min(resist, stop);

    // Across the tyre: take out a share of the sideways slip each step.
    float across = -vLat * share / dt * Mathf::Clamp01(handling.lateralStiffness);

    float grip = std::max(0.0f, handling.tireGrip) * load;
    // Less grip on the handbrake's wheels lets that end of the car slide out; the loss grows with
    // the lever.
    if (w->handbrake && handbrakeInput > 0) grip *= Mathf::Lerp(1.0f, Mathf::Clamp01(handling.handbrakeGrip), handbrakeInput);
    const float total = std::sqrt(along * along + across * across);
    // Both directions draw on one grip budget. Scaling them together keeps the direction of the
    // force: 3000 along and 4000 across make 5000, and a grip of 2500 leaves 1500 and 2000. Hard
    // braking therefore takes away from cornering.
    if (total > grip && total > 0) {
      along *= grip / total;
      across *= grip / total;
    }

    // A designer value gone bad (written by name) must not poison the simulation.
    if (std::isfinite(load)) body.AddForceAtPosition(up * load, hit.point);
    // The suspension force has its own test above, so a bad tyre value does not let the car fall
    // through its springs.
    if (!std::isfinite(along) || !std::isfinite(across)) continue;
    // Raises the point of attack from the ground towards the height of the centre of mass, by the
    // share TYRE_FORCE_LIFT. This shortens the lever with which cornering and braking tip the car;
    // a share of 0 would act at the ground, 1 level with the centre.
    const Vector3 lifted = hit.point + up * (Vector3::Dot(centre - hit.point, up) * TYRE_FORCE_LIFT);
    body.AddForceAtPosition(forward * along + side * across, lifted);
  }

  const Vector3 velocity = body.GetVelocity();
  const float v = velocity.Magnitude();
  const float drag = 0.5f * AIR_DENSITY * std::max(0.0f, dragArea) * v;
  // The factor already holds the speed once, so the drag grows with its square: a drag area of 0.7
  // at 40 m/s gives 16.8 × 40 = 672 N. The lower limit skips a car that hardly moves.
  if (v > 0.01f && std::isfinite(v) && std::isfinite(drag)) body.AddForce(velocity * -drag);
}

void CarController::Update() {
  const float dt = GetApplication().GetTime().deltaTime;
  // Wrapping at 1000 keeps the float precise. It is a whole number of one-second blinks, so the
  // rhythm does not jump there.
  indicatorTimer_ = indicatorsOn == IndicatorsOn::OFF ? 0 : std::fmod(indicatorTimer_ + dt, 1000.0f);

  ShowWheels(dt);
}

// Wheel pictures: suspension, steering and spin. The spin always advances; a picture is
// written when it changed visibly, and for a car far from the main camera only every few
// frames (staggered between cars).
void CarController::ShowWheels(float dt) {
  Transform* root = transform();
  int interval = 1;
  if (const Camera* camera = Camera::Main(GetApplication())) {
    const float distance = Vector3::Distance(camera->transform()->GetPosition(), root->GetPosition());
    // A car at 100 m is drawn every third frame, since 1 + 2 = 3, and from 280 m on every eighth.
    // The finite test comes before the cast to int, which has no defined result for infinity or
    // NaN.
    if (distance > PICTURE_NEAR && std::isfinite(distance))
      interval = std::min(PICTURE_MAX_INTERVAL, 1 + static_cast<int>(distance / PICTURE_NEAR));
  }
  // Adding the instance id shifts the turn of each car, so cars with neighbouring ids are not all
  // drawn in the same frame.
  const bool draw = interval == 1 || (GetApplication().GetTime().frameCount + GetInstanceID()) %
                                             static_cast<uint64_t>(interval) ==
                                         0;
  const float travel = std::max(0.02f, suspensionDistance);
  for (size_t i = 0; i < wheels_.size(); ++i) {
    CarWheel* w = wheels_[i].Get();
    Transform* wheel = pictures_[i].wheel;
    // The stored transform is used only after its CarWheel proved to be still there. A wheel
    // component sitting on the root itself is passed over, because placing it would move the whole
    // car.
    if (!w || wheel == root) continue;
    w->spinAngle = std::fmod(w->spinAngle + w->rpm / 60.0f * 360.0f * dt, 360.0f);
    if (!std::isfinite(w->spinAngle)) w->spinAngle = 0;
    if (!draw) continue;
    const float drop = w->isGrounded ? travel * 0.5f - w->compression : -travel * 0.5f;
    Picture& shown = pictures_[i];
    float turned = std::fabs(w->spinAngle - shown.spin);
    // Takes the shorter way round the circle: from 359 to 1 degree is a change of 2, not 358.
    turned = std::min(turned, 360.0f - turned);
    if (shown.shown && turned < VISIBLE_SPIN && std::fabs(w->steerAngle - shown.steer) < VISIBLE_STEER &&
        std::fabs(drop - shown.drop) < VISIBLE_DROP)
      continue;
    shown = {w->spinAngle, w->steerAngle, drop, true, wheel};
    const Vector3 position = w->restPosition + Vector3::Up() * drop;
    const Quaternion turn = Quaternion::Euler(w->spinAngle, w->steerAngle, 0);
    if (wheel->GetParent() == root) {
      // The usual layout: the wheel hangs straight off the root, whose frame its rest
      // position is in.
      wheel->SetLocalPosition(position);
      wheel->SetLocalRotation(turn);
    } else {
      wheel->SetPositionAndRotation(root->TransformPoint(position), root->GetRotation() * turn);
    }
  }
}

// ---- Damage.

void CarController::OnCollisionEnter(const Collision& collision) {
  if (!useDamage || collision.contacts.empty()) return;
  const float impact = collision.relativeVelocity.Magnitude();
  if (!std::isfinite(impact) || impact < damageThreshold) return;
  const ContactPoint& contact = collision.contacts.front();
  Dent dent;
  // Kept in the car's own frame, so the dent stays in place as the car moves and can be applied to
  // meshes registered later.
  dent.point = transform()->InverseTransformPoint(contact.point);
  dent.direction = transform()->InverseTransformDirection(contact.normal).Normalized();
  // With a threshold of 5 and a multiplier of 0.02, an impact of 10 m/s dents 0.1 m, unless
  // maxDentDepth is smaller.
  dent.depth = std::min(maxDentDepth, (impact - damageThreshold) * damageMultiplier);
  // An impact exactly at the threshold has no depth and leaves no entry. The negated test also
  // drops a NaN depth.
  if (!(dent.depth > 0) || dent.direction == Vector3::Zero()) return;
  dents_.push_back(dent);
  if (dents_.size() > MAX_DENTS) {
    // The oldest dent goes. It cannot be subtracted from vertices already moved, so the meshes are
    // rebuilt from their undented shape; below the limit it is enough to add the new dent on top.
    dents_.erase(dents_.begin());
    for (DeformMesh& m : deformMeshes_) Reshape(m);  // the dropped dent comes out
  } else {
    for (DeformMesh& m : deformMeshes_)
      if (MeshFilter* f = m.filter.Get(); f && f->GetSharedMesh()) ApplyDent(m, dent);
  }
}

void CarController::ApplyDent(DeformMesh& mesh, const Dent& dent) const {
  MeshFilter* filter = mesh.filter.Get();
  if (!filter) return;
  std::shared_ptr<Mesh> m = filter->GetMesh();
  // A different vertex count means the mesh was exchanged after registration. It stays untouched
  // until Reshape takes over its shape.
  if (!m || m->VertexCount() != static_cast<int>(mesh.original.size())) return;
  Transform* own = filter->transform();
  // From the car's frame through the world into the mesh's own frame, where the vertices are, so a
  // part that is turned or moved against the car is dented in the right place.
  const Vector3 point = own->InverseTransformPoint(transform()->TransformPoint(dent.point));
  const Vector3 dir = own->InverseTransformDirection(transform()->TransformDirection(dent.direction));
  const float radius = std::max(0.01f, damageRadius);
  std::vector<Vector3> vertices = m->Vertices();
  bool moved = false;
  for (Vector3& v : vertices) {
    const float d = Vector3::Distance(v, point);
    if (d >= radius) continue;
    // The push fades evenly with distance: full depth at the point, half at half the radius, none
    // at the edge.
    v = v + dir * (dent.depth * (1.0f - d / radius));
    moved = true;
  }
  if (!moved) return;
  // Asked before the vertices are replaced. A mesh that came without normals is not given any.
  const bool hadNormals = !m->Normals().empty();
  m->SetVertices(std::move(vertices));
  if (hadNormals) m->RecalculateNormals();
}

// Starts from the undented vertices and replays every dent in order, so calling it repeatedly
// gives the same shape and does not deepen the dents.
void CarController::Reshape(DeformMesh& mesh) const {
  MeshFilter* filter = mesh.filter.Get();
  if (!filter) return;
  std::shared_ptr<Mesh> m = filter->GetMesh();
  if (!m) return;
  // A mesh replaced since it was registered: its current shape becomes the undented one.
  if (m->VertexCount() != static_cast<int>(mesh.original.size())) mesh.original = m->Vertices();
  const bool hadNormals = !m->Normals().empty();
  m->SetVertices(mesh.original);
  if (hadNormals) m->RecalculateNormals();
  for (const Dent& d : dents_) ApplyDent(mesh, d);
}

void CarController::SetDeformMeshesLength(int count) {
  if (count < 0) count = 0;
  if (count > MAX_DEFORM_MESHES) {
    GetApplication().GetLog().Warning(GetName() + ": " + std::to_string(count) + " deform meshes announced, at most " +
                                      std::to_string(MAX_DEFORM_MESHES) + " are taken");
    count = MAX_DEFORM_MESHES;
  }
  // Begins a new list without putting shapes back; ResetDeformMeshes does that. A mesh registered
  // afterwards counts the shape it has then as undented.
  deformMeshes_.clear();
  deformMeshes_.reserve(static_cast<size_t>(count));
}

void CarController::SetDeformMeshes(MeshFilter* filter) {
  if (!filter) return;
  // A mesh listed twice would take each dent twice.
  for (const DeformMesh& m : deformMeshes_)
    if (m.filter.Get() == filter) return;
  // The bound is the fixed maximum; the count announced earlier only reserves space.
  if (deformMeshes_.size() >= static_cast<size_t>(MAX_DEFORM_MESHES)) {
    GetApplication().GetLog().Warning(GetName() + ": deform mesh " + filter->GetName() + " refused, list full");
    return;
  }
  DeformMesh entry;
  entry.filter = filter;
  // A filter without a mesh is still accepted with an empty shape, and Reshape adopts the vertices
  // once a mesh is there.
  if (std::shared_ptr<Mesh> m = filter->GetMesh()) entry.original = m->Vertices();
  deformMeshes_.push_back(std::move(entry));
}

void CarController::SetDeformation() {
  // Brings meshes registered after a collision up to the dents the car already has;
  // SetDeformMeshes alone does not apply them.
  for (DeformMesh& m : deformMeshes_) Reshape(m);
}

void CarController::ResetDeformMeshes() {
  for (DeformMesh& entry : deformMeshes_) {
    MeshFilter* filter = entry.filter.Get();
    if (!filter) continue;
    std::shared_ptr<Mesh> m = filter->GetMesh();
    // An exchanged mesh does not fit the stored vertices and keeps its shape.
    if (!m || m->VertexCount() != static_cast<int>(entry.original.size())) continue;
    const bool hadNormals = !m->Normals().empty();
    m->SetVertices(entry.original);
    if (hadNormals) m->RecalculateNormals();
  }
  // Only the registrations go. The dents stay, and meshes registered again can receive them
  // through SetDeformation.
  deformMeshes_.clear();
}

void CarController::Repair() {
  // Must be emptied before the loop, because Reshape replays this list. The meshes remain
  // registered and take new dents afterwards.
  dents_.clear();
  for (DeformMesh& m : deformMeshes_) Reshape(m);
}

}  // namespace td::vehicle
