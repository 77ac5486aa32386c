#include "FakeBoardServer.h"
#include "local_services/ServicesFixture.h"
#include "online/CurlTransport.h"
#include "online/RemoteGames.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {
class OnlineGamesTest : public ServicesFixture {
protected:
    void TearDown() override {
        ScreenFlowFixture::TearDown();
        online.reset();
        ServicesFixture::TearDown();
    }

    // A start of the game on this device with the server's address set.
    void StartOnline() {
        if (game) {
            earlierLog.insert(earlierLog.end(), game->LogLines().begin(), game->LogLines().end());
        }
        game.reset();
        online.reset();
        services.reset();
        LocalServices::Config config;
        config.dataDir = dataDir;
        config.player = "You";
        services = std::make_unique<LocalServices>(std::move(config));
        online = std::make_unique<RemoteGames>(RemoteGames::Dependencies{
            services->DeviceGames(), services->Store(), services->Overlays(), services->Store(),
            std::make_unique<CurlTransport>(server.Address()), [this] { return Recorded(); }, "You",
            nullptr, nullptr});
        services->UseGames(*online, [this] { online->Frame(); });
        TestGame::Options options;
        options.services = services.get();
        Boot(std::move(options));
    }
    // A run the bot plays to `score`, with the replay the game would have of it.
    void PlayRun(int score, const std::string& tag) {
        nextRun = RemoteGames::Run{score, ++runs, "run-" + std::to_string(score) + "-" + tag};
        PlayAndDieAt(score);
    }
    // As the recorder does: the run is there once the game-over screen has settled.
    std::optional<RemoteGames::Run> Recorded() {
        if (MainState::GetState() == State::GameOver) {
            recorded = nextRun;
        }
        return recorded;
    }
    // Frames with real time between them, for answers from another thread; bounded.
    bool Await(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            game->Step();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::optional<std::string> Stat(const std::string& key) const {
        for (const std::string& line : online->StatsLines()) {
            if (line.rfind(key + ": ", 0) == 0) {
                return line.substr(key.size() + 2);
            }
        }
        return std::nullopt;
    }
    // Every line since the first start: each start's game keeps its own, from its first frame.
    std::vector<std::string> AllLog() const {
        std::vector<std::string> lines = earlierLog;
        lines.insert(lines.end(), game->LogLines().begin(), game->LogLines().end());
        return lines;
    }
    void OpenBoard() {
        Click("LostScript.HomeButton");
        ASSERT_TRUE(StepUntilState(State::Home, 60));
        Click("StartGameScript.MoreClick");
        ASSERT_TRUE(services->OverlayShowing());
    }

    FakeBoardServer server;
    std::unique_ptr<RemoteGames> online;
    std::optional<RemoteGames::Run> nextRun;
    std::optional<RemoteGames::Run> recorded;
    uint32_t runs = 0;
    std::vector<std::string> earlierLog;
};
} // namespace

TEST_F(OnlineGamesTest, SignsInOnceAcrossStartsAndNeverLogsTheSecret) {
    server.Start();
    StartOnline();
    ASSERT_TRUE(Await([this] { return online->SignedIn(); }));
    StartOnline();
    EXPECT_TRUE(online->SignedIn());
    PlayRun(3, "a");
    // Delivered: the server has it and the game has its answer.
    ASSERT_TRUE(Await([this] { return server.Runs() == 1 && online->Pending() == 0; }));
    EXPECT_EQ(server.Registrations(), 1);

    // The store keeps the account; no log line carries its secret.
    const auto saved = services->Store().Read("online.player");
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(server.Secrets().size(), 1u);
    const std::string secret = server.Secrets()[0];
    EXPECT_NE(saved->find(secret), std::string::npos);
    const auto log = AllLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "online: signed in"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "online: run delivered"), log.end());
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(OnlineGamesTest, ARunWaitsOutAnOutageAndARestartAndArrivesOnce) {
    server.Start();
    StartOnline();
    ASSERT_TRUE(Await([this] { return online->SignedIn(); }));
    server.Stop();
    PlayRun(4, "outage");
    ASSERT_TRUE(Await([this] {
        return online->Pending() == 1 &&
               game->Logged("online: the server is out of reach; runs wait on the device");
    }));
    // A lower run changes nothing the server could show: it does not wait with it.
    PlayRun(2, "lower");
    game->Step(5);
    EXPECT_EQ(online->Pending(), 1u);

    // The game closes and starts again, the server still away: the run is still waiting.
    StartOnline();
    EXPECT_EQ(online->Pending(), 1u);
    game->Step(30);
    EXPECT_EQ(online->Pending(), 1u);

    server.Start();
    ASSERT_TRUE(Await([this] { return online->Pending() == 0; }));
    EXPECT_EQ(server.Submissions(), 1);
    EXPECT_EQ(server.Runs(), 1);
    // Reported again, the same run is not sent again, nor after a restart.
    nextRun = RemoteGames::Run{4, ++runs, "run-4-outage"};
    Games().ReportScore(4, "board-best", nullptr);
    game->Step(3);
    EXPECT_EQ(online->Pending(), 0u);
    StartOnline();
    game->Step(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    game->Step(5);
    EXPECT_EQ(server.Submissions(), 1);
    EXPECT_EQ(online->Pending(), 0u);
}

TEST_F(OnlineGamesTest, TheOverlayShowsTheWorldBoardAndTakesAName) {
    server.AddPlayer("Ada", 9);
    server.AddPlayer("Bo", 1);
    server.Start();
    StartOnline();
    ASSERT_TRUE(Await([this] { return online->SignedIn(); }));
    PlayRun(4, "board");
    ASSERT_TRUE(Await([this] { return server.Runs() == 1; }));
    OpenBoard();
    ASSERT_TRUE(Await([this] { return Stat("board") == "global"; }));
    EXPECT_EQ(Texts("Row"), (std::vector<std::string>{"1 Ada 9", "2 Anonymous 4", "3 Bo 1"}));
    EXPECT_EQ(Stat("board_alltime"), "1 Ada 9; 2  4 *; 3 Bo 1");
    EXPECT_EQ(Texts("Status"), std::vector<std::string>{"World board, all time"});

    game->Enter("NameField.SubmitName", "Zed");
    ASSERT_TRUE(Await([] { return Texts("Row").size() == 3 && Texts("Row")[1] == "2 Zed 4"; }));
    EXPECT_EQ(Texts("NameMessage"), std::vector<std::string>{"Name saved"});
    // A refused name: the server's own words, and the board keeps the old one.
    game->Enter("NameField.SubmitName", "bad\x01name");
    ASSERT_TRUE(Await([] {
        return Texts("NameMessage") ==
               std::vector<std::string>{"Names are 1 to 20 letters or digits"};
    }));
    EXPECT_EQ(Texts("Row")[1], "2 Zed 4");
}

TEST_F(OnlineGamesTest, OutOfReachTheOverlaySaysItShowsThisDevicesBoard) {
    StartOnline();
    PlayRun(2, "alone");
    OpenBoard();
    ASSERT_TRUE(Await([this] { return Stat("board") == "device"; }));
    EXPECT_EQ(Texts("Status"),
              std::vector<std::string>{"This device's board: the server is out of reach"});
    EXPECT_EQ(Texts("Row"), std::vector<std::string>{"1 You 2"});
    EXPECT_EQ(online->Pending(), 1u);
    EXPECT_FALSE(online->SignedIn());
}
