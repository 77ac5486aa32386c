#include "store/WebPrefs.h"

#include "platform/Log.h"

#include <charconv>
#include <ctime>

namespace {
constexpr std::string_view kHeader = "hueroll-prefs 1";

// One "<value> <key>" line; false for anything else.
bool ParseLine(std::string_view line, std::string_view& key, int32_t& value) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 == line.size()) {
        return false;
    }
    const char* end = line.data() + space;
    const auto [next, error] = std::from_chars(line.data(), end, value);
    if (error != std::errc{} || next != end) {
        return false;
    }
    key = line.substr(space + 1);
    return true;
}

constexpr std::string_view kReplayMark = "replay ";
constexpr char kHex[] = "0123456789abcdef";

int HexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// One "replay <name> <hex>" line; false for anything else.
bool ParseReplayLine(std::string_view line, std::string& name, std::vector<uint8_t>& bytes) {
    if (!line.starts_with(kReplayMark)) {
        return false;
    }
    line.remove_prefix(kReplayMark.size());
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0 || (line.size() - space - 1) % 2 != 0) {
        return false;
    }
    name = std::string(line.substr(0, space));
    bytes.clear();
    for (size_t i = space + 1; i + 1 < line.size(); i += 2) {
        const int high = HexDigit(line[i]);
        const int low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return true;
}
} // namespace

WebPrefs::WebPrefs(PrefsStorage& s) : storage(s) {
    Load();
}

WebPrefs::~WebPrefs() {
    Commit();
}

bool WebPrefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

int32_t WebPrefs::GetInt(std::string_view key) const {
    return GetInt(key, 0);
}

int32_t WebPrefs::GetInt(std::string_view key, int32_t fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void WebPrefs::SetInt(std::string_view key, int32_t value) {
    // A line break in a key would split its line; no key of the game has one.
    if (key.empty() || key.find('\n') != std::string_view::npos) {
        Log::Write("saved preferences: key '" + std::string(key) + "' cannot be stored");
        return;
    }
    const auto it = values.find(key);
    if (it != values.end() && it->second == value) {
        return;
    }
    if (it == values.end()) {
        values.emplace(std::string(key), value);
        Reshaped();
    } else {
        it->second = value;
    }
    dirty = dirty || persistent;
}

void WebPrefs::Flush() {
    Commit();
}

void WebPrefs::EndFrame() {
    Commit();
}

const int32_t* WebPrefs::Slot(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, int32_t>> WebPrefs::All() const {
    return {values.begin(), values.end()};
}

void WebPrefs::PutReplay(std::string_view name, std::span<const uint8_t> bytes) {
    if (name.empty() || name.find_first_of(" \n") != std::string_view::npos) {
        Log::Write("saved preferences: replay '" + std::string(name) + "' cannot be stored");
        return;
    }
    replays.insert_or_assign(std::string(name), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    dirty = dirty || persistent;
}

std::vector<uint8_t> WebPrefs::GetReplay(std::string_view name) const {
    const auto it = replays.find(name);
    return it == replays.end() ? std::vector<uint8_t>{} : it->second;
}

void WebPrefs::Commit() {
    if (!dirty) {
        return;
    }
    if (storage.Write(kItemName, Encode())) {
        dirty = false;
        commitFailing = false;
        return;
    }
    // Still dirty: the next commit tries again.
    if (!commitFailing) {
        Log::Write("saved preferences: the browser refused the write; retrying next frame");
    }
    commitFailing = true;
}

std::string WebPrefs::Encode() const {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) {
        text += std::to_string(value);
        text += ' ';
        text += key;
        text += '\n';
    }
    for (const auto& [name, bytes] : replays) {
        text += kReplayMark;
        text += name;
        text += ' ';
        for (const uint8_t b : bytes) {
            text += kHex[b >> 4];
            text += kHex[b & 15];
        }
        text += '\n';
    }
    return text;
}

void WebPrefs::Load() {
    if (!storage.Available()) {
        Log::Write("saved preferences: the browser offers no storage; the game plays on unsaved");
        return;
    }
    persistent = true;
    const std::optional<std::string> text = storage.Read(kItemName);
    if (!text) {
        return;
    }
    int ignored = 0;
    std::string firstIgnored;
    if (!Parse(*text, ignored, firstIgnored)) {
        values.clear();
        Reshaped();
        replays.clear();
        KeepAside(*text);
        // The fresh store replaces the unreadable item, so the next load does not find it again.
        dirty = true;
        Commit();
        return;
    }
    if (ignored > 0) {
        Log::Write("saved preferences: ignored " + std::to_string(ignored) +
                   " entries that do not hold a 32-bit integer (first: '" + firstIgnored + "')");
    }
}

bool WebPrefs::Parse(std::string_view text, int& ignored, std::string& firstIgnored) {
    if (!text.starts_with(kHeader) || text.size() == kHeader.size() ||
        text[kHeader.size()] != '\n') {
        return false;
    }
    text.remove_prefix(kHeader.size() + 1);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view key;
        int32_t value = 0;
        std::string name;
        std::vector<uint8_t> bytes;
        if (ParseReplayLine(line, name, bytes)) {
            replays.insert_or_assign(std::move(name), std::move(bytes));
        } else if (ParseLine(line, key, value)) {
            values.insert_or_assign(std::string(key), value);
            Reshaped();
        } else if (!line.empty() && ignored++ == 0) {
            firstIgnored = std::string(line);
        }
    }
    return true;
}

void WebPrefs::KeepAside(const std::string& text) {
    const std::string aside =
        std::string(kItemName) + ".unreadable-" + std::to_string(std::time(nullptr));
    if (!storage.Write(aside, text)) {
        Log::Write("saved preferences: the stored item could not be read nor kept aside; "
                   "started a fresh store");
        return;
    }
    Log::Write("saved preferences: the stored item could not be read; kept it as " + aside +
               " and started a fresh store");
}
