#pragma once
// ParticleEmitter: sparks, smoke, hit flashes and bullet trails. The settings come in modules, as
// effect authors know them (main, emission, shape, colour and size over lifetime, renderer); the
// simulation runs in the render phase of each frame on game time, drawing from the engine's
// random generator, so a seeded run replays the same particles.
//
// Playing: Play starts a cycle of `duration` seconds during which the system emits; a looping
// system starts the next cycle at once, a one-shot stops emitting at the end of its cycle. The
// system keeps playing until it has stopped emitting and its last particle has died; then it
// runs its stop action (nothing, deactivate its node, or destroy its node). Play, Stop and Clear
// reach the particle systems of the child nodes too unless told otherwise.
//
// The live particles are kept column by column in one block: a step walks the ages (and, only
// while some particle moves, the positions and velocities) in tight loops, and a system with
// nothing alive and nothing to emit costs no more than a check. Sizes and colours are worked out
// only when a drawing asks for the particles (Particles()). The block is sized for what the
// settings keep alive when the system is made (unless it is made switched off and waits to be
// played) or else when first played, grows to the most particles a system has held and is
// kept, so a system played again allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Curve.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

class Trail;

// A value picked per particle, uniformly between min and max (a constant when they are equal).
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
  constexpr ParticleRange(float min_, float max_) : min(min_), max(max_) {}
  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
  constexpr bool operator==(const ParticleRange&) const = default;
};

enum class ParticleSpace {
  Local,  // particles move with the node (a glow stuck to a bullet)
  World,  // particles stay where they were emitted (smoke left behind)
};

enum class ParticleStopAction { None, Disable, Destroy };

enum class ParticleStopMode { StopEmitting, StopAndClear };

struct ParticleBasics {
  float duration = 5.0f;  // seconds of one cycle
  bool looping = true;
  ParticleRange lifespan{5.0f};
  ParticleRange launchSpeed{5.0f};
  ParticleRange launchSize{1.0f};
  Rgba launchColor = Rgba::White();
  float gravityScale = 0.0f;  // times the world's gravity
  int maxParticles = 1000;
  ParticleSpace simulateIn = ParticleSpace::Local;
  bool playOnCreate = true;  // play (from the start) whenever the system is enabled
  ParticleStopAction stopAction = ParticleStopAction::None;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 30;
  constexpr bool operator==(const ParticleBurst&) const = default;
};

struct ParticleEmission {
  bool enabled = true;
  float ratePerSecond = 10.0f;     // particles a second
  float rateOverDistance = 0.0f;  // particles a world unit the node travels
  std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
  Sphere,  // from inside a ball, outwards
  Cone,    // from a disc of `radius`, spreading up to `angle` from the node's forward axis
  Box,     // from inside a box of `boxSize`, along the node's forward axis
};

struct ParticleSpawnShape {
  bool enabled = true;  // off: every particle starts at the node, moving forward
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // degrees, 0..90
  Vec3 boxSize = Vec3::One();
};

// Multipliers of the start colour and size over a particle's life (0 born .. 1 dying).
struct ParticleColorByAge {
  bool enabled = false;
  Gradient color;
};

struct ParticleSizeByAge {
  bool enabled = false;
  Curve size = Curve::Constant(0.0f, 1.0f, 1.0f);
};

enum class ParticleRenderMode {
  Billboard,  // camera-facing squares of the particle's size
  Mesh,       // the mesh, scaled by the particle's size
};

struct ParticleLook {
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  std::shared_ptr<Material> material;
  std::shared_ptr<const Mesh> mesh;
};

struct Particle {
  Vec3 position;  // in simulation space (see SimulationToWorld)
  Vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float launchSize = 1.0f;
  float size = 1.0f;  // now, after size over lifetime
  Rgba launchColor;
  Rgba color;         // now, after colour over lifetime
};

class ParticleEmitter : public Component {
 public:
  static constexpr Vec3 GRAVITY{0.0f, -9.81f, 0.0f};

  ~ParticleEmitter() override;

