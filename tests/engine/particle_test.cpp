// Particle files, the property-list reader under them, and the simulation
// as the draw list shows it. Each test writes its own fixtures (particle
// files, a small PNG) into a fresh temporary asset root.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid: one temporary folder per test process

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/particle_config.h"
#include "engine/particle_system.h"
#include "engine/property_list.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
const Vec2 kEmitterAt{384, 512};

// A particle file as designer tools write it: a <plist> around one <dict>.
std::string plistFile(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dictBody + "</dict>\n</plist>\n";
}

std::string real(const std::string& key, double value) {
    return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
}

// One long-lived dot, born on the first running frame and left still:
// whatever moves or changes it comes from the case under test.
ParticleConfig stillDot() {
    ParticleConfig config;
    config.maxParticles = 1;
    config.duration = kFrame;
    config.emissionRate = 1000;
    config.particleLifespan = 10;
    config.startParticleSize = 10;
    config.textureFileName = "dot.png";
    return config;
}

Vec2 centreOf(const Vertex* quad) {
    return {(quad[0].position.x + quad[1].position.x + quad[2].position.x + quad[3].position.x) / 4,
            (quad[0].position.y + quad[1].position.y + quad[2].position.y + quad[3].position.y) / 4};
}

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("pedimora_particle_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        Image dot{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 255)};
        std::string error;
        ASSERT_TRUE(savePng((root_ / "dot.png").string(), dot, &error)) << error;
        setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        scene_ = nullptr;
        director_.reset();
        setLogSink({});
        fs::remove_all(root_);
    }

    void writeFile(const std::string& name, const std::string& contents) {
        std::ofstream(root_ / name, std::ios::binary) << contents;
    }
    std::string pathOf(const std::string& name) const { return (root_ / name).string(); }

    // A new director (the old one goes first) with a running, empty scene.
    void startDirector(std::uint32_t seed = 1) {
        scene_ = nullptr;
        director_.reset();
        DirectorSettings settings;
        settings.visibleSize = {768, 1024};
        settings.assetRoot = root_.string();
        settings.seed = seed;
        director_ = std::make_unique<Director>(std::move(settings));
        auto scene = Scene::create();
        scene_ = scene.get();
        director_->runWithScene(std::move(scene));
    }

    ParticleSystem* addToScene(std::unique_ptr<ParticleSystem> system, Node* parent = nullptr) {
        system->setPosition(kEmitterAt);
        return (parent ? parent : scene_)->addChild(std::move(system));
    }

    void step(int frames, double frame = kFrame) {
        for (int i = 0; i < frames; ++i) director_->tick(frame);
    }

    const DrawList& drawn() {
        director_->buildDrawList(drawList_);
        return drawList_;
    }

    std::vector<Vec2> centresDrawn() {
        const std::vector<Vertex>& vertices = drawn().vertices();
        std::vector<Vec2> centres;
        for (std::size_t i = 0; i + 4 <= vertices.size(); i += 4) centres.push_back(centreOf(&vertices[i]));
        return centres;
    }

    fs::path root_;
    std::unique_ptr<Director> director_;
    Scene* scene_ = nullptr;
    DrawList drawList_;
    std::vector<std::string> logLines_;
};

// --- the property-list reader ------------------------------------------------

