#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/render/Trail.h"

namespace Engine {

namespace {

// A cycle shorter than this is treated as this long, so a zero duration cannot spin the loop.
constexpr double MIN_DURATION = 1e-3;
// Cycles one step may run through; beyond that a huge frame simply drops emission.
constexpr int MAX_CYCLES_PER_STEP = 1000;
// Float noise in accumulated time must not lose a particle that is due.
constexpr double EMIT_EPSILON = 1e-6;

// The cube root of x in [0, 1], to float precision: a first guess from the exponent bits, then
// two Halley steps (each triples the correct digits). Several times cheaper than std::cbrt.
float UnitCubeRoot(float x) {
  if (!(x > 0.0f)) return 0.0f;
  // (memcpy rather than std::bit_cast, which the web build's standard library lacks)
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = bits / 3u + 0x2a5137a0u;
  float y;
  std::memcpy(&y, &bits, sizeof y);
  for (int step = 0; step < 2; ++step) {
    const float y3 = y * y * y;
    y *= (y3 + 2.0f * x) / (2.0f * y3 + x);
  }
  return y;
}

Vec3 RandomUnitVector(Random& random) {
  float z = random.Range(-1.0f, 1.0f);
  float phi = random.Range(0.0f, 2.0f * Scalar::PI);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

ParticleEmitter::~ParticleEmitter() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
  if (trail_ != nullptr) trail_->emitter_ = nullptr;
}

// --- lifecycle ---------------------------------------------------------------------------------

void ParticleEmitter::OnCreate() {
  // Room is made now, when the system is made (a template instantiated, a pool filled), not in
  // the frame it first plays: for a system that plays whenever it is enabled (a bolt's glow),
  // and for one on an active node that game code plays later (an enemy's explosion). One kept
  // switched off (a hit effect on every bolt, whose copies are what play) waits for its first
  // play, so thousands of bolts do not carry room for particles they never show.
  if (main.playOnCreate || Node()->ActiveSelf()) ReserveForPeak();
  if (Trail* trail = Node()->GetComponent<Trail>(); trail != nullptr && trail->emitter_ == nullptr) {
    trail_ = trail;
    trail->emitter_ = this;
  }
}

void ParticleEmitter::OnEnable() {
  RenderSystem::For(*GetWorld()).Add(this);
  lastEmitterPosition_ = Node()->Position();
  if (main.playOnCreate) {
    StopSelf(ParticleStopMode::StopAndClear);
    PlaySelf();
  }
}

void ParticleEmitter::OnDisable() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

void ParticleEmitter::OnCheckContent() {
  if (!(main.duration > 0.0f)) throw ArgumentOutOfRangeError("main.duration", "A particle system's duration must be greater than 0.");
  if (main.lifespan.min < 0.0f || main.lifespan.max < 0.0f)
    throw ArgumentOutOfRangeError("main.lifespan", "A particle's lifetime cannot be negative.");
  if (main.launchSize.min < 0.0f || main.launchSize.max < 0.0f)
    throw ArgumentOutOfRangeError("main.launchSize", "A particle's size cannot be negative.");
  if (main.maxParticles < 0) throw ArgumentOutOfRangeError("main.maxParticles", "The particle limit cannot be negative.");
  if (emission.ratePerSecond < 0.0f) throw ArgumentOutOfRangeError("emission.ratePerSecond", "An emission rate cannot be negative.");
  if (emission.rateOverDistance < 0.0f)
    throw ArgumentOutOfRangeError("emission.rateOverDistance", "An emission rate cannot be negative.");
  for (const ParticleBurst& burst : emission.bursts) {
    if (burst.count < 0) throw ArgumentOutOfRangeError("emission.bursts", "A burst cannot emit a negative count.");
    if (burst.time < 0.0f || burst.time > main.duration)
      throw ArgumentOutOfRangeError("emission.bursts", "A burst's time must lie within the system's duration.");
  }
  if (shape.radius < 0.0f) throw ArgumentOutOfRangeError("shape.radius", "A shape's radius cannot be negative.");
  if (shape.angle < 0.0f || shape.angle > 90.0f)
    throw ArgumentOutOfRangeError("shape.angle", "A cone's angle must be between 0 and 90 degrees.");
  if (shape.boxSize.x < 0.0f || shape.boxSize.y < 0.0f || shape.boxSize.z < 0.0f)
    throw ArgumentOutOfRangeError("shape.boxSize", "A box shape's size cannot be negative.");
}

// --- playing -----------------------------------------------------------------------------------

template <class F>
void ParticleEmitter::ForEachInTree(bool withChildren, F&& f) {
  f(*this);
  if (!withChildren) return;
  for (SceneNode* child : Node()->Children())
    child->ForEachComponentInChildren<ParticleEmitter>(false, [&f](ParticleEmitter* ps) { f(*ps); });
}

void ParticleEmitter::Play(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleEmitter& ps) { ps.PlaySelf(); });
}

