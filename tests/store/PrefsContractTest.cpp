// What both stores of the saved preferences promise, the file store of the desktop and the
// browser's storage of the web build: one test over each.
#include "engine/MemoryPrefs.h"
#include "platform/PrefKey.h"
#include "store/FakeStorage.h"
#include "store/FaultVfs.h"
#include "store/RawDb.h"
#include "store/SqlitePrefs.h"
#include "store/StoreFolderTest.h"
#include "store/WebPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, int32_t>>;

// Reads four bytes, highest first, as the log's header stores its numbers; the caller makes sure
// they exist. Bytes 0, 0, 16, 0 give 4096.
uint32_t BigEndian32(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

// Transactions in the write-ahead log: every transaction ends with exactly one frame that
// carries the database size (frames of older log generations have other salts).
int CommitsInWal(const fs::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // A log file that does not exist reads as empty, and one shorter than its 32-byte header holds
    // no frame, so both count as no commits.
    if (bytes.size() < 32) {
        return 0;
    }
    // A frame is a 24-byte header and one page, whose size stands at offset 8 of the log header:
    // 4096-byte pages make frames of 4120 bytes.
    const size_t frameSize = 24 + BigEndian32(bytes, 8);
    int commits = 0;
    for (size_t at = 32; at + frameSize <= bytes.size(); at += frameSize) {
        // A frame belongs to the present log when its two salts equal those in the log header. The
        // first mismatch ends the count, as what follows was left from before the log restarted.
        const bool current = BigEndian32(bytes, at + 8) == BigEndian32(bytes, 16) &&
                             BigEndian32(bytes, at + 12) == BigEndian32(bytes, 20);
        if (!current) {
            break;
        }
        commits += BigEndian32(bytes, at + 4) != 0 ? 1 : 0;
    }
    return commits;
}

// The file store in a folder of its own, under the fault layer.
class SqliteBackend {
public:
    using Prefs = SqlitePrefs;
    explicit SqliteBackend(const fs::path& dir) : dataDir(dir) {}

    std::unique_ptr<SqlitePrefs> Open() { return std::make_unique<SqlitePrefs>(dataDir); }
    // What a reload would find now.
    Pairs Stored() const { return RawDb(dataDir / "prefs.sqlite3").Rows(); }
    int Commits() const { return CommitsInWal(dataDir / "prefs.sqlite3-wal"); }
    // A regular file where the folder should be: root cannot write there either.
    void TakeStorageAway() {
        std::ofstream(dataDir.parent_path() / "blocker") << "x";
        dataDir = dataDir.parent_path() / "blocker" / "data";
    }
    void FailCommits(bool fail) { FaultVfs::FailWrites(fail); }

private:
    FaultVfs vfs;
    fs::path dataDir;
};

// The browser's storage as a map of items.
class WebBackend {
public:
    using Prefs = WebPrefs;
    explicit WebBackend(const fs::path&) {}

    // Stores opened one after another share this one `storage`, which is how a reopened store
    // finds what the last one saved.
    std::unique_ptr<WebPrefs> Open() { return std::make_unique<WebPrefs>(storage); }
    Pairs Stored() const {
        // Reads through a second store over a copy, so nothing that store does can alter the items
        // or the write count being tested.
        FakeStorage copy = storage;
        return WebPrefs(copy).All();
    }
    int Commits() const { return storage.writes; }
    void TakeStorageAway() { storage.available = false; }
    void FailCommits(bool fail) { storage.refuseWrites = fail; }

private:
    FakeStorage storage;
};

// Runs the same tests once per backend. A test reaches storage through `backend`: it opens stores,
// looks at what a reload would find, counts commits and switches faults on.
template <class Backend> class PrefsContractTest : public StoreFolderTest {
protected:
    void SetUp() override {
        StoreFolderTest::SetUp();
        backend = std::make_unique<Backend>(dir / "data");
    }
    void TearDown() override {
        backend.reset();
        StoreFolderTest::TearDown();
    }

    std::unique_ptr<Backend> backend;
};

using Backends = testing::Types<SqliteBackend, WebBackend>;
class BackendNames {
public:
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, SqliteBackend> ? "Sqlite" : "Web";
    }
};
TYPED_TEST_SUITE(PrefsContractTest, Backends, BackendNames);
} // namespace

