// The desktop sound path: the decoder on .mp3 and .m4a files made here with
// the ffmpeg command line, and the SDL2_mixer driver on SDL's dummy audio
// device, watched through the mixer's own channel and music state. The
// driver's results come back to this thread through a queue the tests run.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_audio_driver.h"
#include "engine/backend/sdl/sound_decoder.h"
#include "engine/log.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/manifest_writer.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// A second of 440 Hz; the .mp3 is mono at 22050 Hz and the .m4a stereo at
// 48000 Hz, so both must be resampled and the mono one spread to stereo.
// (AAC pads its last packet, so a shorter tone would come out measurably
// longer.)
constexpr int kToneSeconds = 1;
// A sine changes sign twice a period, so a second of this tone should show 2 x 440 = 880 zero
// crossings.
constexpr int kToneHertz = 440;

// Gives, for 22050, "sine=frequency=440:sample_rate=22050:duration=1". It holds no spaces or shell
// characters, which lets encode() put it into its command unquoted.
std::string toneSource(int rate) {
    return "sine=frequency=" + std::to_string(kToneHertz) + ":sample_rate=" + std::to_string(rate) +
           ":duration=" + std::to_string(kToneSeconds);
}

// Sound files for the tests, in a temporary folder that lives as long as
// the test process.
class SoundFiles {
public:
    // Failure is not thrown: without a folder, or when an encoding fails, made_ stays false and
    // the tests that need the sounds assert on it.
    SoundFiles() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/pedimora_sdl_audio_XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        // made_ is true only if all three encodings succeed; the first failure skips the rest. The
        // blip lasts a tenth of a second so that a test can wait for its end.
        made_ = encode("tone.mp3", toneSource(22050), "-c:a libmp3lame") &&
                encode("tone.m4a", toneSource(48000), "-ac 2 -c:a aac") &&
                encode("blip.mp3", "sine=frequency=880:duration=0.1", "-c:a libmp3lame");
        // Two files that exist but hold no sound. The third bad name the tests use, absent.mp3, is
        // never written.
        write("not_audio.mp3", "This is a note, not a sound.\n");
        write("empty.m4a", "");
    }
    ~SoundFiles() {
        // dir_ is empty when mkdtemp failed, and then there is nothing to remove.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    bool made() const { return made_; }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }

private:
    // Needs dir_ set, since path() builds on it. True only when the shell reports exit status 0,
    // so a missing ffmpeg counts as a failure too. The -nostdin keeps ffmpeg from reading the
    // test's terminal.
    bool encode(const std::string& file, const std::string& source, const std::string& codec) {
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i " + source + " " + codec + " " + path(file);
        return std::system(command.c_str()) == 0;
    }
    void write(const std::string& file, const std::string& text) { std::ofstream(path(file)) << text; }

    std::string dir_;
    bool made_ = false;
};

const SoundFiles& soundFiles() {
    // Built at the first call, so ffmpeg runs once for all the tests of the process, and removed
    // when the process exits.
    static const SoundFiles files;
    return files;
}

// Counts sign changes in one channel, with zero taken as positive: -3, 0, 5 is one crossing and 3,
// 0, 5 is none. A sound of no frames or one gives 0.
int zeroCrossings(const Pcm& sound, int channel) {
    int crossings = 0;
    for (std::size_t frame = 1; frame < sound.frames(); ++frame) {
        // Samples are interleaved, left and right by turns: in stereo, frame 10 of channel 1 is
        // sample 10 * 2 + 1 = 21.
        const int before = sound.samples[(frame - 1) * kMixerChannels + channel];
        const int now = sound.samples[frame * kMixerChannels + channel];
        if ((before < 0) != (now < 0)) ++crossings;
    }
    return crossings;
}

class SoundDecoderTest : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal failure in SetUp keeps the test's body from running, so missing ffmpeg is reported
    // as such and not as a decoder fault.
    void SetUp() override { ASSERT_TRUE(soundFiles().made()) << "ffmpeg could not make the test sounds"; }
};

using DecodesTone = SoundDecoderTest;