void ParticleEmitter::Stop(bool withChildren, ParticleStopMode behavior) {
  ForEachInTree(withChildren, [behavior](ParticleEmitter& ps) { ps.StopSelf(behavior); });
}

void ParticleEmitter::Clear(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleEmitter& ps) { ps.ClearParticles(); });
}

void ParticleEmitter::PlaySelf() {
  if (emitting_) return;
  playing_ = emitting_ = stopArmed_ = true;
  cycleTime_ = 0.0;
  rateAccumulator_ = 0.0;
  distanceAccumulator_ = 0.0;
  burstFired_.assign(emission.bursts.size(), false);
  lastEmitterPosition_ = Node()->Position();
  ReserveForPeak();
}

void ParticleEmitter::ReserveForPeak() {
  // Room for what the rate and the bursts keep alive at most, so a fresh system does not grow
  // its storage step by step over its first cycle.
  double peak = 2.0;
  if (emission.enabled) peak += std::ceil(std::max(0.0f, emission.ratePerSecond) * std::max(main.lifespan.min, main.lifespan.max));
  for (const ParticleBurst& burst : emission.bursts) peak += std::max(0, burst.count);
  const double cap = std::min(static_cast<double>(std::max(0, main.maxParticles)), static_cast<double>(UINT32_MAX / BYTES_PER_PARTICLE));
  const auto n = static_cast<uint32_t>(std::clamp(peak, 0.0, cap));
  if (n > capacity_) Grow(n);
  burstFired_.reserve(emission.bursts.size());
}

void ParticleEmitter::Grow(uint32_t capacity) {
  std::unique_ptr<std::byte[]> old = std::move(store_);
  const size_t oldCapacity = capacity_;
  store_ = std::make_unique<std::byte[]>(static_cast<size_t>(capacity) * BYTES_PER_PARTICLE);
  capacity_ = capacity;
  if (count_ == 0) return;
  std::copy_n(ClocksIn(old.get()), count_, Clocks());
  std::copy_n(PositionsIn(old.get(), oldCapacity), count_, Positions());
  std::copy_n(SizesIn(old.get(), oldCapacity), count_, Sizes());
  if (moving_) std::copy_n(VelocitiesIn(old.get(), oldCapacity), count_, Velocities());
  if (mixedColors_) std::copy_n(ColorsIn(old.get(), oldCapacity), count_, Colors());
}

void ParticleEmitter::StartMoving() {
  if (moving_) return;
  moving_ = true;
  std::fill_n(Velocities(), count_, Vec3::Zero());
}

void ParticleEmitter::MixColors() {
  mixedColors_ = true;
  std::fill_n(Colors(), count_, uniformColor_);
}

void ParticleEmitter::StopSelf(ParticleStopMode behavior) {
  emitting_ = false;
  playing_ = false;
  if (behavior == ParticleStopMode::StopAndClear) ClearParticles();
}

void ParticleEmitter::ClearParticles() {
  count_ = 0;
  moving_ = false;
  mixedColors_ = false;
}

bool ParticleEmitter::IsAlive(bool withChildren) const {
  if (emitting_ || count_ != 0) return true;
  if (!withChildren) return false;
  bool alive = false;
  for (SceneNode* child : Node()->Children())
    child->ForEachComponentInChildren<ParticleEmitter>(false, [&alive](ParticleEmitter* ps) {
      if (!alive && ps->IsAlive(false)) alive = true;
    });
  return alive;
}

void ParticleEmitter::FinishIfDone() {
  if (!StopActionDue() || IsAlive(true)) return;
  stopArmed_ = false;
  playing_ = false;
  Ref<ParticleEmitter> self(this);
  // Handlers are game code: a throw is logged like any hook's and the stop action still runs.
  GetWorld()->SafeCall(this, "Stopped", [this] { Stopped.Raise(); });
  // A handler may have destroyed the system or played it again (which cancels the action).
  if (!self || IsDestroyed() || Node()->IsDestroyQueued() || emitting_) return;
  switch (main.stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: Node()->SetActive(false); break;
    case ParticleStopAction::Destroy: GetWorld()->Destroy(Node()); break;
  }
}

Mat4 ParticleEmitter::SimulationToWorld() const {
  return main.simulateIn == ParticleSpace::Local ? Node()->LocalToWorld() : Mat4::Identity();
}

// --- simulation --------------------------------------------------------------------------------

