/*
 * Reads "key = value" text into a BuildSettings and stops at the first problem, reported as one
 * line of text. Load rules out paths that cannot be read as a file, then hands the open stream to
 * Parse, which feeds it line by line to a SettingsParser. Between lines the parser remembers where
 * each key was set; the duplicate check and the final check for missing keys both work from that.
 * All keys of the table are required, so a caller gets either a full set of settings or an error
 * with default ones.
 */
#include "app/SettingsFile.h"

#include <array>
#include <fstream>
#include <string_view>

namespace {
// Ties a key's spelling to the member that receives its value, so one lookup serves all keys.
struct Key {
    std::string_view name;
    std::string BuildSettings::*field;
};

// A key's position here is also its index in firstLine, and Missing() names keys in this order.
// Adding an entry makes that key mandatory in settings files.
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

// '\r' is included because getline leaves it at the end of a line that ends in CRLF.
constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " ab " the first kept index is 1 and the last 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

// Fills settings line by line; each error names the file and the line.
class SettingsParser {
public:
    explicit SettingsParser(const std::string& fileName) : fileName(fileName) {}

    // Returns an empty string when the line is accepted or holds nothing but blanks and a comment.
    std::string Line(std::string_view line, int number, BuildSettings& settings) {
        // Left in place, the mark would become part of the first key's name and make it unknown.
        if (number == 1 && line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        // The comment goes before '=' is looked for, so a value cannot contain '#': "url_social =
        // a#b" stores "a".
        const std::string_view content = Trim(line.substr(0, line.find('#')));
        if (content.empty()) {
            return "";
        }
        // Only the first '=' splits, so "url_store = x?id=1" keeps "x?id=1" as its value.
        const size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            return At(number) + "expected 'key = value', got " + Quoted(content);
        }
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
            return At(number) + "unknown key " + Quoted(name);
        }
        if (firstLine[index] != 0) {
            return At(number) + "duplicate key " + Quoted(name) + " (first on line " +
                   std::to_string(firstLine[index]) + ")";
        }
        if (value.empty()) {
            return At(number) + "key " + Quoted(name) + " has no value";
        }
        // Line numbers start at 1, which leaves 0 free to mean "not set".
        firstLine[index] = number;
        settings.*kKeys[index].field = value;
        return "";
    }

    // Only meaningful after the last line; lists all absent keys in one message.
    std::string Missing() const {
        std::string names;
        for (size_t index = 0; index < kKeys.size(); ++index) {
            if (firstLine[index] == 0) {
                names += (names.empty() ? "" : ", ") + std::string(kKeys[index].name);
            }
        }
        return names.empty() ? "" : "hueroll: " + fileName + ": missing key(s) " + names;
    }

private:
    std::string At(int number) const {
        return "hueroll: " + fileName + ":" + std::to_string(number) + ": ";
    }

    // A reference: the string given to the constructor must outlive the parser.
    const std::string& fileName;
    // Line each key was set on; 0 while it is not set.
    std::array<int, kKeys.size()> firstLine{};
};
} // namespace

SettingsFile::Result SettingsFile::Load(const std::filesystem::path& path) {
    const std::string fileName = path.string();
    // An error other than "not found" is left to the open below.
    std::error_code status;
    if (!std::filesystem::exists(path, status) && !status) {
        return {{}, "hueroll: " + fileName + ": no such settings file"};
    }
    // On Linux a directory can be opened for reading and fail only at the first read, so it gets
    // its own message here.
    if (std::filesystem::is_directory(path, status)) {
        return {{}, "hueroll: " + fileName + ": is a directory, not a settings file"};
    }
    std::ifstream in(path);
    if (!in.is_open()) {
        return {{}, "hueroll: " + fileName + ": cannot open the settings file"};
    }
    return Parse(in, fileName);
}

SettingsFile::Result SettingsFile::Parse(std::istream& in, const std::string& fileName) {
    Result result;
    SettingsParser parser(fileName);
    std::string line;
    int number = 0;
    // Ok() is tested before getline, so nothing more is read after an error.
    while (result.Ok() && std::getline(in, line)) {
        result.error = parser.Line(line, ++number, result.settings);
    }
    // getline fails alike at the end of the file and on a read error; bad() tells the two apart.
    if (result.Ok() && in.bad()) {
        result.error = "hueroll: " + fileName + ": cannot read the settings file";
    }
    if (result.Ok()) {
        result.error = parser.Missing();
    }
    // Lines before the error have already filled some fields; they are dropped.
    if (!result.Ok()) {
        result.settings = BuildSettings{};
    }
    return result;
}