TEST_P(DecodesTone, AtTheMixerRateInStereo) {
    Pcm sound;
    std::string error;
    ASSERT_TRUE(decodeSound(soundFiles().path(GetParam()), &sound, &error)) << error;

    const double expectedFrames = static_cast<double>(kToneSeconds) * kMixerRate;
    // Three percent leaves room for the silence encoders add at the ends of a file.
    EXPECT_NEAR(static_cast<double>(sound.frames()), expectedFrames, expectedFrames * 0.03);
    // Left and right each carry the tone at its pitch: a rate or layout
    // mix-up would change the number of crossings or scramble them.
    const double expectedCrossings = 2.0 * kToneHertz * kToneSeconds;
    for (int channel = 0; channel < kMixerChannels; ++channel) {
        SCOPED_TRACE(channel);
        // Five percent of 880 is 44 crossings either way. A mono sound taken for stereo would
        // double the pitch and fall far outside that.
        EXPECT_NEAR(zeroCrossings(sound, channel), expectedCrossings, expectedCrossings * 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Mp3AndAac, DecodesTone, ::testing::Values("tone.mp3", "tone.m4a"));

using RejectsFile = SoundDecoderTest;

TEST_P(RejectsFile, WithAReasonAndNoSound) {
    Pcm sound;
    // Filled beforehand, so that finding it empty below shows that a failed decode clears what the
    // caller passed in.
    sound.samples.assign(8, 1);
    std::string error;
    EXPECT_FALSE(decodeSound(soundFiles().path(GetParam()), &sound, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(sound.samples.empty());
}

INSTANTIATE_TEST_SUITE_P(MissingTextAndEmpty, RejectsFile,
                         ::testing::Values("absent.mp3", "not_audio.mp3", "empty.m4a"));

// The main thread's side of the driver's thread: what it posts waits here
// until a test runs it.
class MainThread {
public:
    // The returned function holds this object's address and may be called from the driver's
    // thread, so the MainThread must outlive the driver it is given to.
    BackgroundWork::Post post() {
        return [this](BackgroundWork::Result result) {
            std::lock_guard<std::mutex> lock(mutex_);
            posted_.push_back(std::move(result));
            arrived_.notify_one();
        };
    }
    // Runs what comes back until the driver waits for nothing more.
    void runUntilLoaded(const SdlAudioDriver& driver) {
        // Asked again after each result, because it is the results run here that bring the loading
        // to its end.
        while (driver.isLoading()) {
            BackgroundWork::Result result;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The condition also covers a result posted before the wait began, whose
                // notification nobody heard. On a timeout the assertion leaves only this function;
                // the calling test goes on with a failure recorded.
                ASSERT_TRUE(arrived_.wait_for(lock, std::chrono::seconds(10), [this] {
                    return !posted_.empty();
                })) << "the driver's thread sent nothing back";
                result = std::move(posted_.front());
                posted_.pop_front();
            }
            // Run with the mutex released: the driver's thread can post meanwhile, and a result
            // that posts another does not deadlock.
            result();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<BackgroundWork::Result> posted_;
};

class SdlAudioDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(soundFiles().made()) << "ffmpeg could not make the test sounds";
        // Set before the driver opens, as SDL picks its audio device from this variable when its
        // audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // In place before open, so that a line about the device failing to open is caught too.
        setLogSink([this](const std::string& line) { logLines_.push_back(line); });
        // Stands in for the search for FFmpeg: it counts the requests and hands over the decoder
        // linked into the test.
        driver_ = SdlAudioDriver::open(soundFiles().dir(), mainThread_.post(), [this](std::string*) {
            ++decodersSought_;
            return &decodeSound;
        });
        ASSERT_TRUE(driver_);
        // Waits for the device here, so each test starts with an open one. A line logged by now
        // means that it did not open, and the test is skipped with that line as the reason.
        mainThread_.runUntilLoaded(*driver_);
        if (!logLines_.empty()) GTEST_SKIP() << logLines_.front();
    }
    void TearDown() override {
        // The driver goes first, while the sink it may log to still stands; then the sink, which
        // holds this fixture's address, is taken away.
        driver_.reset();
        setLogSink({});
    }

    void runUntilLoaded() { mainThread_.runUntilLoaded(*driver_); }

    // The channels that are sounding now.
    static std::vector<int> effectChannels() {
        std::vector<int> playing;
        // Mix_AllocateChannels(-1) only returns the number of channels and changes nothing. Music
        // has no channel in SDL2_mixer, so it does not appear here.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
            if (Mix_Playing(channel)) playing.push_back(channel);
        return playing;
    }

    // Lets the audio thread play the channel out.
    static void waitForEnd(int channel) {
        // Looks every 5 ms for at most 1000 times, about five seconds. A looping sound would use
        // up that time and fail.
        for (int waited = 0; Mix_Playing(channel) && waited < 5000; waited += 5) SDL_Delay(5);
        ASSERT_FALSE(Mix_Playing(channel)) << "the sound did not end";
        // Halting takes the mixer's lock, so this returns only after the
        // audio thread has finished reporting the end.
        Mix_HaltChannel(channel);
    }

    // Declared before driver_ and so destroyed after it: the driver's thread posts into this
    // object.
    MainThread mainThread_;
    std::vector<std::string> logLines_;
    int decodersSought_ = 0;
    std::unique_ptr<SdlAudioDriver> driver_;
};

TEST_F(SdlAudioDriverTest, MusicStreamsPausesResumesAndFollowsItsVolume) {
    for (const char* file : {"tone.mp3", "tone.m4a"}) {
        SCOPED_TRACE(file);
        driver_->playMusic(file, true, 0.5f);
        runUntilLoaded();
        EXPECT_TRUE(Mix_PlayingMusic());
        // A volume of -1 only reads the current one. MIX_MAX_VOLUME is 128, so 0.5 gives 64, and
        // 0.25 below gives 32.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

        driver_->pauseMusic();
        EXPECT_TRUE(Mix_PausedMusic());
        driver_->setMusicVolume(0.25f);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
        driver_->resumeMusic();
        EXPECT_FALSE(Mix_PausedMusic());
        EXPECT_TRUE(Mix_PlayingMusic());
        // Left paused on purpose: the next playMusic must start sounding even though the music
        // before it was paused.
        driver_->pauseMusic();
    }
    driver_->playMusic("tone.mp3", true, 1.0f);
    runUntilLoaded();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(Mix_PausedMusic()) << "new music starts playing";
    EXPECT_TRUE(effectChannels().empty()) << "the music takes no effect's channel";
    EXPECT_TRUE(logLines_.empty());
}

// FFmpeg's hundred libraries are loaded only for a file SDL2_mixer cannot
// read, and once.
TEST_F(SdlAudioDriverTest, TheDecoderIsSoughtOnlyForAFileTheMixerCannotRead) {
    driver_->playMusic("tone.mp3", true, 1.0f);
    driver_->playEffect(1, "blip.mp3", false, 1.0f, 0.0f, 1.0f);
    runUntilLoaded();
    EXPECT_EQ(decodersSought_, 0);
    driver_->stopEffect(1);

    // An effect and music both need the decoder for the same file, yet it is to be sought a single
    // time.
    driver_->playEffect(2, "tone.m4a", true, 1.0f, 0.0f, 1.0f);
    driver_->playMusic("tone.m4a", true, 1.0f);
    runUntilLoaded();
    EXPECT_EQ(decodersSought_, 1);
    EXPECT_EQ(effectChannels().size(), 1u) << "the .m4a effect plays";
    EXPECT_TRUE(Mix_PlayingMusic()) << "the .m4a music plays";
    EXPECT_TRUE(logLines_.empty());
}

// What the game asks while the device opens or a file loads is played as
// it was asked, once both are ready.
TEST(SdlAudioDriverOpening, CallsMadeBeforeTheDeviceIsOpenTakeEffectOnceItIs) {
    ASSERT_TRUE(soundFiles().made()) << "ffmpeg could not make the test sounds";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MainThread mainThread;
    // An empty finder will do, since only an .mp3 is played. No result can run before
    // runUntilLoaded, so all the calls below reach a driver that has not yet heard that its device
    // is open.
    auto driver = SdlAudioDriver::open(soundFiles().dir(), mainThread.post(), SdlAudioDriver::FindDecoder());
    ASSERT_TRUE(driver);
    driver->playMusic("tone.mp3", true, 0.2f);
    driver->pauseMusic();
    driver->playEffect(1, "tone.mp3", true, 1.0f, 0.0f, 1.0f);  // stopped before it could start
    driver->stopEffect(1);
    driver->setEffectsVolume(0.5f);
    driver->playEffect(2, "tone.mp3", true, 1.0f, 0.0f, 1.0f);
    mainThread.runUntilLoaded(*driver);

    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(Mix_PausedMusic());
    // 0.2 * 128 = 25.6 becomes 26: the volume is rounded, not cut off to 25.
    EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(0.2 * MIX_MAX_VOLUME)));
    int sounding = 0;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (!Mix_Playing(channel)) continue;
        ++sounding;
        EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    }
    EXPECT_EQ(sounding, 1) << "only the effect that was not stopped";
}