void ParticleEmitter::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  if (!emitting_ && count_ == 0) {
    playing_ = false;
    return;
  }
  // The node's matrix once: the emitter's place now and, for world-space particles, how the
  // shape is turned and scaled.
  SceneNode* node = Node();
  StepFrame frame{node->LocalToWorld(), GRAVITY * main.gravityScale};
  looksStale_ = count_ != 0;
  if (main.simulateIn == ParticleSpace::Local && main.gravityScale != 0.0f)
    frame.gravity = frame.toWorld.Inverse().TransformVector(frame.gravity);

  // Ages first, in one tight walk; then the dead go, each taking the last one's place (the
  // order they would have had dying one at a time).
  ParticleClock* clocks = Clocks();
  bool anyDied = false;
  for (uint32_t i = 0; i < count_; ++i) {
    clocks[i].age += dt;
    anyDied |= clocks[i].age >= clocks[i].lifetime;
  }
  if (anyDied) {
    Vec3* positions = Positions();
    float* sizes = Sizes();
    for (uint32_t i = 0; i < count_;) {
      if (clocks[i].age < clocks[i].lifetime) {
        ++i;
        continue;
      }
      const uint32_t last = --count_;
      clocks[i] = clocks[last];
      positions[i] = positions[last];
      sizes[i] = sizes[last];
      if (moving_) Velocities()[i] = Velocities()[last];
      if (mixedColors_) Colors()[i] = Colors()[last];
    }
    if (count_ == 0) moving_ = mixedColors_ = false;
  }
  if (frame.gravity != Vec3::Zero() && count_ != 0) StartMoving();
  if (moving_) {
    // A particle at rest stays where it is: still systems (a bolt's glow) skip this walk.
    const Vec3 pull = frame.gravity * dt;
    Vec3* positions = Positions();
    Vec3* velocities = Velocities();
    for (uint32_t i = 0; i < count_; ++i) {
      velocities[i] += pull;
      positions[i] += velocities[i] * dt;
    }
  }

  if (emitting_) {
    EmitOverDistance(dt, frame);
    EmitOverTime(dt, frame);
  }
  lastEmitterPosition_ = frame.toWorld.GetTranslation();
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleEmitter::EmitOverTime(float dt, const StepFrame& frame) {
  const double duration = std::max(static_cast<double>(main.duration), MIN_DURATION);
  const double rate = emission.enabled ? emission.ratePerSecond : 0.0;
  // The burst flags are only read by systems that have bursts.
  const bool hasBursts = !emission.bursts.empty();
  if (hasBursts && burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), false);

  // Walk the step cycle by cycle: a looping system may wrap within one frame, and its bursts
  // and rate must see both ends. Each particle gets the age it has at the end of the step.
  double remaining = dt;
  for (int cycles = 0; remaining > 0.0 && emitting_ && cycles < MAX_CYCLES_PER_STEP; ++cycles) {
    double segment = std::clamp(duration - cycleTime_, 0.0, remaining);
    if (rate > 0.0) {
      double before = rateAccumulator_;
      rateAccumulator_ += rate * segment;
      int due = static_cast<int>(std::floor(rateAccumulator_ + EMIT_EPSILON));
      rateAccumulator_ -= due;
      int room = std::max(0, main.maxParticles - ParticleCount());
      for (int k = 1; k <= std::min(due, room); ++k) {
        double at = std::clamp((k - before) / rate, 0.0, segment);
        EmitOne(static_cast<float>(remaining - at), static_cast<float>(1.0 - (remaining - at) / dt), frame);
      }
    }
    if (emission.enabled && hasBursts) {
      for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        if (burstFired_[b] || burst.time > cycleTime_ + segment + EMIT_EPSILON) continue;
        burstFired_[b] = true;
        double at = std::clamp(burst.time - cycleTime_, 0.0, segment);
        float age = static_cast<float>(remaining - at);
        for (int c = 0; c < burst.count && ParticleCount() < main.maxParticles; ++c)
          EmitOne(age, 1.0f - age / dt, frame);
      }
    }
    cycleTime_ += segment;
    remaining -= segment;
    if (cycleTime_ >= duration - EMIT_EPSILON) {
      if (main.looping) {
        cycleTime_ = 0.0;
        if (hasBursts) std::fill(burstFired_.begin(), burstFired_.end(), false);
      } else {
        cycleTime_ = duration;
        emitting_ = false;
      }
    }
  }
}

void ParticleEmitter::EmitOverDistance(float dt, const StepFrame& frame) {
  if (!emission.enabled || !(emission.rateOverDistance > 0.0f)) return;
  double distance = Vec3::Distance(lastEmitterPosition_, frame.toWorld.GetTranslation());
  if (distance <= 0.0) return;
  double perStep = distance * emission.rateOverDistance;
  double before = distanceAccumulator_;
  distanceAccumulator_ += perStep;
  int due = static_cast<int>(std::floor(distanceAccumulator_ + EMIT_EPSILON));
  distanceAccumulator_ -= due;
  int room = std::max(0, main.maxParticles - ParticleCount());
  for (int k = 1; k <= std::min(due, room); ++k) {
    float along = static_cast<float>(std::clamp((k - before) / perStep, 0.0, 1.0));
    EmitOne(dt * (1.0f - along), along, frame);
  }
}