 private:
  // The state each step reads comes first, right after the component's own fields and before
  // the settings it reads (main, emission, shape), so that a step over thousands of systems
  // touches the first four cache lines of each and nothing else of the object.
  bool playing_ = false;
  bool emitting_ = false;
  bool stopArmed_ = false;
  bool moving_ = false;  // some live particle has a velocity, or gravity pulls them
  // The live particles in one block, a column each, an entry per particle at the same index in
  // each: clocks, positions (in simulation space), launch sizes, velocities, launch colours.
  // The velocity column is only kept while some particle moves (moving_), the colour column
  // only while the live particles were launched in different colours (mixedColors_); else
  // every live one has uniformColor_. Still systems of one colour never touch either.
  std::unique_ptr<std::byte[]> store_;
  // The trail on the same node, if any: the render phase records it right after this system's
  // step, while the node it reads is at hand.
  Trail* trail_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  double cycleTime_ = 0.0;
  double rateAccumulator_ = 0.0;
  Vec3 lastEmitterPosition_;
  mutable bool looksStale_ = false;  // looks_ (at the end) lag behind the particles
  bool mixedColors_ = false;
  Rgba uniformColor_;

 public:
  ParticleBasics main;
  ParticleEmission emission;
  ParticleSpawnShape shape;

 private:

  struct ParticleClock {
    float age;
    float lifetime;
  };
  // What one step's emission needs from the step: the node's matrix and the pull of gravity in
  // simulation space.
  struct StepFrame {
    const Mat4& toWorld;
    Vec3 gravity;
  };
  static constexpr size_t BYTES_PER_PARTICLE = sizeof(ParticleClock) + 2 * sizeof(Vec3) + sizeof(float) + sizeof(Rgba);
  static constexpr size_t POSITIONS_AT = sizeof(ParticleClock);
  static constexpr size_t SIZES_AT = POSITIONS_AT + sizeof(Vec3);
  static constexpr size_t VELOCITIES_AT = SIZES_AT + sizeof(float);
  static constexpr size_t COLORS_AT = VELOCITIES_AT + sizeof(Vec3);
  // Column starts in a block of `capacity` particles.
  static ParticleClock* ClocksIn(std::byte* block) { return reinterpret_cast<ParticleClock*>(block); }
  static Vec3* PositionsIn(std::byte* block, size_t capacity) { return reinterpret_cast<Vec3*>(block + capacity * POSITIONS_AT); }
  static float* SizesIn(std::byte* block, size_t capacity) { return reinterpret_cast<float*>(block + capacity * SIZES_AT); }
  static Vec3* VelocitiesIn(std::byte* block, size_t capacity) { return reinterpret_cast<Vec3*>(block + capacity * VELOCITIES_AT); }
  static Rgba* ColorsIn(std::byte* block, size_t capacity) { return reinterpret_cast<Rgba*>(block + capacity * COLORS_AT); }
  ParticleClock* Clocks() const { return ClocksIn(store_.get()); }
  Vec3* Positions() const { return PositionsIn(store_.get(), capacity_); }
  float* Sizes() const { return SizesIn(store_.get(), capacity_); }
  Vec3* Velocities() const { return VelocitiesIn(store_.get(), capacity_); }
  Rgba* Colors() const { return ColorsIn(store_.get(), capacity_); }

  double distanceAccumulator_ = 0.0;
  std::vector<bool> burstFired_;

 public:
  ParticleColorByAge colorByAge;
  ParticleSizeByAge sizeByAge;
  ParticleLook renderer;

  // Raised once per play when the system has stopped and its last particle (and those of its
  // child systems) has died, just before the stop action. Playing again from a handler cancels
  // the stop action.
  Event<> Stopped;