TEST(PropertyListReader, ReadsNestedValuesInFileOrder) {
    const std::string xml =
        "<plist version=\"1.0\"><dict>"
        "<key>name</key><string>spray</string>"
        "<key>list</key><array><true/><false/><integer>-3</integer><real> 2.5 </real></array>"
        "<key>inner</key><dict><key>empty</key><string/></dict>"
        "</dict></plist>";
    PropertyListValue root;
    std::string error;
    ASSERT_TRUE(parsePropertyList(xml, &root, &error)) << error;

    using Type = PropertyListValue::Type;
    ASSERT_EQ(root.type, Type::Dictionary);
    EXPECT_EQ(root.keys, (std::vector<std::string>{"name", "list", "inner"}));
    EXPECT_EQ(root.find("name")->text, "spray");
    const PropertyListValue& list = *root.find("list");
    ASSERT_EQ(list.children.size(), 4u);
    EXPECT_EQ(list.children[0].type, Type::Boolean);
    EXPECT_EQ(list.children[0].number, 1);
    EXPECT_EQ(list.children[1].number, 0);
    EXPECT_EQ(list.children[2].type, Type::Integer);
    EXPECT_EQ(list.children[2].number, -3);
    EXPECT_EQ(list.children[3].type, Type::Real);
    EXPECT_EQ(list.children[3].number, 2.5);
    const PropertyListValue* empty = root.find("inner")->find("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->type, Type::String);
    EXPECT_EQ(empty->text, "");
    EXPECT_EQ(root.find("absent"), nullptr);
    EXPECT_EQ(list.find("name"), nullptr);
}

// --- particle files ----------------------------------------------------------

TEST_F(ParticleTest, GravityModeFileLoadsWithItsValues) {
    // Shaped like a designer export: every key, numbers as <real>, some
    // keys this engine has no use for.
    writeFile(
        "shower.plist",
        plistFile(
            "<key>configName</key><string>shower</string>\n" + real("maxParticles", 120) +
            real("duration", -1) + real("emissionRate", 80) + real("angle", 270) + real("angleVariance", 12) +
            real("speed", 150) + real("speedVariance", 30) + real("gravityx", 5) + real("gravityy", -300) +
            real("radialAcceleration", -10) + real("radialAccelVariance", 2) +
            real("tangentialAcceleration", 7) + real("tangentialAccelVariance", 3) + real("emitterType", 0) +
            real("particleLifespan", 1.25) + real("particleLifespanVariance", 0.25) +
            real("startColorRed", 0.5) + real("startColorGreen", 0.75) + real("startColorBlue", 1) +
            real("startColorAlpha", 0.875) + real("startColorVarianceRed", 0.125) +
            real("startColorVarianceGreen", 0) + real("startColorVarianceBlue", 0.0625) +
            real("startColorVarianceAlpha", 0.25) + real("finishColorRed", 0.25) +
            real("finishColorGreen", 0.5) + real("finishColorBlue", 0.625) + real("finishColorAlpha", 0) +
            real("finishColorVarianceRed", 0.5) + real("finishColorVarianceGreen", 0.375) +
            real("finishColorVarianceBlue", 0) + real("finishColorVarianceAlpha", 0.125) +
            real("startParticleSize", 24) + real("startParticleSizeVariance", 6) +
            real("finishParticleSize", 8) + real("finishParticleSizeVariance", 2) +
            real("rotationStart", 15) + real("rotationStartVariance", 5) + real("rotationEnd", 195) +
            real("rotationEndVariance", 45) + real("sourcePositionx", 160) + real("sourcePositiony", 400) +
            real("sourcePositionVariancex", 40) + real("sourcePositionVariancey", 4) +
            real("blendFuncSource", 770) + real("blendFuncDestination", 771) +
            "<key>positionType</key><integer>1</integer>\n"
            "<key>textureFileName</key><string>drop.png</string>\n"
            "<key>textureImageData</key><string>H4sIAAAAAAAAA+3BMQEAAADCoPVPbQ==</string>\n"
            "<key>yCoordFlipped</key><integer>1</integer>\n"));
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(loadParticleConfig(pathOf("shower.plist"), &c, &error)) << error;

    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.emissionRate, 80);
    EXPECT_EQ(effectiveEmissionRate(c), 80);
    EXPECT_EQ(c.angle, 270);
    EXPECT_EQ(c.angleVariance, 12);
    EXPECT_EQ(c.emitterType, ParticleEmitterType::Gravity);
    EXPECT_EQ(c.speed, 150);
    EXPECT_EQ(c.speedVariance, 30);
    EXPECT_EQ(c.gravity, Vec2(5, -300));
    EXPECT_EQ(c.radialAcceleration, -10);
    EXPECT_EQ(c.radialAccelVariance, 2);
    EXPECT_EQ(c.tangentialAcceleration, 7);
    EXPECT_EQ(c.tangentialAccelVariance, 3);
    EXPECT_EQ(c.particleLifespan, 1.25f);
    EXPECT_EQ(c.particleLifespanVariance, 0.25f);
    const auto expectColor = [](const ParticleColor& got, ParticleColor want, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.g, want.g);
        EXPECT_EQ(got.b, want.b);
        EXPECT_EQ(got.a, want.a);
    };
    expectColor(c.startColor, {0.5f, 0.75f, 1, 0.875f}, "start");
    expectColor(c.startColorVariance, {0.125f, 0, 0.0625f, 0.25f}, "start variance");
    expectColor(c.finishColor, {0.25f, 0.5f, 0.625f, 0}, "finish");
    expectColor(c.finishColorVariance, {0.5f, 0.375f, 0, 0.125f}, "finish variance");
    EXPECT_EQ(c.startParticleSize, 24);
    EXPECT_EQ(c.startParticleSizeVariance, 6);
    EXPECT_EQ(c.finishParticleSize, 8);
    EXPECT_EQ(c.finishParticleSizeVariance, 2);
    EXPECT_EQ(c.rotationStart, 15);
    EXPECT_EQ(c.rotationStartVariance, 5);
    EXPECT_EQ(c.rotationEnd, 195);
    EXPECT_EQ(c.rotationEndVariance, 45);
    EXPECT_EQ(c.sourcePosition, Vec2(160, 400));
    EXPECT_EQ(c.sourcePositionVariance, Vec2(40, 4));
    EXPECT_EQ(c.blendFuncSource, 770);
    EXPECT_EQ(c.blendFuncDestination, 771);
    EXPECT_FALSE(isAdditiveBlend(c));
    EXPECT_EQ(c.positionType, ParticlePositionType::Relative);
    EXPECT_EQ(c.textureFileName, "drop.png");
}

