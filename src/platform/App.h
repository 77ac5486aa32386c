#pragma once
#include <functional>
#include <string_view>

// Application-level requests: quitting and opening external addresses.
namespace App {
void Quit();
bool QuitRequested();
void OpenURL(std::string_view url);
// The driver decides what opening an address means (the browser, or a log line headless).
void SetUrlOpener(std::function<void(std::string_view)> opener);
void ResetQuit();
} // namespace App