TEST_F(SdlAudioDriverTest, EffectsSoundAtGainTimesTheEffectsVolume) {
    driver_->setEffectsVolume(0.5f);
    driver_->playEffect(1, "tone.mp3", true, 1.0f, 0.0f, 1.0f);
    // The last argument is the gain: 0.5 * 0.5 * 128 = 32. The 1.5 and -1 before it must leave the
    // channel's volume alone.
    driver_->playEffect(2, "tone.m4a", true, 1.5f, -1.0f, 0.5f);
    runUntilLoaded();
    const std::vector<int> channels = effectChannels();
    ASSERT_EQ(channels.size(), 2u);
    // Channels are listed in rising order, so this takes effect 1 to be on the lower one.
    EXPECT_EQ(Mix_Volume(channels[0], -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(channels[1], -1), MIX_MAX_VOLUME / 4);

    // Reaches effects already sounding, and each keeps its own gain: 64 becomes 128 and 32 becomes
    // 64.
    driver_->setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(channels[0], -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(channels[1], -1), MIX_MAX_VOLUME / 2);

    driver_->stopEffect(1);
    EXPECT_THAT(effectChannels(), ::testing::ElementsAre(channels[1]));
}

TEST_F(SdlAudioDriverTest, MoreEffectsThanChannelsAllPlayBesideTheMusic) {
    driver_->playMusic("tone.m4a", true, 1.0f);
    // Read before any effect plays, as the driver has to add channels to fit them all; with 8 at
    // the start, 24 effects are asked for.
    const int effects = 3 * Mix_AllocateChannels(-1);
    for (SoundId id = 1; id <= static_cast<SoundId>(effects); ++id)
        driver_->playEffect(id, "tone.mp3", true, 1.0f, 0.0f, 1.0f);
    runUntilLoaded();
    EXPECT_EQ(effectChannels().size(), static_cast<std::size_t>(effects));
    EXPECT_TRUE(Mix_PlayingMusic());

    for (SoundId id = 1; id <= static_cast<SoundId>(effects); ++id) driver_->stopEffect(id);
    EXPECT_TRUE(effectChannels().empty());
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SdlAudioDriverTest, StoppingAnEndedEffectSparesTheOneNowOnItsChannel) {
    driver_->playEffect(1, "blip.mp3", false, 1.0f, 0.0f, 1.0f);
    runUntilLoaded();
    const std::vector<int> first = effectChannels();
    ASSERT_EQ(first.size(), 1u);
    // The end must be fully reported before the next effect is asked for, or that one could be
    // given another channel.
    waitForEnd(first[0]);

    driver_->playEffect(2, "tone.mp3", true, 1.0f, 0.5f, 1.0f);
    runUntilLoaded();
    ASSERT_THAT(effectChannels(), ::testing::ElementsAre(first[0])) << "the ended effect's channel is reused";
    // Effect 1 once had this channel. Its id must no longer lead there, or this would silence
    // effect 2.
    driver_->stopEffect(1);
    driver_->stopEffect(99);  // never played
    EXPECT_TRUE(Mix_Playing(first[0]));

    driver_->stopEffect(2);
    EXPECT_FALSE(Mix_Playing(first[0]));
}

TEST_F(SdlAudioDriverTest, AFileThatCannotPlayIsLoggedOnceAndIsSilent) {
    for (const std::string file : {"absent.mp3", "not_audio.mp3"}) {
        SCOPED_TRACE(file);
        // Each file must give exactly one line, so the previous file's line is dropped.
        logLines_.clear();
        driver_->playEffect(1, file, true, 1.0f, 0.0f, 1.0f);
        driver_->playEffect(2, file, false, 1.0f, 0.0f, 1.0f);
        runUntilLoaded();
        driver_->playMusic(file, true, 1.0f);
        runUntilLoaded();
        // Asked again after the file has already failed, as effect and as music: still silent, and
        // no second line.
        driver_->playEffect(3, file, false, 1.0f, 0.0f, 1.0f);
        driver_->stopEffect(1);
        EXPECT_THAT(logLines_, ::testing::ElementsAre(HasSubstr("missing sound " + file + " (")));
        EXPECT_TRUE(effectChannels().empty());
        EXPECT_FALSE(Mix_PlayingMusic());
    }
}

// A decoder plays a damaged mp3 as best it can; a sound the asset manifest
// lists plays only as the file the build made.
TEST(SdlAudioDriverManifest, ADamagedSoundIsSilentAndLoggedOnceLikeAMissingOne) {
    ASSERT_TRUE(soundFiles().made()) << "ffmpeg could not make the test sounds";
    TemporaryFolder folder;
    const std::string tone = fileContents(soundFiles().path("tone.mp3"));
    for (const char* file : {"tone.mp3", "flipped.mp3"})
        std::ofstream(folder.file(file), std::ios::binary) << tone;
    // Both entries are written while the copies are still whole, so the bit flipped afterwards
    // makes the second file differ from its entry.
    writeManifest(folder.path().string(), {manifestLine(folder.path().string(), "tone.mp3"),
                                           manifestLine(folder.path().string(), "flipped.mp3")});
    flipABit(folder.file("flipped.mp3"));
    Pcm decoded;
    std::string error;
    // Shows that the decoder alone would play the damaged file, so the silence below comes from
    // the check against the manifest.
    ASSERT_TRUE(decodeSound(folder.file("flipped.mp3"), &decoded, &error))
        << "the damage must be one that plays";

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    MainThread mainThread;
    auto driver = SdlAudioDriver::open(folder.path().string(), mainThread.post(),
                                       [](std::string*) { return &decodeSound; });
    ASSERT_TRUE(driver);
    driver->playEffect(1, "tone.mp3", true, 1.0f, 0.0f, 1.0f);
    driver->playEffect(2, "flipped.mp3", true, 1.0f, 0.0f, 1.0f);
    driver->playMusic("flipped.mp3", true, 1.0f);
    mainThread.runUntilLoaded(*driver);
    // Only a missing device skips the test; any other line is kept for the comparison at the end.
    // The sink refers to the local lines, so it is removed before leaving.
    if (!lines.empty() && lines.front().find("no audio device") != std::string::npos) {
        setLogSink({});
        GTEST_SKIP() << lines.front();
    }
    int effectsPlaying = 0;
    // For a single channel Mix_Playing gives 1 or 0, so the sum is the number of channels
    // sounding.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        effectsPlaying += Mix_Playing(channel);
    EXPECT_EQ(effectsPlaying, 1);
    EXPECT_FALSE(Mix_PlayingMusic());
    // Closed before the sink is removed, so that a line logged while closing would be counted as
    // well.
    driver.reset();
    setLogSink({});
    EXPECT_THAT(lines, ::testing::ElementsAre(HasSubstr("missing sound flipped.mp3 (damaged: CRC-32")));
}

TEST(SdlAudioDriverOpening, WithoutADeviceItSaysSoOnceAndPlaysNothing) {
    // The final 1 overwrites the "dummy" an earlier test may have left in the environment. SDL has
    // no driver of this name, so the device cannot open.
    setenv("SDL_AUDIODRIVER", "no_such_device", 1);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    MainThread mainThread;
    auto driver = SdlAudioDriver::open(soundFiles().dir(), mainThread.post(), [](std::string* error) {
        *error = "not wanted here";
        return nullptr;
    });
    // A missing device still gives a driver object, so callers need no null check for it; its
    // calls simply make no sound.
    ASSERT_TRUE(driver);
    driver->playMusic("tone.mp3", true, 1.0f);
    driver->playEffect(1, "tone.mp3", true, 1.0f, 0.0f, 1.0f);
    mainThread.runUntilLoaded(*driver);
    // Asked after the failure is known: it must not start a load, nor log a second line.
    driver->playEffect(2, "tone.mp3", true, 1.0f, 0.0f, 1.0f);
    driver->pauseMusic();
    EXPECT_FALSE(driver->isLoading()) << "nothing is loaded for a missing device";
    driver.reset();
    setLogSink({});
    EXPECT_THAT(lines, ::testing::ElementsAre(HasSubstr("no audio device (")));
}

}  // namespace
}  // namespace engine
