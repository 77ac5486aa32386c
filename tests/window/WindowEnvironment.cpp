// Closes the shared test window after the last test, while the engine and SDL still exist.
#include "WindowFixture.h"

namespace {
class WindowEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        WindowTest::CloseWindow();
        EngineCore::Reset();
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment());
} // namespace
