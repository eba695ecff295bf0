#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/random.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// Lives and emission times are sums of float frame steps; a particle that
// should live 30 frames must not get a 31st from rounding.
constexpr double kTimeTolerance = 1e-4;

float radians(float degrees) { return degrees * static_cast<float>(M_PI / 180.0); }

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

std::uint8_t toByte(float unit) { return static_cast<std::uint8_t>(std::lround(clampUnit(unit) * 255.0f)); }

ParticleColor operator+(const ParticleColor& p, const ParticleColor& q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
ParticleColor operator-(const ParticleColor& p, const ParticleColor& q) {
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
}
ParticleColor operator*(const ParticleColor& p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }

// base +- variance, the one place particles take random numbers.
class Variation {
public:
    explicit Variation(Random& random) : random_(random) {}
    float operator()(float base, float variance) const { return base + variance * random_.signedUnit(); }
    ParticleColor operator()(const ParticleColor& base, const ParticleColor& variance) const {
        const float r = (*this)(base.r, variance.r);
        const float g = (*this)(base.g, variance.g);
        const float b = (*this)(base.b, variance.b);
        const float a = (*this)(base.a, variance.a);
        return {clampUnit(r), clampUnit(g), clampUnit(b), clampUnit(a)};
    }

private:
    Random& random_;
};

// In radius mode the format puts a particle at angle a on the side opposite
// direction a; designer files look right only with this sign.
Vec2 onCircle(float angle, float radius) { return {-std::cos(angle) * radius, -std::sin(angle) * radius}; }

}  // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    const ParticleConfig& config = Director::current()->particleConfigs().get(plistFile);
    return std::unique_ptr<ParticleSystem>(new ParticleSystem(config, plistFile));
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
    return std::unique_ptr<ParticleSystem>(new ParticleSystem(config, ""));
}

ParticleSystem::ParticleSystem(ParticleConfig config, std::string plistFile)
    : config_(std::move(config)), plistFile_(std::move(plistFile)), active_(config_.maxParticles > 0) {
    setPosition(config_.sourcePosition);
    // An empty system stays quiet: its file was already logged once.
    if (active_ && !config_.textureFileName.empty())
        texture_ = Director::current()->textureCache().get(config_.textureFileName);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    Director::current()->scheduler().addFrameUpdate(this, [this](float dt) { update(dt); });
}

void ParticleSystem::stop() { active_ = false; }

void ParticleSystem::reset() {
    particles_.clear();
    emissionTime_ = 0;
    particlesDue_ = 0;
    active_ = config_.maxParticles > 0;
}

void ParticleSystem::update(float dt) {
    // Older particles move first, so a new one shows where and as it is born.
    advanceParticles(dt);
    if (active_) emit(dt);
}

void ParticleSystem::advanceParticles(float dt) {
    std::size_t kept = 0;
    for (Particle& particle : particles_) {
        particle.timeToLive -= dt;
        if (particle.timeToLive <= kTimeTolerance) continue;
        move(&particle, dt);
        particles_[kept++] = particle;
    }
    particles_.resize(kept);
}

void ParticleSystem::move(Particle* p, float dt) const {
    if (config_.emitterType == ParticleEmitterType::Gravity) {
        const float distance = std::hypot(p->position.x, p->position.y);
        const Vec2 radial = distance > 0 ? p->position * (1 / distance) : Vec2();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration =
            radial * p->radialAcceleration + tangential * p->tangentialAcceleration + config_.gravity;
        p->velocity = p->velocity + acceleration * dt;
        p->position = p->position + p->velocity * dt;
    } else {
        p->angle += p->angularSpeed * dt;
        p->radius += p->radiusPerSecond * dt;
        p->position = onCircle(p->angle, p->radius);
    }
    p->color = p->color + p->colorPerSecond * dt;
    p->size = std::max(0.0f, p->size + p->sizePerSecond * dt);
    p->rotation += p->rotationPerSecond * dt;
}

