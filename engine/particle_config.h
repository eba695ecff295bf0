// particle_config.h - the settings of a particle emitter, and their file format.
//
// ParticleConfig holds what the common XML particle-designer files say: how
// many particles, how fast they come and for how long, where they start,
// how they move (gravity mode or radius mode), and how colour, size and
// spin change over each particle's life. Each field keeps the file's key
// name (noted where the field groups two keys) and says its default and
// unit; a key missing from a file leaves the default.
//
// Angles of direction are in degrees, 0 = to the right, counter-clockwise
// (y up); a particle's own spin is in degrees clockwise like a node's
// rotation. Positions and speeds are in points in the emitter's space.
//
// Depends on property_list (the file reader). Limits: a texture embedded in
// the file (textureImageData) is not decoded, only textureFileName is used;
// keys this engine does not simulate are ignored.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;  // each 0..1
};

enum class ParticleEmitterType {
    Gravity = 0,  // particles fly off with a speed, pulled by accelerations
    Radius = 1,   // particles circle the emission point on a shrinking or growing radius
};

enum class ParticlePositionType {
    Free = 0,      // once emitted, particles stay put in the world when the emitter or its parents move
    Relative = 1,  // particles stay put in the emitter's parent: moving the emitter leaves them, moving the
                   // parent carries them
    Grouped = 2,   // particles move, turn and scale with the emitter
};

struct ParticleConfig {
    // --- emission ---------------------------------------------------------
    int maxParticles = 100;       // particles alive at once; 0 emits nothing
    float duration = -1;          // seconds of emission, then it stops; -1 = forever
    float emissionRate = 0;       // particles per second; 0 = maxParticles / particleLifespan
    Vec2 sourcePosition;          // points (sourcePositionx/y); where the system is placed at first
    Vec2 sourcePositionVariance;  // points, +- per axis (sourcePositionVariancex/y); gravity mode only
    float angle = 0;              // degrees, direction of flight (gravity) or start angle (radius)
    float angleVariance = 0;      // degrees, +-

    ParticleEmitterType emitterType = ParticleEmitterType::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;

    // --- gravity mode -----------------------------------------------------
    float speed = 0;                    // points/s at emission
    float speedVariance = 0;            // points/s, +-
    Vec2 gravity;                       // points/s^2 (gravityx/y)
    float radialAcceleration = 0;       // points/s^2, away from the emission point (negative pulls in)
    float radialAccelVariance = 0;      // points/s^2, +-
    float tangentialAcceleration = 0;   // points/s^2, counter-clockwise around the emission point
    float tangentialAccelVariance = 0;  // points/s^2, +-

    // --- radius mode ------------------------------------------------------
    float maxRadius = 0;                // points, radius at birth
    float maxRadiusVariance = 0;        // points, +-
    float minRadius = 0;                // points, radius at death
    float minRadiusVariance = 0;        // points, +-
    float rotatePerSecond = 0;          // degrees/s, counter-clockwise around the emission point
    float rotatePerSecondVariance = 0;  // degrees/s, +-

    // --- each particle's life ---------------------------------------------
    float particleLifespan = 1;                     // seconds
    float particleLifespanVariance = 0;             // seconds, +-
    ParticleColor startColor;                       // 0..1 (startColorRed/Green/Blue/Alpha)
    ParticleColor startColorVariance{0, 0, 0, 0};   // 0..1, +- (startColorVarianceRed/...)
    ParticleColor finishColor;                      // 0..1 (finishColorRed/...)
    ParticleColor finishColorVariance{0, 0, 0, 0};  // 0..1, +- (finishColorVarianceRed/...)
    float startParticleSize = 16;                   // points, side of the particle's square
    float startParticleSizeVariance = 0;            // points, +-
    float finishParticleSize = -1;                  // points; -1 = keep the start size
    float finishParticleSizeVariance = 0;           // points, +-
    float rotationStart = 0;                        // degrees clockwise, spin at birth
    float rotationStartVariance = 0;                // degrees, +-
    float rotationEnd = 0;                          // degrees clockwise, spin at death
    float rotationEndVariance = 0;                  // degrees, +-

    // --- drawing ------------------------------------------------------------
    // OpenGL blend factors as the file gives them: 0 ZERO, 1 ONE, 770
    // SRC_ALPHA, 771 ONE_MINUS_SRC_ALPHA, 772 DST_ALPHA, 773
    // ONE_MINUS_DST_ALPHA. Only the destination decides how it is drawn:
    // ONE adds light, anything else blends normally.
    int blendFuncSource = 770;
    int blendFuncDestination = 771;
    std::string textureFileName;  // under the asset root; "" draws plain squares
};

// More particles than any screen needs; a file asking for more is broken.
constexpr int kMaxParticlesLimit = 10000;

// The rate emission runs at: emissionRate, or the one that keeps
// maxParticles alive when it is 0 (none when particles have no life).
float effectiveEmissionRate(const ParticleConfig& config);
// True when the particles add light (destination factor ONE).
bool isAdditiveBlend(const ParticleConfig& config);

// Reads a particle file. Unknown keys are ignored; a known key with a value
// of the wrong type or out of range fails the whole file: maxParticles must
// be a whole number 0..kMaxParticlesLimit, emitterType and positionType one
// of the types above, emissionRate not negative. On failure returns false,
// leaves *config unchanged and says why in *error. parseParticleConfig
// reads the text of such a file.
bool loadParticleConfig(const std::string& path, ParticleConfig* config, std::string* error);
bool parseParticleConfig(const std::string& xml, ParticleConfig* config, std::string* error);

}  // namespace engine