void ParticleEmitter::Emit(int count) {
  // Born now, at age 0: gravity has not pulled them yet.
  const StepFrame frame{Node()->LocalToWorld(), Vec3::Zero()};
  for (int i = 0; i < count; ++i) EmitOne(0.0f, 1.0f, frame);
}

void ParticleEmitter::EmitOne(float age, float along, const StepFrame& frame) {
  if (ParticleCount() >= main.maxParticles) return;
  Random& random = Random::Global();
  Vec3 position, direction;
  SampleShape(position, direction);
  const float lifetime = std::max(0.0f, main.lifespan.Pick(random));
  const float speed = main.launchSpeed.Pick(random);
  const float launchSize = main.launchSize.Pick(random);
  Vec3 velocity;
  if (main.simulateIn == ParticleSpace::World) {
    // Spread over the path the node took this step, so a fast emitter leaves an even stream.
    Vec3 origin = Vec3::LerpUnbounded(lastEmitterPosition_, frame.toWorld.GetTranslation(), along);
    position = origin + frame.toWorld.TransformVector(position);
    // A particle launched at no speed (a bolt's glow) needs no heading.
    if (speed != 0.0f) velocity = Node()->TransformDirection(direction) * speed;
  } else {
    velocity = direction * speed;
  }
  const float clampedAge = std::max(0.0f, age);
  if (clampedAge >= lifetime) return;
  velocity += frame.gravity * clampedAge;
  position += velocity * clampedAge;
  if (count_ == capacity_) Grow(std::min(std::max(2 * capacity_, 4u), static_cast<uint32_t>(main.maxParticles)));
  if (count_ == 0) {
    uniformColor_ = main.launchColor;
  } else if (!mixedColors_ && main.launchColor != uniformColor_) {
    MixColors();
  }
  const uint32_t i = count_++;
  Clocks()[i] = {clampedAge, lifetime};
  Positions()[i] = position;
  Sizes()[i] = launchSize;
  if (mixedColors_) Colors()[i] = main.launchColor;
  if (velocity != Vec3::Zero()) StartMoving();
  if (moving_) Velocities()[i] = velocity;
  looksStale_ = true;
}

void ParticleEmitter::SampleShape(Vec3& position, Vec3& direction) {
  position = Vec3::Zero();
  direction = Vec3::Forward();
  if (!shape.enabled) return;
  Random& random = Random::Global();
  switch (shape.shapeType) {
    case ParticleShapeType::Sphere:
      direction = RandomUnitVector(random);
      position = direction * (shape.radius * UnitCubeRoot(random.Value()));
      break;
    case ParticleShapeType::Cone: {
      // Uniform over the base disc; the farther out, the wider the heading, up to `angle`.
      float r = std::sqrt(random.Value());
      float a = random.Range(0.0f, 2.0f * Scalar::PI);
      float sa = std::sin(a), ca = std::cos(a);
      float theta = Scalar::Clamp(shape.angle, 0.0f, 90.0f) * Scalar::DEG2RAD * r;
      position = {sa * r * shape.radius, ca * r * shape.radius, 0.0f};
      direction = {sa * std::sin(theta), ca * std::sin(theta), std::cos(theta)};
      break;
    }
    case ParticleShapeType::Box:
      position = {(random.Value() - 0.5f) * shape.boxSize.x, (random.Value() - 0.5f) * shape.boxSize.y,
                  (random.Value() - 0.5f) * shape.boxSize.z};
      break;
  }
}

const std::vector<Particle>& ParticleEmitter::Particles() const {
  if (looksStale_ || looks_.size() != count_) {
    looks_.resize(count_);
    const ParticleClock* clocks = Clocks();
    const Vec3* positions = Positions();
    const float* sizes = Sizes();
    for (uint32_t i = 0; i < count_; ++i) {
      Particle& p = looks_[i];
      p.position = positions[i];
      p.velocity = moving_ ? Velocities()[i] : Vec3::Zero();
      p.age = clocks[i].age;
      p.lifetime = clocks[i].lifetime;
      p.launchSize = sizes[i];
      p.launchColor = mixedColors_ ? Colors()[i] : uniformColor_;
      Evaluate(p);
    }
    looksStale_ = false;
  }
  return looks_;
}

void ParticleEmitter::Evaluate(Particle& p) const {
  float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
  p.size = sizeByAge.enabled ? p.launchSize * sizeByAge.size.Evaluate(t) : p.launchSize;
  p.color = colorByAge.enabled ? p.launchColor * colorByAge.color.Evaluate(t) : p.launchColor;
}

}  // namespace Engine
