// The key-value store on disk: surviving restarts, damage and failed writes.
#include "engine/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

// The store is linked into this binary, so this fsync stands in for the C
// library's there: it notes each call and passes it on to the kernel.
extern "C" int fsync(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) == 0)
        syncs.push_back({S_ISDIR(status.st_mode), status.st_ino, inodeOf(watchedStore)});
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace {

using ::testing::HasSubstr;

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

struct DamageCase {
    const char* name;
    const char* contents;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsLoggedOnceAndReplacedByTheNextFlush) {
    write(path, GetParam().contents);
    restart();
    EXPECT_EQ(store->getInteger("level", -1), -1) << "a damaged store starts empty";
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr(path));

    store->setInteger("level", 5);
    ASSERT_TRUE(store->flush());
    restart();
    EXPECT_EQ(store->getInteger("level"), 5);
    EXPECT_EQ(logLines().size(), 1u) << "the replaced file reads cleanly";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFile,
                         ::testing::Values(DamageCase{"empty", ""},
                                           DamageCase{"otherFormat", "{\"level\": 3}\n"},
                                           DamageCase{"cutOffValue", "pedimora-store 1\nlevel 3\nstars\n"},
                                           DamageCase{"notANumber", "pedimora-store 1\nlevel three\n"},
                                           DamageCase{"extraField", "pedimora-store 1\nlevel 3 4\n"},
                                           DamageCase{"tooLarge", "pedimora-store 1\nlevel 99999999999\n"},
                                           DamageCase{"binary", "\x89PNG\r\n\x1a\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AFlushLeavesNoTemporaryFileBehind) {
    restart().setInteger("level", 3);
    ASSERT_TRUE(store->flush());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(assets().path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"store.txt"}));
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

// A folder where the temporary file should go makes the write fail the way
// a full or read-only disk would, even for root.
TEST_F(StoreTest, AFailedWriteLeavesTheOldFileWhole) {
    restart().setInteger("level", 3);
    ASSERT_TRUE(store->flush());
    const std::string before = contentsOf(path);
    std::filesystem::create_directory(path + ".tmp");

    store->setInteger("level", 4);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(logLines().size(), 1u);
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

    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(written, 2);

    engine::KeyValueStore inMemory("", [&] { ++written; });
    EXPECT_TRUE(inMemory.flush());
    EXPECT_EQ(written, 2) << "a store kept in memory writes no file";
}

}  // namespace