// The rows are compared while the store is still open, so its destructor cannot have saved them;
// the reopened store then has to read the same values back.
TYPED_TEST(PrefsContractTest, EveryCommitPointPersistsBeforeTheStoreCloses) {
    using Prefs = typename TypeParam::Prefs;
    struct Case {
        const char* name;
        void (*commit)(Prefs&);
    };
    const Case cases[] = {
        {"EndFrame", [](Prefs& prefs) { prefs.EndFrame(); }},
        {"Flush", [](Prefs& prefs) { prefs.Flush(); }},
        {"Commit", [](Prefs& prefs) { prefs.Commit(); }},
    };
    // Sorted by bytes, as both backends return them: uppercase S comes before c, so Skin and skin
    // stay two keys at different places. The limits of int32_t check that no value is narrowed or
    // wrapped.
    const Pairs expected = {{"Skin", 7},
                            {"coins", std::numeric_limits<int32_t>::max()},
                            {"low", std::numeric_limits<int32_t>::min()},
                            {"skin", -1},
                            {"two words", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fault layer at a time.
        this->backend.reset();
        // The new backend is built before an assignment drops the old one, so without the reset
        // above two fault layers would exist at once.
        this->backend = std::make_unique<TypeParam>(this->dir / c.name);
        {
            const auto prefs = this->backend->Open();
            ASSERT_TRUE(prefs->Persistent());
            // Leaves a committed 5, so the commit under test has to replace a row as well as add
            // four.
            prefs->SetInt("coins", 5);
            prefs->EndFrame();
            for (const auto& [key, value] : expected) {
                prefs->SetInt(key, value);
            }
            c.commit(*prefs);
            EXPECT_EQ(this->backend->Stored(), expected);
        }
        const auto reopened = this->backend->Open();
        EXPECT_EQ(reopened->All(), expected);
        EXPECT_EQ(reopened->GetInt("Skin"), 7);
        EXPECT_EQ(reopened->GetInt("skin"), -1);
    }
    EXPECT_TRUE(this->logLines.empty());
}

TYPED_TEST(PrefsContractTest, TheDestructorCommitsTheLastWrites) {
    // The unnamed store dies at the end of this statement with no frame ended, so 12 can reach
    // storage only through its destructor.
    this->backend->Open()->SetInt("best", 12);
    EXPECT_EQ(this->backend->Open()->All(), (Pairs{{"best", 12}}));
}

TYPED_TEST(PrefsContractTest, ReadsWriteNothing) {
    {
        const auto prefs = this->backend->Open();
        // Counted after opening, as creating the store may take commits of its own.
        const int opened = this->backend->Commits();
        EXPECT_EQ(prefs->GetInt("score", 9), 9);
        EXPECT_EQ(prefs->GetInt("coins"), 0);
        EXPECT_FALSE(prefs->HasKey("score"));
        EXPECT_FALSE(prefs->HasKey("coins"));
        prefs->EndFrame();
        prefs->Flush();
        EXPECT_EQ(this->backend->Commits(), opened);
    }
    EXPECT_TRUE(this->backend->Open()->All().empty());
}

TYPED_TEST(PrefsContractTest, OneFrameIsOneCommit) {
    const auto prefs = this->backend->Open();
    const int opened = this->backend->Commits();
    for (int i = 0; i < 5; ++i) {
        prefs->SetInt("key" + std::to_string(i), i);
    }
    // Overwrites the 0 set in this same frame: six calls must end as five rows in one commit, with
    // key0 at 10.
    prefs->SetInt("key0", 10);
    EXPECT_TRUE(this->backend->Stored().empty()) << "written before the end of the frame";
    prefs->EndFrame();
    EXPECT_EQ(this->backend->Commits(), opened + 1);
    EXPECT_EQ(this->backend->Stored().size(), 5u);
    EXPECT_EQ(this->backend->Stored().front(), (std::pair<std::string, int32_t>{"key0", 10}));

    prefs->EndFrame();
    prefs->SetInt("key1", 1); // same value as stored: nothing to commit
    prefs->EndFrame();
    EXPECT_EQ(this->backend->Commits(), opened + 1);

    prefs->SetInt("key1", 11);
    prefs->SetInt("extra", 3);
    prefs->EndFrame();
    EXPECT_EQ(this->backend->Commits(), opened + 2);
    EXPECT_EQ(this->backend->Stored().size(), 6u);
}

TYPED_TEST(PrefsContractTest, NoStorageLogsOnceAndKeepsTheValuesInMemory) {
    this->backend->TakeStorageAway();
    const auto prefs = this->backend->Open();
    EXPECT_FALSE(prefs->Persistent());
    ASSERT_EQ(this->logLines.size(), 1u);
    EXPECT_NE(this->logLines[0].find("the game plays on unsaved"), std::string::npos)
        << this->logLines[0];
    prefs->SetInt("coins", 40);
    prefs->EndFrame();
    prefs->SetInt("coins", 41);
    prefs->Flush();
    prefs->Commit();
    EXPECT_EQ(prefs->GetInt("coins"), 41);
    EXPECT_EQ(prefs->All(), (Pairs{{"coins", 41}}));
    EXPECT_EQ(this->logLines.size(), 1u);
}

TYPED_TEST(PrefsContractTest, AFailedCommitKeepsEveryChangeUntilACommitSucceeds) {
    const auto prefs = this->backend->Open();
    prefs->SetInt("played", 1);
    prefs->EndFrame();
    this->backend->FailCommits(true);
    // 49 frames fail in a row with one log line between them. The last sets coins to 20 * 50 =
    // 1000, which the retry must deliver together with played at 50.
    for (int32_t played = 2; played <= 50; ++played) {
        prefs->SetInt("played", played);
        prefs->SetInt("coins", 20 * played);
        prefs->EndFrame();
    }
    EXPECT_EQ(this->backend->Stored(), (Pairs{{"played", 1}}));
    ASSERT_EQ(this->logLines.size(), 1u);
    EXPECT_NE(this->logLines[0].find("retrying next frame"), std::string::npos)
        << this->logLines[0];
    this->backend->FailCommits(false);
    // No new change in this frame: the retry alone must carry the last 49 frames.
    prefs->EndFrame();
    EXPECT_EQ(this->backend->Stored(), (Pairs{{"coins", 1000}, {"played", 50}}));
    EXPECT_EQ(this->logLines.size(), 1u) << "a successful retry is silent";
}

TYPED_TEST(PrefsContractTest, AReloadAtAnyFrameFindsTheLastWholeFrame) {
    std::mt19937 random(7);
    const auto prefs = this->backend->Open();
    for (int32_t frame = 1; frame <= 200; ++frame) {
        prefs->SetInt("played", frame);
        // Tied to the frame number, so a reload that mixed two frames would show: frame 10 must
        // give coins 20 and played 10.
        prefs->SetInt("coins", frame * 2);
        if (random() % 3 == 0) {
            prefs->SetInt("best", frame);
        }
        prefs->EndFrame();
        if (random() % 10 == 0) {
            Pairs expected = {{"coins", frame * 2}, {"played", frame}};
            if (prefs->HasKey("best")) {
                expected.insert(expected.begin(), {"best", prefs->GetInt("best")});
            }
            EXPECT_EQ(this->backend->Stored(), expected) << "frame " << frame;
        }
    }
}

// The handle a key is read by every frame reads what GetInt would: a value written since, a key
// made since, a store opened again (perhaps where the last one was) and another store made
// current.
TYPED_TEST(PrefsContractTest, AKeyHandleReadsWhatGetIntReads) {
    PrefKey skin("Skin");
    auto prefs = this->backend->Open();
    SetPrefs(prefs.get());
    EXPECT_EQ(skin.Get(5), 5);
    prefs->SetInt("Skin", 3);
    EXPECT_EQ(skin.Get(5), 3);
    prefs->SetInt("Skin", 4);
    // New keys on both sides of Skin in byte order: A goes before it, the lowercase ones after. A
    // handle that trusted a remembered position would now read a neighbour.
    for (const char* key : {"coins", "played", "score", "A", "z"}) {
        prefs->SetInt(key, 1);
    }
    EXPECT_EQ(skin.Get(), 4);
    // Freed before the next store is made, which lets the new one take the same address; comparing
    // addresses would not show the change.
    prefs.reset();
    prefs = this->backend->Open();
    SetPrefs(prefs.get());
    prefs->SetInt("Skin", 9);
    EXPECT_EQ(skin.Get(), 9);
    MemoryPrefs memory;
    SetPrefs(&memory);
    EXPECT_EQ(skin.Get(1), 1);
    // The current store is a plain pointer to a local, so it is cleared before the locals go.
    SetPrefs(nullptr);
}