TEST_F(ParticleTest, RadiusModeFileLoadsAndAbsentKeysKeepTheirDefaults) {
    // No emissionRate, finishParticleSize or positionType: their defaults
    // (rate from count and life, keep the size, free) must survive.
    writeFile(
        "stars.plist",
        plistFile("<key>emitterType</key><integer>1</integer>\n" + real("maxParticles", 40) +
                  real("particleLifespan", 2) + real("maxRadius", 90) + real("maxRadiusVariance", 10) +
                  real("minRadius", 5) + real("minRadiusVariance", 1) + real("rotatePerSecond", -180) +
                  real("rotatePerSecondVariance", 20) + real("blendFuncSource", 770) +
                  real("blendFuncDestination", 1) + "<key>textureFileName</key><string>star.png</string>\n"));
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(loadParticleConfig(pathOf("stars.plist"), &c, &error)) << error;

    EXPECT_EQ(c.emitterType, ParticleEmitterType::Radius);
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_EQ(c.maxRadius, 90);
    EXPECT_EQ(c.maxRadiusVariance, 10);
    EXPECT_EQ(c.minRadius, 5);
    EXPECT_EQ(c.minRadiusVariance, 1);
    EXPECT_EQ(c.rotatePerSecond, -180);
    EXPECT_EQ(c.rotatePerSecondVariance, 20);
    EXPECT_TRUE(isAdditiveBlend(c));
    EXPECT_EQ(c.textureFileName, "star.png");

    EXPECT_EQ(c.emissionRate, 0);
    EXPECT_EQ(effectiveEmissionRate(c), 20);
    EXPECT_EQ(c.finishParticleSize, -1);
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);
    EXPECT_EQ(c.startColor.a, 1);
}

