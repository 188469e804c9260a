#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

namespace Engine {

namespace {

// A cycle shorter than this is treated as this long, so a zero duration cannot spin the loop.
constexpr double MIN_DURATION = 1e-3;
// Cycles one step may run through; beyond that a huge frame simply drops emission.
constexpr int MAX_CYCLES_PER_STEP = 1000;
// Float noise in accumulated time must not lose a particle that is due.
constexpr double EMIT_EPSILON = 1e-6;

Vec3 RandomUnitVector(Random& random) {
  float z = random.Range(-1.0f, 1.0f);
  float phi = random.Range(0.0f, 2.0f * Scalar::PI);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

ParticleEmitter::~ParticleEmitter() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

// --- lifecycle ---------------------------------------------------------------------------------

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
  if (clocks_.capacity() == 0) ReserveForPeak();
}

void ParticleEmitter::ReserveForPeak() {
  // Room for what the rate and the bursts keep alive at most, so a fresh system does not grow
  // its storage step by step over its first cycle.
  double peak = 2.0;
  if (emission.enabled) peak += std::ceil(std::max(0.0f, emission.ratePerSecond) * std::max(main.lifespan.min, main.lifespan.max));
  for (const ParticleBurst& burst : emission.bursts) peak += std::max(0, burst.count);
  const size_t n = static_cast<size_t>(std::clamp(peak, 0.0, static_cast<double>(std::max(0, main.maxParticles))));
  clocks_.reserve(n);
  motions_.reserve(n);
  launches_.reserve(n);
}

void ParticleEmitter::StopSelf(ParticleStopMode behavior) {
  emitting_ = false;
  playing_ = false;
  if (behavior == ParticleStopMode::StopAndClear) ClearParticles();
}

void ParticleEmitter::ClearParticles() {
  clocks_.clear();
  motions_.clear();
  launches_.clear();
  moving_ = false;
}

bool ParticleEmitter::IsAlive(bool withChildren) const {
  if (emitting_ || !clocks_.empty()) return true;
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
  if (!emitting_ && clocks_.empty()) {
    playing_ = false;
    return;
  }
  SceneNode* node = Node();
  Vec3 emitterNow = node->Position();
  looksStale_ = !clocks_.empty();

  gravityStep_ = GRAVITY * main.gravityScale;
  if (main.simulateIn == ParticleSpace::Local && main.gravityScale != 0.0f)
    gravityStep_ = node->WorldToLocal().TransformVector(gravityStep_);

  // Ages first; a particle that dies takes the last one's place, which is aged in its turn.
  for (size_t i = 0; i < clocks_.size();) {
    ParticleClock& c = clocks_[i];
    c.age += dt;
    if (c.age >= c.lifetime) {
      RemoveParticle(i);
      continue;
    }
    ++i;
  }
  if (clocks_.empty()) moving_ = false;
  if (gravityStep_ != Vec3::Zero() && !clocks_.empty()) moving_ = true;
  if (moving_) {
    // A particle at rest stays where it is: still systems (a bolt's glow) skip this walk.
    const Vec3 pull = gravityStep_ * dt;
    for (ParticleMotion& m : motions_) {
      m.velocity += pull;
      m.position += m.velocity * dt;
    }
  }

  if (emitting_) {
    EmitOverDistance(dt, emitterNow);
    EmitOverTime(dt, emitterNow);
  }
  lastEmitterPosition_ = emitterNow;
  if (playing_ && !emitting_ && clocks_.empty()) playing_ = false;
}

void ParticleEmitter::RemoveParticle(size_t i) {
  clocks_[i] = clocks_.back();
  clocks_.pop_back();
  motions_[i] = motions_.back();
  motions_.pop_back();
  launches_[i] = launches_.back();
  launches_.pop_back();
}

void ParticleEmitter::EmitOverTime(float dt, const Vec3& emitterNow) {
  const double duration = std::max(static_cast<double>(main.duration), MIN_DURATION);
  const double rate = emission.enabled ? emission.ratePerSecond : 0.0;
  if (burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), false);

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
        EmitOne(static_cast<float>(remaining - at), static_cast<float>(1.0 - (remaining - at) / dt), emitterNow);
      }
    }
    if (emission.enabled) {
      for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        if (burstFired_[b] || burst.time > cycleTime_ + segment + EMIT_EPSILON) continue;
        burstFired_[b] = true;
        double at = std::clamp(burst.time - cycleTime_, 0.0, segment);
        float age = static_cast<float>(remaining - at);
        for (int c = 0; c < burst.count && ParticleCount() < main.maxParticles; ++c)
          EmitOne(age, 1.0f - age / dt, emitterNow);
      }
    }
    cycleTime_ += segment;
    remaining -= segment;
    if (cycleTime_ >= duration - EMIT_EPSILON) {
      if (main.looping) {
        cycleTime_ = 0.0;
        std::fill(burstFired_.begin(), burstFired_.end(), false);
      } else {
        cycleTime_ = duration;
        emitting_ = false;
      }
    }
  }
}

