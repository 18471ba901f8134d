// SPDX-License-Identifier: MIT
#pragma once
// The vehicle controller on a car's root: a drivable car on the engine's rigid body. The
// root carries a dynamic Rigidbody and the body's colliders; the wheels are CarWheel
// components on objects below it. Each physics step (FixedUpdate, before the world steps)
// the controller
//   1. takes the driver input when the car is the controlled one (canControl, not
//      externalController): the keyboard and on-screen controls through DriverInput;
//   2. runs the gearbox (automatic shifting, automatic reverse) and the engine speed;
//   3. casts one suspension ray per wheel and pushes the body with spring, damper and
//      tyre forces (drive, brakes, rolling resistance, sideways grip inside a friction
//      circle), plus air drag on the body.
// A kinematic body, or one outside the physics world, gets no forces (its inputs and
// readouts still update).
//
// Units: speed in km/h (signed: positive forwards along the root's z axis, negative
// backwards), engine speed in revolutions per minute, lengths in metres, masses in kg,
// angles in degrees. Inputs: gas, brake and handbrake 0..1, steer -1 (left) .. 1 (right);
// values outside are clamped and non-finite ones read as 0.
//
// Inputs written by code are honoured whether or not the car is controllable: the
// network copy of an opponent's car and the missions drive it that way. What canControl
// switches is the driver: a car that is not controllable ignores the keyboard, the
// on-screen controls and the computer driver. Switching control off through
// SetCanControl releases every pedal and the steering.
//
// Gears: currentGear -1 is reverse, 0 the first forward gear, up to gearRatios.size() - 1.
// The gearing is derived from maxspeed: the top gear reaches maxEngineRPM at maxspeed.
// automaticGear shifts forward gears by engine speed; otherwise only ChangeGear,
// GearShiftUp and GearShiftDown change them. With the package's automaticReverse setting
// a controlled car held on the brake at a standstill (below STANDSTILL_KMH) engages
// reverse, in which the brake pedal drives it backwards and the gas pedal brakes; gas at
// a standstill in reverse goes back to first gear. Without it, reverse is only entered
// through ChangeGear(-1) and the pedals keep their meaning.
//
// Damage: while useDamage is on, an impact faster than damageThreshold dents the meshes
// registered through the deformation receivers (the messages "SetDeformMeshesLength",
// "SetDeformMeshes", "SetDeformation", "ResetDeformMeshes", sent by the car's part
// registry). Dents are kept in the car's frame, so a re-registered mesh takes them again
// on "SetDeformation".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace td {
class MeshFilter;
class PhysicsWorld;
class Rigidbody;
struct Collision;
}  // namespace td

namespace td::vehicle {

class CarWheel;
class VehicleSettings;

enum class IndicatorsOn : int32_t { OFF = 0, LEFT = 1, RIGHT = 2, ALL = 3 };
const char* IndicatorsOnName(IndicatorsOn mode);

class CarController final : public Behaviour {
  TD_TYPE(CarController, Behaviour)

 public:
  static constexpr float KMH_PER_MPS = 3.6f;
  static constexpr int REVERSE_GEAR = -1;
  // Below this speed (km/h, either way) the car counts as standing for the gearbox.
  static constexpr float STANDSTILL_KMH = 4.0f;
  // Dents kept per car; the oldest is dropped beyond this.
  static constexpr size_t MAX_DENTS = 64;
  // Deformation receivers: more meshes than this are refused with a Warning.
  static constexpr int MAX_DEFORM_MESHES = 256;
  // Share of the height from the contact up to the centre of mass at which tyre forces
  // act. A stand-in for anti-roll geometry: forces at the ground would tip a tall body
  // over in ordinary turns.
  static constexpr float TYRE_FORCE_LIFT = 0.7f;

  static void Register(TypeBuilder<CarController>& t);

