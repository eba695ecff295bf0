#include "engine/particle_config.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/property_list.h"

namespace engine {

namespace {

using FloatField = std::pair<std::string, float*>;

void addColorFields(const std::string& prefix, ParticleColor* color, std::vector<FloatField>* fields) {
    fields->insert(fields->end(), {{prefix + "Red", &color->r},
                                   {prefix + "Green", &color->g},
                                   {prefix + "Blue", &color->b},
                                   {prefix + "Alpha", &color->a}});
}

// Every plain number of the format, by key, pointing into *c.
std::vector<FloatField> floatFields(ParticleConfig* c) {
    std::vector<FloatField> fields = {
        {"duration", &c->duration},
        {"emissionRate", &c->emissionRate},
        {"sourcePositionx", &c->sourcePosition.x},
        {"sourcePositiony", &c->sourcePosition.y},
        {"sourcePositionVariancex", &c->sourcePositionVariance.x},
        {"sourcePositionVariancey", &c->sourcePositionVariance.y},
        {"angle", &c->angle},
        {"angleVariance", &c->angleVariance},
        {"speed", &c->speed},
        {"speedVariance", &c->speedVariance},
        {"gravityx", &c->gravity.x},
        {"gravityy", &c->gravity.y},
        {"radialAcceleration", &c->radialAcceleration},
        {"radialAccelVariance", &c->radialAccelVariance},
        {"tangentialAcceleration", &c->tangentialAcceleration},
        {"tangentialAccelVariance", &c->tangentialAccelVariance},
        {"maxRadius", &c->maxRadius},
        {"maxRadiusVariance", &c->maxRadiusVariance},
        {"minRadius", &c->minRadius},
        {"minRadiusVariance", &c->minRadiusVariance},
        {"rotatePerSecond", &c->rotatePerSecond},
        {"rotatePerSecondVariance", &c->rotatePerSecondVariance},
        {"particleLifespan", &c->particleLifespan},
        {"particleLifespanVariance", &c->particleLifespanVariance},
        {"startParticleSize", &c->startParticleSize},
        {"startParticleSizeVariance", &c->startParticleSizeVariance},
        {"finishParticleSize", &c->finishParticleSize},
        {"finishParticleSizeVariance", &c->finishParticleSizeVariance},
        {"rotationStart", &c->rotationStart},
        {"rotationStartVariance", &c->rotationStartVariance},
        {"rotationEnd", &c->rotationEnd},
        {"rotationEndVariance", &c->rotationEndVariance},
    };
    addColorFields("startColor", &c->startColor, &fields);
    addColorFields("startColorVariance", &c->startColorVariance, &fields);
    addColorFields("finishColor", &c->finishColor, &fields);
    addColorFields("finishColorVariance", &c->finishColorVariance, &fields);
    return fields;
}

// Reads the number under key if the file has one; absent leaves *number.
bool readNumber(const PropertyListValue& file, const std::string& key, double* number, std::string* error) {
    const PropertyListValue* value = file.find(key);
    if (!value) return true;
    if (!value->isNumber()) {
        *error = key + " is not a number";
        return false;
    }
    *number = value->number;
    return true;
}

bool readWhole(const PropertyListValue& file, const std::string& key, int lowest, int highest, int* whole,
               std::string* error) {
    double number = *whole;
    if (!readNumber(file, key, &number, error)) return false;
    if (number != std::floor(number) || number < lowest || number > highest) {
        *error =
            key + " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
        return false;
    }
    *whole = static_cast<int>(number);
    return true;
}

bool readConfig(const PropertyListValue& file, ParticleConfig* config, std::string* error) {
    if (file.type != PropertyListValue::Type::Dictionary) {
        *error = "the property list is not a dictionary";
        return false;
    }
    for (const auto& [key, field] : floatFields(config)) {
        double number = *field;
        if (!readNumber(file, key, &number, error)) return false;
        if (std::fabs(number) > std::numeric_limits<float>::max()) {
            *error = key + " is out of range";
            return false;
        }
        *field = static_cast<float>(number);
    }
    if (config->emissionRate < 0) {
        *error = "emissionRate is negative";
        return false;
    }
    int emitterType = static_cast<int>(config->emitterType);
    int positionType = static_cast<int>(config->positionType);
    if (!readWhole(file, "maxParticles", 0, kMaxParticlesLimit, &config->maxParticles, error) ||
        !readWhole(file, "emitterType", 0, 1, &emitterType, error) ||
        !readWhole(file, "positionType", 0, 2, &positionType, error) ||
        !readWhole(file, "blendFuncSource", 0, 0xFFFF, &config->blendFuncSource, error) ||
        !readWhole(file, "blendFuncDestination", 0, 0xFFFF, &config->blendFuncDestination, error))
        return false;
    config->emitterType = static_cast<ParticleEmitterType>(emitterType);
    config->positionType = static_cast<ParticlePositionType>(positionType);

    if (const PropertyListValue* texture = file.find("textureFileName")) {
        if (texture->type != PropertyListValue::Type::String) {
            *error = "textureFileName is not a string";
            return false;
        }
        config->textureFileName = texture->text;
    }
    return true;
}

// Fills *config only when the whole file reads.
bool configFrom(const PropertyListValue& file, ParticleConfig* config, std::string* error) {
    ParticleConfig read;
    if (!readConfig(file, &read, error)) return false;
    *config = std::move(read);
    return true;
}

}  // namespace

float effectiveEmissionRate(const ParticleConfig& config) {
    if (config.emissionRate > 0) return config.emissionRate;
    return config.particleLifespan > 0 ? static_cast<float>(config.maxParticles) / config.particleLifespan
                                       : 0;
}

bool isAdditiveBlend(const ParticleConfig& config) { return config.blendFuncDestination == 1; }

bool loadParticleConfig(const std::string& path, ParticleConfig* config, std::string* error) {
    PropertyListValue file;
    return loadPropertyList(path, &file, error) && configFrom(file, config, error);
}

bool parseParticleConfig(const std::string& xml, ParticleConfig* config, std::string* error) {
    PropertyListValue file;
    return parsePropertyList(xml, &file, error) && configFrom(file, config, error);
}

}  // namespace engine
