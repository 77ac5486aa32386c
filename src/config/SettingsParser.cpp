/*
 * Parses `key = value` lines against a fixed table that ties each key to a BuildSettings member.
 * Line cuts the comment, trims, looks the key up and stores the value, noting the line number in
 * firstLine. That number later tells a duplicate from a first use and, in Missing, shows which
 * keys were not set, so Missing is to be asked after the last line.
 */
#include "config/SettingsParser.h"

#include "config/TextFile.h"

#include <array>

namespace {
struct Key {
    std::string_view name;
    std::string BuildSettings::*field;
};

// A key's position here is also its index in firstLine, which the constructor sizes from this
// table; a new entry is thereby required and checked for duplicates at once.
constexpr std::array kKeys = {
    Key{"promo_code_1", &BuildSettings::promoCode1},
    Key{"promo_code_2", &BuildSettings::promoCode2},
    Key{"promo_code_3", &BuildSettings::promoCode3},
    Key{"ad_unit_banner", &BuildSettings::adUnitBanner},
    Key{"ad_unit_interstitial", &BuildSettings::adUnitInterstitial},
    Key{"ad_unit_rewarded", &BuildSettings::adUnitRewarded},
    Key{"leaderboard_id", &BuildSettings::leaderboardId},
    Key{"url_store", &BuildSettings::urlStore},
    Key{"url_privacy", &BuildSettings::urlPrivacy},
    Key{"url_social", &BuildSettings::urlSocial},
};

constexpr std::string_view kBlanks = " \t\r\f\v";
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // Both positions are inclusive, hence the + 1: for " ab " they are 1 and 2, which gives a
    // length of 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool HasControlByte(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // byte without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}
} // namespace

SettingsParser::SettingsParser(const std::string& fileName)
    : fileName(fileName), firstLine(kKeys.size(), 0) {}

std::string SettingsParser::Line(std::string_view line, int number, BuildSettings& settings) {
    // With no '#', find gives npos and substr keeps the whole line.
    const std::string_view content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) {
        return "";
    }
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return At(number) + "expected 'key = value', got " + TextFile::Excerpt(content);
    }
    // The split is at the first '=', so a value may hold others: `k = a?b=c` gives `a?b=c`.
    const std::string_view name = Trim(content.substr(0, equals));
    const std::string_view value = Trim(content.substr(equals + 1));
    if (name.empty()) {
        return At(number) + "no key before '='";
    }
    size_t index = 0;
    while (index < kKeys.size() && kKeys[index].name != name) {
        ++index;
    }
    if (index == kKeys.size()) {
        return At(number) + "unknown key " + TextFile::Excerpt(name);
    }
    if (firstLine[index] != 0) {
        return At(number) + "duplicate key " + TextFile::Excerpt(name) + " (first on line " +
               std::to_string(firstLine[index]) + ")";
    }
    if (value.empty()) {
        return At(number) + "key " + TextFile::Excerpt(name) + " has no value";
    }
    // A NUL would cut an address short later; other control bytes have no place in one.
    if (HasControlByte(value)) {
        return At(number) + "the value of " + TextFile::Excerpt(name) +
               " holds a control byte: " + TextFile::Excerpt(value);
    }
    firstLine[index] = number;
    settings.*kKeys[index].field = value;
    return "";
}

std::string SettingsParser::Missing() const {
    std::string names;
    for (size_t index = 0; index < kKeys.size(); ++index) {
        if (firstLine[index] == 0) {
            names += (names.empty() ? "" : ", ") + std::string(kKeys[index].name);
        }
    }
    return names.empty() ? "" : "hueroll: " + fileName + ": missing key(s) " + names;
}

std::string SettingsParser::At(int number) const {
    return "hueroll: " + fileName + ":" + std::to_string(number) + ": ";
}