  // ---- Designer values.
  float maxspeed = 160;         // km/h, forwards
  float maxReverseSpeed = 35;   // km/h
  float engineTorque = 220;     // newton-metres at the crank, flat over the rev range
  float minEngineRPM = 800;     // idle
  float maxEngineRPM = 7000;    // rev limiter: no drive above it
  std::vector<float> gearRatios = {3.3f, 2.1f, 1.5f, 1.15f, 0.92f};  // forward gears
  float reverseGearRatio = 3.2f;
  float gearShiftUpRPM = 6200;    // automatic gearbox
  float gearShiftDownRPM = 2600;
  float gearShiftingDelay = 0.25f;  // seconds without drive while a gear goes in
  bool automaticGear = true;
  enum class WheelDrive : int32_t { FRONT = 0, REAR = 1, ALL = 2 };
  // Which wheels the builder marks as driven (CarWheel::power decides at run time).
  WheelDrive wheelDrive = WheelDrive::REAR;
  float brakeDeceleration = 8.5f;      // m/s² at full brake, before grip limits
  float handbrakeDeceleration = 6.0f;  // m/s² from the handbrake wheels
  float rollingResistance = 0.015f;    // share of each wheel's load
  float dragArea = 0.7f;               // drag coefficient × frontal area, m²
  float suspensionDistance = 0.2f;     // total spring travel, metres
  float suspensionDamping = 0.5f;      // damping ratio of each wheel's spring, 0..2
  int wheelLayers = Physics::DEFAULT_RAYCAST_LAYERS;  // what the suspension rays see
  // Handling, used under BehaviourPreset::CUSTOM (DEFAULT uses the package's values).
  float steerAngle = 35;
  float highspeedsteerAngle = 12;
  float steeringSpeed = 160;
  float tireGrip = 1.0f;
  float lateralStiffness = 0.7f;
  float handbrakeGrip = 0.35f;
  // The cockpit camera's place, in the root's frame.
  Vector3 cockpitOffset = Vector3(-0.35f, 1.2f, 0.2f);
  // Damage.
  bool useDamage = true;
  float damageThreshold = 4;         // m/s of impact speed below which nothing dents
  float damageMultiplier = 0.02f;    // metres of dent per m/s above the threshold
  float maxDentDepth = 0.15f;        // metres
  float damageRadius = 0.6f;         // metres around the contact that give way

  // ---- Inputs (see the header comment).
  float gasInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  // Whether a driver (keyboard, on-screen, computer) drives the car.
  bool canControl = true;
  // The car's driver is a component (computer driver, network copy): the keyboard and
  // on-screen controls never feed it.
  bool externalController = false;

  // ---- State, written by the controller.
  float speed = 0;      // km/h, signed
  float engineRPM = 0;  // 0 while the engine is off
  int currentGear = 0;
  int direction = 1;  // 1 forwards, -1 in reverse
  bool changingGear = false;
  bool engineRunning = true;
  bool isGrounded = false;  // any wheel touches the ground
  IndicatorsOn indicatorsOn = IndicatorsOn::OFF;
  bool lowBeamHeadLightsOn = false;
  bool highBeamHeadLightsOn = false;

  // ---- Operations.
  void StartEngine();
  void KillEngine();
  void KillOrStartEngine();
  // -1 (reverse) .. last forward gear; anything else is refused with a Warning line.
  void ChangeGear(int gear);
  void GearShiftUp();
  void GearShiftDown();
  // Off also releases every pedal and the steering (code may then set a brake).
  void SetCanControl(bool control);
  void SetIndicators(IndicatorsOn mode);
  void SetHighBeam(bool on) { highBeamHeadLightsOn = on; }
  void ToggleHighBeam() { highBeamHeadLightsOn = !highBeamHeadLightsOn; }
  void SetLowBeam(bool on) { lowBeamHeadLightsOn = on; }
  void SetUseDamage(bool damage) { useDamage = damage; }
  // Blink phase of the indicator lamps (0.5 s lit, 0.5 s dark, lit first); false when off.
  bool IsIndicatorLit() const;