TEST_F(ParticleTest, BrokenFilesAreRefusedWithAReasonAndLeaveTheConfigAlone) {
    std::string deepNesting;
    for (int i = 0; i < 300; ++i) deepNesting += "<array>";
    for (int i = 0; i < 300; ++i) deepNesting += "</array>";
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"not XML", "sparkles, please"},
        {"cut short", "<plist><dict><key>angle</key><real>1</real>"},
        {"root is not plist", "<dict><key>angle</key><real>1</real></dict>"},
        {"empty plist", "<plist/>"},
        {"two values in plist", "<plist><dict/><dict/></plist>"},
        {"top is not a dictionary", "<plist><array/></plist>"},
        {"key without value", plistFile("<key>angle</key>")},
        {"value without key", plistFile("<real>1</real>")},
        {"repeated key", plistFile(real("angle", 1) + real("angle", 2))},
        {"unknown element", plistFile("<key>angle</key><number>1</number>")},
        {"word for a number", plistFile("<key>angle</key><real>steep</real>")},
        {"number with a tail", plistFile("<key>angle</key><real>1.5x</real>")},
        {"infinite number", plistFile("<key>angle</key><real>inf</real>")},
        {"fraction as integer", plistFile("<key>angle</key><integer>1.5</integer>")},
        {"number beyond float", plistFile("<key>speed</key><real>1e300</real>")},
        {"number as a string", plistFile("<key>maxParticles</key><string>100</string>")},
        {"texture name as a number", plistFile(real("textureFileName", 3))},
        {"negative particle count", plistFile(real("maxParticles", -1))},
        {"huge particle count", plistFile(real("maxParticles", 1e9))},
        {"fractional particle count", plistFile(real("maxParticles", 10.5))},
        {"unknown emitter type", plistFile(real("emitterType", 2))},
        {"unknown position type", plistFile(real("positionType", 3))},
        {"negative emission rate", plistFile(real("emissionRate", -5))},
        {"nesting beyond the parser's depth", plistFile("<key>deep</key>" + deepNesting)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("broken.plist", c.contents);
        ParticleConfig config;
        config.angle = 33;
        std::string error;
        EXPECT_FALSE(loadParticleConfig(pathOf("broken.plist"), &config, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(config.angle, 33);
    }
}

// --- systems from files ------------------------------------------------------

TEST_F(ParticleTest, MissingOrBrokenFileGivesEmptySystemsAndLogsOneLineNamingIt) {
    const struct {
        const char* what;
        const char* contents;  // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<plist><dict><key>angle"},
        {"bad value", "<plist><dict><key>maxParticles</key><string>many</string></dict></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDirector();
        const std::string name = std::string("fx_") + (c.contents ? "broken" : "absent") + ".plist";
        if (c.contents) writeFile(name, c.contents);
        logLines_.clear();

        ParticleSystem* system = addToScene(ParticleSystem::create(name));
        ParticleSystem* again = addToScene(ParticleSystem::create(name));
        step(60);

        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_FALSE(again->isActive());
        EXPECT_NE(logLines_[0].find(name), std::string::npos) << logLines_[0];
        EXPECT_EQ(system->plistFile(), name);
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->particleCount(), 0u);
        EXPECT_TRUE(drawn().vertices().empty());
        system->reset();
        EXPECT_FALSE(system->isActive());
        step(10);
        EXPECT_EQ(system->particleCount(), 0u);
    }
}

TEST_F(ParticleTest, GoodFileEmitsWithItsTextureAndLogsNothing) {
    startDirector();
    writeFile("glow.plist", plistFile(real("maxParticles", 10) + real("particleLifespan", 1) +
                                      real("blendFuncDestination", 1) +
                                      "<key>textureFileName</key><string>dot.png</string>\n"));
    ParticleSystem* system = addToScene(ParticleSystem::create("glow.plist"));
    EXPECT_EQ(system->particleCount(), 0u) << "emits before it runs";
    step(30);

    EXPECT_TRUE(logLines_.empty()) << logLines_.front();
    EXPECT_EQ(system->className(), std::string("ParticleSystem"));
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 5u);  // 10 per second for half a second
    const DrawList& list = drawn();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].quadCount, 5u);
    EXPECT_EQ(list.batches()[0].blend, BlendMode::Additive);
    ASSERT_NE(list.batches()[0].texture, nullptr);
    EXPECT_EQ(list.batches()[0].texture->file(), "dot.png");
    EXPECT_FALSE(list.batches()[0].texture->isPlaceholder());
}

// --- emission ------------------------------------------------------------------

TEST_F(ParticleTest, EmissionWaitsUntilTheSystemRuns) {
    startDirector();
    auto waiting = Node::create();  // not yet in the running scene
    ParticleSystem* system = addToScene(ParticleSystem::create(stillDot()), waiting.get());
    step(10);
    EXPECT_EQ(system->particleCount(), 0u);
    scene_->addChild(std::move(waiting));
    step(1);
    EXPECT_EQ(system->particleCount(), 1u);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    ParticleConfig config;
    config.maxParticles = 50;
    config.emissionRate = 60;
    config.particleLifespan = 2;
    config.particleLifespanVariance = 0.5f;
    config.angleVariance = 180;
    config.speed = 80;
    config.speedVariance = 40;
    config.sourcePositionVariance = {20, 20};
    config.startParticleSizeVariance = 4;
    config.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
    const auto run = [&](std::uint32_t seed) {
        startDirector(seed);
        addToScene(ParticleSystem::create(config));
        step(40);
        return drawn().vertices();
    };
    const std::vector<Vertex> first = run(7);
    const std::vector<Vertex> again = run(7);
    const std::vector<Vertex> other = run(8);

    ASSERT_EQ(first.size(), 40u * 4);
    ASSERT_EQ(again.size(), first.size());
    ASSERT_EQ(other.size(), first.size());
    std::size_t samePlaces = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position) << "vertex " << i;
        EXPECT_EQ(first[i].color.r, again[i].color.r) << "vertex " << i;
        if (first[i].position == other[i].position) ++samePlaces;
    }
    EXPECT_EQ(samePlaces, 0u);
}

