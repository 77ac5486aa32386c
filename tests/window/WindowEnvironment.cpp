// Closes the shared test window after the last test, while the engine and SDL still exist.
#include "WindowFixture.h"

#include <dlfcn.h>
#include <link.h>

namespace {
// The GL driver is unloaded when the window closes. The leak checker then cannot name the
// driver's own allocations, and only a blanket "no leak checks" would quiet them, which would
// also hide leaks in the game's window code. Kept loaded to the end, they are named and
// tests/lsan.supp matches them by library.
void KeepLoadedLibrariesToTheEnd() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                // NOLOAD: only takes a reference on what is loaded already.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

class WindowEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        KeepLoadedLibrariesToTheEnd();
        WindowTest::CloseWindow();
        EngineCore::Reset();
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment());
} // namespace