void ParticleEmitter::EmitOverDistance(float dt, const Vec3& emitterNow) {
  if (!emission.enabled || !(emission.rateOverDistance > 0.0f)) return;
  double distance = Vec3::Distance(lastEmitterPosition_, emitterNow);
  if (distance <= 0.0) return;
  double perStep = distance * emission.rateOverDistance;
  double before = distanceAccumulator_;
  distanceAccumulator_ += perStep;
  int due = static_cast<int>(std::floor(distanceAccumulator_ + EMIT_EPSILON));
  distanceAccumulator_ -= due;
  int room = std::max(0, main.maxParticles - ParticleCount());
  for (int k = 1; k <= std::min(due, room); ++k) {
    float along = static_cast<float>(std::clamp((k - before) / perStep, 0.0, 1.0));
    EmitOne(dt * (1.0f - along), along, emitterNow);
  }
}

void ParticleEmitter::Emit(int count) {
  Vec3 emitterNow = Node()->Position();
  for (int i = 0; i < count; ++i) EmitOne(0.0f, 1.0f, emitterNow);
}

void ParticleEmitter::EmitOne(float age, float along, const Vec3& emitterNow) {
  if (ParticleCount() >= main.maxParticles) return;
  Random& random = Random::Global();
  Vec3 position, direction;
  SampleShape(position, direction);
  Particle p;
  p.lifetime = std::max(0.0f, main.lifespan.Pick(random));
  float speed = main.launchSpeed.Pick(random);
  p.launchSize = main.launchSize.Pick(random);
  p.launchColor = main.launchColor;
  if (main.simulateIn == ParticleSpace::World) {
    // Spread over the path the node took this step, so a fast emitter leaves an even stream.
    SceneNode* node = Node();
    Vec3 origin = Vec3::LerpUnbounded(lastEmitterPosition_, emitterNow, along);
    p.position = origin + node->TransformVector(position);
    p.velocity = node->TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  p.age = std::max(0.0f, age);
  if (p.age >= p.lifetime) return;
  p.velocity += gravityStep_ * p.age;
  p.position += p.velocity * p.age;
  clocks_.push_back({p.age, p.lifetime});
  motions_.push_back({p.position, p.velocity});
  launches_.push_back({p.launchSize, p.launchColor});
  if (p.velocity != Vec3::Zero()) moving_ = true;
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
      position = direction * (shape.radius * std::cbrt(random.Value()));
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
  if (looksStale_ || looks_.size() != clocks_.size()) {
    looks_.resize(clocks_.size());
    for (size_t i = 0; i < clocks_.size(); ++i) {
      Particle& p = looks_[i];
      p.position = motions_[i].position;
      p.velocity = motions_[i].velocity;
      p.age = clocks_[i].age;
      p.lifetime = clocks_[i].lifetime;
      p.launchSize = launches_[i].size;
      p.launchColor = launches_[i].color;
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