  // Deformation receivers. SetDeformMeshesLength starts a new list of meshes (reserving
  // the count); SetDeformMeshes adds one (null or repeated ones are skipped); SetDeformation
  // shapes every registered mesh from its undented vertices and the car's dents;
  // ResetDeformMeshes gives every registered mesh its undented shape back and empties the
  // list. Repair forgets the dents and restores the registered meshes.
  void SetDeformMeshesLength(int count);
  void SetDeformMeshes(MeshFilter* filter);
  void SetDeformation();
  void ResetDeformMeshes();
  void Repair();
  size_t DentCount() const { return dents_.size(); }
  size_t DeformMeshCount() const { return deformMeshes_.size(); }

  // ---- Queries.
  Rigidbody* GetRigidbody() const;
  // The nearest solid collider along the ray that is not part of this car's body
  // (triggers are ignored).
  bool CastIgnoringSelf(const Vector3& origin, const Vector3& direction, float length, int layers,
                        RaycastHit& hit) const;
  const std::vector<Ref<CarWheel>>& Wheels() const { return wheels_; }
  // Collects the CarWheel components below the root again (after wheels were added or
  // moved); done by itself when the controller starts.
  void RefreshWheels();
  int GearCount() const { return static_cast<int>(gearRatios.size()); }
  // Overall ratio engine : wheel in the given gear (reverse included), 0 for no gear.
  float TotalRatio(int gear) const;
  // Top speed of a gear at the rev limiter, km/h.
  float GearTopSpeed(int gear) const;
  // The handling in force under the current preset.
  struct Handling {
    float steerAngle, highspeedsteerAngle, steeringSpeed, tireGrip, lateralStiffness, handbrakeGrip;
  };
  Handling EffectiveHandling() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  struct Dent {
    Vector3 point;      // root frame
    Vector3 direction;  // root frame, unit, the way the surface is pushed
    float depth;
  };
  struct DeformMesh {
    Ref<MeshFilter> filter;
    std::vector<Vector3> original;
  };

  void ReadDriver();
  void SanitizeInputs();
  // The physics step's passes take the wheel radius worked out once for the step.
  void RunGearbox(float dt, float throttle, float wheelRadius);
  void ApplyForces(Rigidbody& body, float dt, float throttle, float brake, float wheelRadius);
  float WheelRadius() const;
  float FinalDrive(float wheelRadius) const;
  float RatioOf(int gear, float wheelRadius) const;
  void ApplyDent(DeformMesh& mesh, const Dent& dent) const;
  void Reshape(DeformMesh& mesh) const;

  PhysicsWorld& World() const;
  void ShowWheels(float dt);

  Ref<Rigidbody> body_;
  std::vector<Ref<CarWheel>> wheels_;
  // Held from Awake: services outlive every object of their application.
  PhysicsWorld* world_ = nullptr;
  const VehicleSettings* settings_ = nullptr;
  std::vector<RayQuery> rays_;  // the wheel rays of a step, one per wheel
  std::vector<CarWheel*> live_;  // the wheels of a step (aligned with wheels_, null: gone)
  // What each wheel's picture shows now (aligned with wheels_), so an unchanged picture
  // is not written again.
  struct Picture {
    float spin = 0, steer = 0, drop = 0;
    bool shown = false;
    Transform* wheel = nullptr;  // the wheel's transform, held while the wheel lives
  };
  std::vector<Picture> pictures_;
  float shiftTimer_ = 0;
  float steerNow_ = 0;  // degrees the steering wheels point now
  float indicatorTimer_ = 0;
  bool wheelsCollected_ = false;
  bool centreOfMassSet_ = false;
  std::vector<Dent> dents_;
  std::vector<DeformMesh> deformMeshes_;
};

}  // namespace td::vehicle