TEST_F(ParticleTest, DurationEndsEmissionWhileLiveParticlesPlayOut) {
    const struct {
        const char* what;
        float duration;
        float rate;
        std::size_t emitted;
    } cases[] = {
        {"duration ends with a frame", 0.5f, 20, 10},
        {"duration ends inside a frame", 0.505f, 100, 50},  // due at 0.01 .. 0.50 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDirector();
        ParticleConfig config = stillDot();
        config.maxParticles = 100;
        config.duration = c.duration;
        config.emissionRate = c.rate;
        config.particleLifespan = 2;
        ParticleSystem* system = addToScene(ParticleSystem::create(config));

        step(static_cast<int>(std::ceil(c.duration * 60)));
        EXPECT_EQ(system->particleCount(), c.emitted);
        EXPECT_FALSE(system->isActive());
        step(90 - static_cast<int>(std::ceil(c.duration * 60)));  // 1.5 s: none old enough to die, none new
        EXPECT_EQ(system->particleCount(), c.emitted);
        step(66);  // 2.6 s: the last, born by 0.51 s, is gone
        EXPECT_EQ(system->particleCount(), 0u);
    }
}

TEST_F(ParticleTest, ParticleLivesExactlyItsLifespanWhateverTheFrameRate) {
    // Float steps do not add up exactly: sixty float 1/60 s steps taken
    // off a 1 s life leave a hair of it, which must not buy another frame.
    for (const int framesPerSecond : {60, 50, 30}) {
        SCOPED_TRACE(framesPerSecond);
        startDirector();
        ParticleConfig config = stillDot();
        config.duration = 0.001f;
        config.particleLifespan = 1;
        ParticleSystem* system = addToScene(ParticleSystem::create(config));
        const double frame = 1.0 / framesPerSecond;
        const int lifeInFrames = framesPerSecond;
        for (int i = 1; i <= lifeInFrames; ++i) {
            step(1, frame);
            ASSERT_EQ(system->particleCount(), 1u) << "frame " << i;
        }
        step(1, frame);
        EXPECT_EQ(system->particleCount(), 0u);
    }
}

TEST_F(ParticleTest, StopEndsEmissionAndResetStartsItOver) {
    startDirector();
    ParticleConfig config = stillDot();
    config.maxParticles = 100;
    config.duration = -1;
    config.emissionRate = 60;
    ParticleSystem* system = addToScene(ParticleSystem::create(config));
    step(10);
    system->stop();
    step(10);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->particleCount(), 10u);

    system->reset();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0u);
    step(3);
    EXPECT_EQ(system->particleCount(), 3u);
}

// --- motion ----------------------------------------------------------------------