  // Starts a new cycle unless already emitting; particles still alive are kept.
  void Play(bool withChildren = true);
  // Stops emitting; the particles alive finish their lives unless cleared.
  void Stop(bool withChildren = true, ParticleStopMode behavior = ParticleStopMode::StopEmitting);
  // Removes every particle.
  void Clear(bool withChildren = true);
  // Makes room now for what the settings keep alive at most, so that the first play allocates
  // nothing: for a system made switched off and played later (a pooled hit effect). A system
  // that plays whenever enabled, or sits on an active node, gets it when it is made.
  void Prepare() { ReserveForPeak(); }
  // Emits `count` particles at once, playing or not.
  void Emit(int count);
  // Advances the system by `dt` seconds (the render phase does this every frame).
  void Simulate(float dt);
  // Asks the processor for what the next Simulate reads (the node, the particles' clocks and
  // the columns' ends, where a dying particle's place is filled and a new one goes), for the
  // render phase walking thousands of systems. The object's first lines are fetched before.
  void PrefetchState() const {
    PrefetchNode(Node());
    const std::byte* store = store_.get();
    if (store == nullptr) return;
    __builtin_prefetch(store);
    if (count_ > 0) {
      const size_t last = count_ - 1;
      __builtin_prefetch(store + last * sizeof(ParticleClock));
      __builtin_prefetch(store + capacity_ * POSITIONS_AT + last * sizeof(Vec3));
      __builtin_prefetch(store + capacity_ * SIZES_AT + last * sizeof(float));
    }
  }
  // Every line of a node: a step reads its world matrix, brought up to date from its local
  // transform and its parent's.
  static void PrefetchNode(const SceneNode* node) {
    const char* at = reinterpret_cast<const char*>(node);
    for (size_t offset = 0; offset < sizeof(SceneNode); offset += 64) __builtin_prefetch(at + offset);
  }
  // The first lines of the object: the state and settings a step reads.
  void PrefetchObject() const {
    const char* self = reinterpret_cast<const char*>(this);
    for (size_t offset = 0; offset < HOT_BYTES; offset += 64) __builtin_prefetch(self + offset);
  }

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  // Emitting or holding particles (with its child systems when asked).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(count_); }
  float Duration() const { return main.duration; }
  // Seconds into the current cycle.
  float PlaybackTime() const { return static_cast<float>(cycleTime_); }

  // The live particles with their size and colour brought up to their age. Only a drawing
  // asks for those, so a headless run never works them out.
  const std::vector<Particle>& Particles() const;
  // Particle positions to world space: the node's matrix in local space, identity in world space.
  Mat4 SimulationToWorld() const;

  // Subclasses that override these call the base: they keep the registry current (and the
  // particle block sized before the first frame).
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCheckContent() override;

 private:
  friend class RenderSystem;
  friend class Trail;

  template <class F>
  void ForEachInTree(bool withChildren, F&& f);
  void PlaySelf();
  void StopSelf(ParticleStopMode behavior);
  // True when the stop action is armed and this system alone is done.
  bool StopActionDue() const { return stopArmed_ && !emitting_ && count_ == 0; }
  // Runs the stop action once the child systems are done too.
  void FinishIfDone();
  void EmitOverTime(float dt, const StepFrame& frame);
  void EmitOverDistance(float dt, const StepFrame& frame);
  // One particle, `age` seconds old at the end of this step, emitted when the node (whose
  // matrix is frame.toWorld now) was at `along` (0..1) of the way from its previous to its
  // current position.
  void EmitOne(float age, float along, const StepFrame& frame);
  void SampleShape(Vec3& position, Vec3& direction);
  void Evaluate(Particle& p) const;
  void ClearParticles();
  // Grows the particle block to what the settings keep alive at most (no smaller than now).
  void ReserveForPeak();
  void Grow(uint32_t capacity);
  // Some particle starts moving: the velocity column comes into use, zero for those alive.
  void StartMoving();
  // A particle of another colour joins: the colour column comes into use.
  void MixColors();
  static constexpr size_t HOT_BYTES = 256;

  RenderRegistration registration_;
  // The particles as a drawing sees them, brought up to date when asked for (Particles()).
  mutable std::vector<Particle> looks_;
};

}  // namespace Engine