void ParticleSystem::emit(float dt) {
    // The n-th particle is due after n / rate seconds of emission; those due
    // while the system is full are skipped, not saved up for a burst.
    emissionTime_ += dt;
    const bool finished = config_.duration >= 0 && emissionTime_ >= config_.duration - kTimeTolerance;
    if (config_.duration >= 0) emissionTime_ = std::min<double>(emissionTime_, config_.duration);
    const double due = std::floor((emissionTime_ + kTimeTolerance) * effectiveEmissionRate(config_));
    const double newlyDue = due - particlesDue_;
    particlesDue_ = due;

    const auto room = static_cast<double>(config_.maxParticles) - static_cast<double>(particles_.size());
    const auto count = static_cast<std::size_t>(std::max(0.0, std::min(newlyDue, room)));
    if (count > 0) {
        const AffineTransform frame = birthFrame();
        for (std::size_t i = 0; i < count; ++i) particles_.push_back(makeParticle(frame));
    }
    if (finished) active_ = false;
}

AffineTransform ParticleSystem::birthFrame() const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            return nodeToWorldTransform();
        case ParticlePositionType::Relative:
            return nodeToParentTransform();
        case ParticlePositionType::Grouped:
            break;
    }
    return AffineTransform::identity();
}

AffineTransform ParticleSystem::livingSpaceToWorld(const AffineTransform& nodeToWorld) const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            break;
        case ParticlePositionType::Relative:
            return parent() ? parent()->nodeToWorldTransform() : AffineTransform::identity();
        case ParticlePositionType::Grouped:
            return nodeToWorld;
    }
    return AffineTransform::identity();
}

ParticleSystem::Particle ParticleSystem::makeParticle(const AffineTransform& frame) const {
    const Variation vary(Director::current()->random());
    const ParticleConfig& c = config_;
    Particle p{};
    p.birthFrame = frame;
    p.timeToLive = std::max(0.0f, vary(c.particleLifespan, c.particleLifespanVariance));
    const float perSecond = p.timeToLive > 0 ? 1 / p.timeToLive : 0;

    const float direction = radians(vary(c.angle, c.angleVariance));
    if (c.emitterType == ParticleEmitterType::Gravity) {
        const float x = vary(0, c.sourcePositionVariance.x);
        const float y = vary(0, c.sourcePositionVariance.y);
        p.position = Vec2(x, y);
        const float speed = vary(c.speed, c.speedVariance);
        p.velocity = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelVariance);
    } else {
        p.radius = vary(c.maxRadius, c.maxRadiusVariance);
        p.radiusPerSecond = (vary(c.minRadius, c.minRadiusVariance) - p.radius) * perSecond;
        p.angle = direction;
        p.angularSpeed = radians(vary(c.rotatePerSecond, c.rotatePerSecondVariance));
        p.position = onCircle(p.angle, p.radius);
    }

    p.color = vary(c.startColor, c.startColorVariance);
    p.colorPerSecond = (vary(c.finishColor, c.finishColorVariance) - p.color) * perSecond;
    p.size = std::max(0.0f, vary(c.startParticleSize, c.startParticleSizeVariance));
    const float finishSize = c.finishParticleSize < 0
                                 ? p.size
                                 : std::max(0.0f, vary(c.finishParticleSize, c.finishParticleSizeVariance));
    p.sizePerSecond = (finishSize - p.size) * perSecond;
    p.rotation = vary(c.rotationStart, c.rotationStartVariance);
    p.rotationPerSecond = (vary(c.rotationEnd, c.rotationEndVariance) - p.rotation) * perSecond;
    return p;
}

void ParticleSystem::draw(DrawList& drawList, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    const AffineTransform spaceToWorld = livingSpaceToWorld(nodeToWorld);
    const BlendMode blend = isAdditiveBlend(config_) ? BlendMode::Additive : BlendMode::Alpha;
    const float opacityScale = opacity() / 255.0f;
    for (const Particle& p : particles_) {
        const AffineTransform toWorld = spaceToWorld * p.birthFrame *
                                        AffineTransform::translation(p.position) *
                                        AffineTransform::rotation(p.rotation);
        const float half = p.size / 2;
        const Color color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                          toByte(p.color.a * opacityScale)};
        const Vertex corners[4] = {
            {toWorld.apply(Vec2(-half, -half)), 0, 1, color},
            {toWorld.apply(Vec2(half, -half)), 1, 1, color},
            {toWorld.apply(Vec2(half, half)), 1, 0, color},
            {toWorld.apply(Vec2(-half, half)), 0, 0, color},
        };
        drawList.addQuad(texture_.get(), blend, corners);
    }
}

}  // namespace engine