TEST_F(ParticleTest, ParticlesMoveAsTheirModeSays) {
    // One particle, watched half a second (30 steps) after its birth; the
    // expected places are those of continuous motion, the steps being
    // allowed a point of error.
    const struct {
        const char* what;
        void (*set)(ParticleConfig*);
        Vec2 expected;  // from the emitter
    } cases[] = {
        {"speed along angle 0 goes right", [](ParticleConfig* c) { c->speed = 100; }, {50, 0}},
        {"angle 90 goes up (counter-clockwise)",
         [](ParticleConfig* c) {
             c->speed = 100;
             c->angle = 90;
         },
         {0, 50}},
        {"angle 180 goes left",
         [](ParticleConfig* c) {
             c->speed = 100;
             c->angle = 180;
         },
         {-50, 0}},
        {"gravity pulls down",
         [](ParticleConfig* c) {
             c->gravity = {0, -120};
         },
         {0, -15}},
        {"radial acceleration pushes outwards",
         [](ParticleConfig* c) {
             c->speed = 100;
             c->radialAcceleration = 200;
         },
         {75, 0}},
        {"tangential acceleration turns counter-clockwise",
         [](ParticleConfig* c) {
             c->speed = 100;
             c->tangentialAcceleration = 200;
         },
         {45.9f, 24.5f}},
        {"radius mode turns and shrinks from the opposite side",
         [](ParticleConfig* c) {
             c->emitterType = ParticleEmitterType::Radius;
             c->particleLifespan = 1;
             c->maxRadius = 100;
             c->minRadius = 0;
             c->rotatePerSecond = 90;
         },
         {-35.36f, -35.36f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDirector();
        ParticleConfig config = stillDot();
        c.set(&config);
        addToScene(ParticleSystem::create(config));
        step(31);
        const std::vector<Vec2> centres = centresDrawn();
        ASSERT_EQ(centres.size(), 1u);
        EXPECT_NEAR(centres[0].x - kEmitterAt.x, c.expected.x, 1.0);
        EXPECT_NEAR(centres[0].y - kEmitterAt.y, c.expected.y, 1.0);
    }
}

TEST_F(ParticleTest, LooksGoFromStartToFinishOverTheLife) {
    const struct {
        const char* what;
        float finishSize;
        float sideAtHalfLife;
    } cases[] = {
        {"finish size given", 30, 20},
        {"finish size -1 keeps the start size", -1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDirector();
        ParticleConfig config = stillDot();
        config.particleLifespan = 1;
        config.startParticleSize = 10;
        config.finishParticleSize = c.finishSize;
        config.startColor = {1, 0, 0, 1};
        config.finishColor = {0, 0, 1, 0};
        config.rotationStart = 0;
        config.rotationEnd = 90;
        ParticleSystem* system = addToScene(ParticleSystem::create(config));

        step(1);
        const Vertex birth = drawn().vertices().at(0);
        EXPECT_EQ(birth.color.r, 255);
        EXPECT_EQ(birth.color.b, 0);
        EXPECT_EQ(birth.color.a, 255);

        step(30);
        const std::vector<Vertex> half(drawn().vertices());
        ASSERT_EQ(half.size(), 4u);
        EXPECT_NEAR(half[0].color.r, 128, 1);
        EXPECT_NEAR(half[0].color.b, 128, 1);
        EXPECT_NEAR(half[0].color.a, 128, 1);
        // Bottom edge of the square, turned 45 degrees clockwise.
        const Vec2 edge = half[1].position - half[0].position;
        EXPECT_NEAR(std::hypot(edge.x, edge.y), c.sideAtHalfLife, 0.1);
        EXPECT_NEAR(std::atan2(edge.y, edge.x) * 180 / M_PI, -45, 0.5);
        EXPECT_EQ(half[0].u, 0);
        EXPECT_EQ(half[0].v, 1);
        EXPECT_EQ(half[2].u, 1);
        EXPECT_EQ(half[2].v, 0);

        system->setOpacity(128);
        EXPECT_NEAR(drawn().vertices()[0].color.a, 64, 1) << "node opacity scales the alpha";
    }
}

TEST_F(ParticleTest, PositionTypeDecidesWhatCarriesLiveParticles) {
    const struct {
        ParticlePositionType type;
        bool followsEmitter;
        bool followsParent;
    } cases[] = {
        {ParticlePositionType::Free, false, false},
        {ParticlePositionType::Relative, false, true},
        {ParticlePositionType::Grouped, true, true},
    };
    const Vec2 emitterMove{30, 0};
    const Vec2 parentMove{0, 40};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        startDirector();
        Node* parent = scene_->addChild(Node::create());
        parent->setPosition({-100, -100});
        ParticleConfig config = stillDot();
        config.positionType = c.type;
        ParticleSystem* system = addToScene(ParticleSystem::create(config), parent);
        step(2);
        ASSERT_EQ(centresDrawn().size(), 1u);
        const Vec2 born = centresDrawn()[0];
        EXPECT_NEAR(born.x, kEmitterAt.x - 100, 1e-3);
        EXPECT_NEAR(born.y, kEmitterAt.y - 100, 1e-3);

        system->setPosition(system->position() + emitterMove);
        step(1);
        Vec2 expected = born + (c.followsEmitter ? emitterMove : Vec2());
        EXPECT_NEAR(centresDrawn()[0].x, expected.x, 1e-3) << "after the emitter moved";
        EXPECT_NEAR(centresDrawn()[0].y, expected.y, 1e-3) << "after the emitter moved";

        parent->setPosition(parent->position() + parentMove);
        step(1);
        expected = expected + (c.followsParent ? parentMove : Vec2());
        EXPECT_NEAR(centresDrawn()[0].x, expected.x, 1e-3) << "after the parent moved";
        EXPECT_NEAR(centresDrawn()[0].y, expected.y, 1e-3) << "after the parent moved";
    }
}

}  // namespace
}  // namespace engine
