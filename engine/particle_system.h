// particle_system.h - a node that emits and draws particles.
//
//   auto sparkles = ParticleSystem::create("sparkle.plist");
//   sparkles->setPosition(toolTip);
//   layer->addChild(std::move(sparkles));
//
// A system is made from a particle file (particle_config.h) under the asset
// root, or from a ParticleConfig. It never fails: a file that is missing or
// broken is logged once by name and gives an empty system that emits
// nothing, so the screen goes on. Its picture comes from the texture cache,
// which puts in a placeholder for a missing one.
//
// Emission starts when the system joins the running scene and goes on at
// the emission rate, never above maxParticles alive, until the duration is
// over or stop() is called; particles already out live their life. Motion
// follows the file's gravity or radius mode; colour, size and spin go
// linearly from their start to their finish values over each life. Every
// random number comes from the director's seeded generator, so the same
// seed and the same frames give the same particles. The system moves only
// while it is running, one step per frame update.
//
// The emission point is the node's origin; the file's source position only
// sets the node's position when it is made. Each particle is drawn as a
// square of its size centred on it, turned by its spin, tinted by its
// colour, its alpha also scaled by the node's opacity. The system has no
// content size: its bounding box is the point where it stands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/particle_config.h"

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    // plistFile is relative to the asset root.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
    static std::unique_ptr<ParticleSystem> create(const ParticleConfig& config);

    const char* className() const override { return "ParticleSystem"; }
    std::string sourceFile() const override { return plistFile_; }
    // The particle file it was made from; "" when made from a config.
    const std::string& plistFile() const { return plistFile_; }
    const ParticleConfig& config() const { return config_; }
    // The picture particles are drawn with; null draws plain squares.
    const Texture* texture() const { return texture_.get(); }

    std::size_t particleCount() const { return particles_.size(); }
    // True while it emits or will emit once running; an empty system never does.
    bool isActive() const { return active_; }
    // Ends emission; live particles play out.
    void stop();
    // Drops every particle and starts emission over, duration and all.
    void reset();

    void onEnter() override;

protected:
    void draw(DrawList& drawList, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        // From the emitter's space at birth to the space the particle lives
        // in (world, the parent's, or the emitter's own: see positionType).
        AffineTransform birthFrame;
        Vec2 position;  // from the emission point, in the emitter's space at birth
        float timeToLive;
        // gravity mode
        Vec2 velocity;
        float radialAcceleration;
        float tangentialAcceleration;
        // radius mode; angles in radians, counter-clockwise
        float angle;
        float angularSpeed;
        float radius;
        float radiusPerSecond;
        // looks, each with its change per second
        ParticleColor color, colorPerSecond;
        float size, sizePerSecond;
        float rotation, rotationPerSecond;  // degrees clockwise
    };

    ParticleSystem(ParticleConfig config, std::string plistFile);
    void update(float dt);
    void advanceParticles(float dt);
    void move(Particle* particle, float dt) const;
    void emit(float dt);
    Particle makeParticle(const AffineTransform& birthFrame) const;
    AffineTransform birthFrame() const;
    AffineTransform livingSpaceToWorld(const AffineTransform& nodeToWorld) const;

    ParticleConfig config_;
    std::string plistFile_;
    std::shared_ptr<const Texture> texture_;
    std::vector<Particle> particles_;
    bool active_;
    double emissionTime_ = 0;  // seconds emitted so far, up to the duration
    double particlesDue_ = 0;  // emitted or skipped (when full) so far
};

}  // namespace engine
