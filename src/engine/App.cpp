/*
 * Keeps a quit flag, which stays set until ResetQuit, and a replaceable URL opener in one state
 * shared by these functions.
 */
#include "platform/App.h"

#include "platform/Log.h"

#include <string>

namespace {
// Requests to the driver, which outlives every engine reset.
struct AppState {
    bool quit = false;
    std::function<void(std::string_view)> opener;
};
AppState& AppRequests() {
    static AppState state;
    return state;
}
} // namespace

namespace App {
void Quit() {
    AppRequests().quit = true;
}
bool QuitRequested() {
    return AppRequests().quit;
}
void ResetQuit() {
    AppRequests().quit = false;
}
void OpenURL(std::string_view url) {
    // Calling an empty std::function would throw, so with no opener the address is only logged.
    if (AppRequests().opener) {
        AppRequests().opener(url);
    } else {
        Log::Write("open url: " + std::string(url));
    }
}
void SetUrlOpener(std::function<void(std::string_view)> opener) {
    AppRequests().opener = std::move(opener);
}
} // namespace App
