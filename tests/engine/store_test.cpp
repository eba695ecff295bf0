// The key-value store on disk: surviving restarts, damage and failed writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/key_value_store.h"
#include "engine_fixture.h"

namespace {

// One fsync the store made: what it synced, and which file the watched
// store path named at that moment.
struct Sync {
    bool folder;
    ino_t synced;
    ino_t storeFileThen;  // 0 while there is none
};
std::vector<Sync> syncs;
std::string watchedStore;
// While set, syncing a file (not a folder) fails as on a full or failing
// disk, even for root.
bool fileSyncsFail = false;
// Called, once, in the middle of the next file sync: another game's flush
// landing while this one's file is being written.
std::function<void()> duringNextFileSync;

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

// The store is linked into this binary, so this fsync stands in for the C
// library's there: it notes each call and passes it on to the kernel.
extern "C" int fsync(int descriptor) {
    struct stat status {};
    const bool known = fstat(descriptor, &status) == 0;
    if (known && !watchedStore.empty())
        syncs.push_back({S_ISDIR(status.st_mode), status.st_ino, inodeOf(watchedStore)});
    if (known && !S_ISDIR(status.st_mode)) {
        if (fileSyncsFail) {
            errno = EIO;
            return -1;
        }
        if (duringNextFileSync) std::exchange(duringNextFileSync, {})();
    }
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The store under test lives in the fixture's temporary folder; "restart"
// makes a new store on the same file, as the next launch of the game does.
class StoreTest : public EngineTest {
protected:
    StoreTest() : path(assets().file("store.txt")) {}

    engine::KeyValueStore& restart() {
        store = std::make_unique<engine::KeyValueStore>(path);
        return *store;
    }

    std::string path;
    std::unique_ptr<engine::KeyValueStore> store;
};

TEST_F(StoreTest, FlushedValuesSurviveARestart) {
    restart().setInteger("level", 3);
    store->setInteger("stars", -12);
    store->setInteger("level", 4);
    ASSERT_TRUE(store->flush());
    restart();
    EXPECT_EQ(store->getInteger("level"), 4);
    EXPECT_EQ(store->getInteger("stars"), -12);
    EXPECT_EQ(store->getInteger("never-set", 7), 7);
    EXPECT_EQ(contentsOf(path), "pedimora-store 1\nlevel 4\nstars -12\n");
}

TEST_F(StoreTest, UnflushedValuesAreLostOnRestart) {
    restart().setInteger("level", 3);
    restart();
    EXPECT_EQ(store->getInteger("level", -1), -1);
}

TEST_F(StoreTest, SettingAndFlushingAreTraced) {
    restart().setInteger("level", 3);
    store->flush();
    EXPECT_EQ(tracedEvents(), (std::vector<std::string>{"store level 3", "store-flush"}));
}

TEST_F(StoreTest, AKeyWithWhiteSpaceIsRefusedAndLogged) {
    restart().setInteger("two words", 1);
    store->setInteger("", 1);
    store->flush();
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(contentsOf(path), "pedimora-store 1\n");
}

// The file splits its lines at any white space, the vertical tab and form
// feed too: a key holding one would be written, then damage the whole store
// on the next launch.
TEST_F(StoreTest, AKeyWithAnyWhiteSpaceIsRefusedSoTheFileStaysReadable) {
    const std::vector<std::string> keys = {"tab\tbed", "new\nline", "carriage\rreturn", "vertical\vtab",
                                           "form\ffeed"};
    restart().setInteger("level", 3);
    for (const std::string& key : keys) store->setInteger(key, 1);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(logLines().size(), keys.size());

    restart();
    EXPECT_EQ(store->getInteger("level"), 3);
    EXPECT_EQ(logLines().size(), keys.size()) << "the file is not damaged";
}

// The files in the store's folder, by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Line ends of another system and blank lines are no damage: every value
// is read, nothing is logged, and nothing is kept beside the store.
TEST_F(StoreTest, CrlfAndBlankLinesAreReadWhole) {
    for (const char* contents :
         {"pedimora-store 1\nLevelNo 7\nVisits 3\n\n", "pedimora-store 1\r\nLevelNo 7\r\nVisits 3\r\n",
          "pedimora-store 1\n\nLevelNo 7\n   \n\t\nVisits 3",
          "pedimora-store 1\r\n\r\nLevelNo 7\r\nVisits 3\r\n\r\n"}) {
        write(path, contents);
        restart();
        EXPECT_EQ(store->getInteger("LevelNo"), 7) << contents;
        EXPECT_EQ(store->getInteger("Visits"), 3) << contents;
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(contentsOf(path), "pedimora-store 1\nLevelNo 7\nVisits 3\n");
    }
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(filesIn(assets().path()), (std::vector<std::string>{"store.txt"}));
}

struct DamageCase {
    const char* name;
    const char* contents;
    std::map<std::string, int> read;  // what the damaged file still gives
    std::size_t logged;               // lines logged on reading it
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Each line that cannot be read is logged once, naming the store, and its
// key is left out; the rest is read. The next flush keeps the file as it
// was beside the store, then replaces it with what was read and set.
TEST_P(DamagedFile, KeepsWhatItCanReadAndTheFileBesideTheStore) {
    write(path, GetParam().contents);
    restart();
    ASSERT_EQ(logLines().size(), GetParam().logged);
    for (const std::string& line : logLines()) EXPECT_THAT(line, HasSubstr(path));

    store->setInteger("level", 5);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(store->flush());
    std::map<std::string, int> expected = GetParam().read;
    expected["level"] = 5;
    EXPECT_EQ(contentsOf(path), engine::storeText(expected));
    EXPECT_EQ(contentsOf(path + ".unreadable"), GetParam().contents) << "kept byte for byte";
    EXPECT_EQ(filesIn(assets().path()), (std::vector<std::string>{"store.txt", "store.txt.unreadable"}))
        << "kept once";
    ASSERT_EQ(logLines().size(), GetParam().logged + 1);
    EXPECT_THAT(logLines().back(), HasSubstr("kept as " + path + ".unreadable"));

    restart();
    EXPECT_EQ(store->getInteger("level"), 5);
    EXPECT_EQ(logLines().size(), GetParam().logged + 1) << "the replaced file reads cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFile,
    ::testing::Values(
        DamageCase{"empty", "", {}, 1}, DamageCase{"otherFormat", "{\"level\": 3}\n", {}, 1},
        DamageCase{"cutOffValue", "pedimora-store 1\nstars 3\nlevel\n", {{"stars", 3}}, 1},
        DamageCase{"notANumber", "pedimora-store 1\nlevel three\nstars 2\n", {{"stars", 2}}, 1},
        DamageCase{"extraField", "pedimora-store 1\nlevel 3 4\n", {}, 1},
        DamageCase{"aboveTheIntRange",
                   "pedimora-store 1\r\nLevelNo 7\r\nVisits 99999999999\r\n\r\n",
                   {{"LevelNo", 7}},
                   1},
        DamageCase{"twoBadLines", "pedimora-store 1\nLevelNo x\nVisits 3\nStars 1 2\n", {{"Visits", 3}}, 2},
        DamageCase{"oneKeyReadAndNot", "pedimora-store 1\nVisits 3\nVisits 3x\nStars 2\n", {{"Stars", 2}}, 1},
        DamageCase{"binary", "\x89PNG\r\n\x1a\n", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A file kept before is never overwritten by the next one.
TEST_F(StoreTest, AFileKeptBeforeKeepsItsName) {
    write(path + ".unreadable", "kept the first time");
    write(path + ".unreadable-2", "kept the second time");
    write(path, "pedimora-store 1\nlevel three\n");
    restart().setInteger("level", 5);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(contentsOf(path + ".unreadable"), "kept the first time");
    EXPECT_EQ(contentsOf(path + ".unreadable-2"), "kept the second time");
    EXPECT_EQ(contentsOf(path + ".unreadable-3"), "pedimora-store 1\nlevel three\n");
}

// Without a way to keep the file it was not read whole, the store does not
// replace it.
TEST_F(StoreTest, AFileNotReadWholeThatCannotBeKeptIsNotReplaced) {
    write(path, "pedimora-store 1\nlevel three\nstars 2\n");
    restart().setInteger("level", 5);
    fileSyncsFail = true;
    EXPECT_FALSE(store->flush());
    fileSyncsFail = false;
    EXPECT_EQ(contentsOf(path), "pedimora-store 1\nlevel three\nstars 2\n");
    EXPECT_THAT(logLines().back(), HasSubstr("so it is not replaced"));
    EXPECT_EQ(tracedEvents().back(), "store-unkept");
}

// A file that is there but is no store to read: a folder (which stops
// even root), a named pipe (which would block the game), a link to an
// endless device or a huge sparse file (which would fill its memory, and a
// copy beside the store the disk). Each is said once, naming the file and
// what it is, and is not read, copied or replaced; no flush claims to keep
// anything, and the values last while the game runs.
struct NotAStoreCase {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
};

class NotAStoreFile : public StoreTest, public ::testing::WithParamInterface<NotAStoreCase> {};

TEST_P(NotAStoreFile, IsNeitherReadNorKeptNorReplaced) {
    GetParam().make(path);
    const std::filesystem::file_status before = std::filesystem::symlink_status(path);
    const auto sizeBefore =
        before.type() == std::filesystem::file_type::regular ? std::filesystem::file_size(path) : 0;

    restart().setInteger("level", 5);
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->getInteger("level"), 5);

    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before.type());
    if (before.type() == std::filesystem::file_type::regular) {
        EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
    }
    EXPECT_EQ(filesIn(assets().path()), std::vector<std::string>{"store.txt"}) << "nothing copied beside it";
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr(path + " cannot be read (" + GetParam().why));
    EXPECT_THAT(logLines()[0], HasSubstr("nothing will be kept"));
    EXPECT_THAT(tracedEvents(),
                ElementsAre(StartsWith("log store"), "store level 5", "store-unkept", "store-unkept"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAStoreFile,
    ::testing::Values(
        NotAStoreCase{"folder", [](const std::string& at) { std::filesystem::create_directory(at); },
                      "it is a folder"},
        NotAStoreCase{"namedPipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
                      "it is a named pipe"},
        NotAStoreCase{"linkToDevZero",
                      [](const std::string& at) { std::filesystem::create_symlink("/dev/zero", at); },
                      "it is a device"},
        NotAStoreCase{"sparse512MB",
                      [](const std::string& at) {
                          write(at, "pedimora-store 1\nlevel 3\n");
                          std::filesystem::resize_file(at, 512u << 20);
                      },
                      "it holds 536870912 bytes, more than the 1048576"},
        NotAStoreCase{"oneByteTooMany",
                      [](const std::string& at) {
                          write(at, "pedimora-store 1\nlevel 3\n" + std::string((1u << 20) - 24, '\n'));
                      },
                      "it holds 1048577 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bound leaves room for any real store: a file of exactly 1 MB is one.
TEST_F(StoreTest, AStoreFileOfOneMegabyteIsRead) {
    const std::string text = "pedimora-store 1\nlevel 3\n";
    write(path, text + std::string((1u << 20) - text.size(), '\n'));
    EXPECT_EQ(restart().getInteger("level"), 3);
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(store->flush());
}

// A platform that wanted a file and got none (its folder cannot be made)
// says once that nothing is kept, and where it tried; its flushes say what
// happened: nothing.
TEST_F(StoreTest, AStoreWithoutTheFileItWantedSaysNothingIsKept) {
    engine::KeyValueStore unkept = engine::KeyValueStore::unkept("no folder at /home/x/Pedimora");
    unkept.setInteger("level", 5);
    EXPECT_FALSE(unkept.flush());
    EXPECT_FALSE(unkept.flush());
    EXPECT_EQ(unkept.getInteger("level"), 5) << "the values last while the game runs";
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("no folder at /home/x/Pedimora"));
    EXPECT_THAT(logLines()[0], HasSubstr("nothing will be kept"));
    EXPECT_THAT(tracedEvents(),
                ElementsAre(StartsWith("log store"), "store level 5", "store-unkept", "store-unkept"));
}

// Two games started together flush at the same moment: the other game's
// whole flush lands while this one's file is being written. Both must
// succeed, and the file must be one of theirs, whole.
TEST_F(StoreTest, TwoGamesFlushingAtOnceLeaveTheWholeFileOfOne) {
    engine::KeyValueStore other(path);
    other.setInteger("game", 2);
    other.setInteger("other", 1);
    restart().setInteger("game", 1);
    bool otherFlushed = false;
    duringNextFileSync = [&] { otherFlushed = other.flush(); };
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(otherFlushed);
    EXPECT_EQ(contentsOf(path), "pedimora-store 1\ngame 1\n");
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(filesIn(assets().path()), (std::vector<std::string>{"store.txt"}));
}

TEST_F(StoreTest, TwoThreadsFlushingOverAndOverLeaveTheWholeFileOfOne) {
    engine::setTraceSink({});  // one thread at a time may trace
    // Both games open the store before either writes, as two games started
    // together do; one opened after the other's first write would read it.
    engine::KeyValueStore ofGameOne(path), ofGameTwo(path);
    const auto flushMany = [](engine::KeyValueStore* mine, const std::string& game, int* failures) {
        for (int i = 0; i < 200; ++i) {
            mine->setInteger(game, i);
            if (!mine->flush()) ++*failures;
        }
    };
    int failuresOfOne = 0, failuresOfTwo = 0;
    std::thread one(flushMany, &ofGameOne, "one", &failuresOfOne),
        two(flushMany, &ofGameTwo, "two", &failuresOfTwo);
    one.join();
    two.join();
    EXPECT_EQ(failuresOfOne + failuresOfTwo, 0);
    const engine::StoreReading reading = engine::readStoreText(contentsOf(path));
    EXPECT_TRUE(reading.unreadable.empty());
    const std::map<std::string, int> ofOne = {{"one", 199}}, ofTwo = {{"two", 199}};
    EXPECT_TRUE(reading.values == ofOne || reading.values == ofTwo) << contentsOf(path);
    EXPECT_EQ(filesIn(assets().path()), (std::vector<std::string>{"store.txt"}));
}

TEST_F(StoreTest, AFlushLeavesNoTemporaryFileBehind) {
    restart().setInteger("level", 3);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(filesIn(assets().path()), (std::vector<std::string>{"store.txt"}));
}

// The new file reaches the disk before it replaces the old one, and the
// folder, which holds the rename, after.
TEST_F(StoreTest, AFlushSyncsTheNewFileAndThenTheFolderThatNamesIt) {
    restart().setInteger("level", 3);
    ASSERT_TRUE(store->flush());
    store->setInteger("level", 4);
    watchedStore = path;
    syncs.clear();
    ASSERT_TRUE(store->flush());
    watchedStore.clear();

    const ino_t newFile = inodeOf(path);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_FALSE(syncs[0].folder);
    EXPECT_EQ(syncs[0].synced, newFile);
    EXPECT_NE(syncs[0].storeFileThen, newFile) << "synced before the rename";
    EXPECT_TRUE(syncs[1].folder);
    EXPECT_EQ(syncs[1].synced, inodeOf(assets().path().string()));
    EXPECT_EQ(syncs[1].storeFileThen, newFile) << "synced after the rename";
}

TEST_F(StoreTest, AFailedWriteLeavesTheOldFileWhole) {
    restart().setInteger("level", 3);
    ASSERT_TRUE(store->flush());
    const std::string before = contentsOf(path);

    store->setInteger("level", 4);
    fileSyncsFail = true;
    EXPECT_FALSE(store->flush());
    fileSyncsFail = false;
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(tracedEvents().back(), "store-unkept");
    EXPECT_EQ(filesIn(assets().path()), (std::vector<std::string>{"store.txt"}));
}

// The browser's file system lasts only once copied to IndexedDB, which the
// platform does after each write: it must hear of every write that reached
// the file, and of no flush that did not.
TEST_F(StoreTest, TheWrittenHookFollowsEveryFlushThatReachedTheFile) {
    int written = 0;
    store = std::make_unique<engine::KeyValueStore>(path, [&] { ++written; });
    store->setInteger("level", 3);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(written, 2);

    fileSyncsFail = true;
    EXPECT_FALSE(store->flush());
    fileSyncsFail = false;
    EXPECT_EQ(written, 2);

    engine::KeyValueStore inMemory("", [&] { ++written; });
    EXPECT_TRUE(inMemory.flush());
    EXPECT_EQ(written, 2) << "a store kept in memory writes no file";
}

}  // namespace
