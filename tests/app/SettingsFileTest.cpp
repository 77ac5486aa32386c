/*
 * Checks the reading of the settings file: which texts are accepted, which field each key fills,
 * and the exact error line a bad text gives. Many cases take one valid text, change a single line
 * of it and parse the result from a string, so a failure points at that change. The tests on disk
 * write such texts into a temporary folder and go through Load, which adds the errors that concern
 * the path itself. The last test reads the settings file of the source tree, so an edit to that
 * file can fail here too.
 */
#include "config/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {
// Every key with a value telling it apart from the others.
const char* const kValidText = "promo_code_1 = CODE\n"
                               "promo_code_2 = code\n"
                               "promo_code_3 = Code\n"
                               "ad_unit_banner = banner\n"
                               "ad_unit_interstitial = interstitial\n"
                               "ad_unit_rewarded = rewarded\n"
                               "leaderboard_id = board\n"
                               "url_store = https://x.example/store\n"
                               "url_privacy = https://x.example/privacy\n"
                               "url_social = https://x.example/social\n";

// Parses from memory under the name "test.settings", which the expected errors then carry in place
// of a path.
SettingsFile::Result ParseText(const std::string& text) {
    std::istringstream in(text);
    return SettingsFile::Parse(in, "test.settings");
}

// kValidText with the line holding `key` replaced by `replacement` (which may be empty).
std::string Replaced(const std::string& key, const std::string& replacement) {
    // The key must be in kValidText: otherwise find gives npos, `end` wraps round to 0 and replace
    // throws std::out_of_range. The cut runs from the key to just past its newline, so a
    // replacement has to bring its own newline; with an empty one the line goes and those below
    // move up by one.
    std::string text = kValidText;
    const size_t start = text.find(key + " =");
    const size_t end = text.find('\n', start) + 1;
    return text.replace(start, end - start, replacement);
}

// `suffix` is what a test added to the value of url_social; the other values must be those of
// kValidText. The promo codes there differ only in case, so a reader that folded case or mixed up
// the three fields would fail here.
void ExpectFields(const BuildSettings& s, const std::string& suffix) {
    EXPECT_EQ(s.promoCode1, "CODE");
    EXPECT_EQ(s.promoCode2, "code");
    EXPECT_EQ(s.promoCode3, "Code");
    EXPECT_EQ(s.adUnitBanner, "banner");
    EXPECT_EQ(s.adUnitInterstitial, "interstitial");
    EXPECT_EQ(s.adUnitRewarded, "rewarded");
    EXPECT_EQ(s.leaderboardId, "board");
    EXPECT_EQ(s.urlStore, "https://x.example/store");
    EXPECT_EQ(s.urlPrivacy, "https://x.example/privacy");
    EXPECT_EQ(s.urlSocial, "https://x.example/social" + suffix);
}

TEST(SettingsFileTest, EveryKeyReachesItsOwnField) {
    const SettingsFile::Result result = ParseText(kValidText);
    ASSERT_TRUE(result.Ok()) << result.error;
    ExpectFields(result.settings, "");
}

TEST(SettingsFileTest, CommentsBlanksAndLineEndingsAreIgnored) {
    // The value of url_social holds a second '=', which has to stay in it: only the first one on a
    // line parts key from value. The blank space around both and the trailing comment are dropped.
    const std::string text =
        "\xEF\xBB\xBF# heading comment\n"
        "\n"
        "   \t  \n" +
        Replaced("url_social", "\t url_social\t=  https://x.example/social?a=b  "
                               "# trailing comment\n") +
        "# promo_code_1 = commented out, so not a duplicate\n";
    // With CR LF line ends, a carriage return left on a line would end up in a value or turn a
    // blank line into an error.
    std::string withCrLf;
    for (const char c : text) {
        withCrLf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    const SettingsFile::Result result = ParseText(withCrLf);
    ASSERT_TRUE(result.Ok()) << result.error;
    ExpectFields(result.settings, "?a=b");
}

struct BadCase {
    std::string text;
    const char* error;
};

TEST(SettingsFileTest, BadFilesGiveOneLineNamingFileAndLine) {
    // The case without the three promo codes cuts its text at an offset taken from kValidText.
    // That fits because the removed url_store line comes after ad_unit_banner.
    const BadCase cases[] = {
        {Replaced("ad_unit_banner", "ad_unit_banne = banner\n"),
         "hueroll: test.settings:4: unknown key 'ad_unit_banne'"},
        {Replaced("url_social", "") + "URL_SOCIAL = x\n",
         "hueroll: test.settings:10: unknown key 'URL_SOCIAL'"},
        {Replaced("promo_code_2", "") + "# promo_code_2 = code\n",
         "hueroll: test.settings: missing key(s) promo_code_2"},
        {Replaced("promo_code_2", "\n"), "hueroll: test.settings: missing key(s) promo_code_2"},
        {Replaced("url_store", "").erase(0, std::string(kValidText).find("ad_unit_banner")),
         "hueroll: test.settings: missing key(s) promo_code_1, promo_code_2, promo_code_3, "
         "url_store"},
        {"", "hueroll: test.settings: missing key(s) promo_code_1, promo_code_2, promo_code_3, "
             "ad_unit_banner, ad_unit_interstitial, ad_unit_rewarded, leaderboard_id, url_store, "
             "url_privacy, url_social"},
        {Replaced("leaderboard_id", "leaderboard_id hueroll_highscore\n"),
         "hueroll: test.settings:7: expected 'key = value', got 'leaderboard_id "
         "hueroll_highscore'"},
        {std::string(kValidText) + "url_store = https://other.example\n",
         "hueroll: test.settings:11: duplicate key 'url_store' (first on line 8)"},
        {Replaced("promo_code_3", " = Code\n"), "hueroll: test.settings:3: no key before '='"},
        {Replaced("url_privacy", "url_privacy =   \n"),
         "hueroll: test.settings:9: key 'url_privacy' has no value"},
        // '#' always starts a comment, so it cannot be part of a value.
        {Replaced("promo_code_1", "promo_code_1 = #CODE\n"),
         "hueroll: test.settings:1: key 'promo_code_1' has no value"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsFile::Result result = ParseText(c.text);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

class SettingsFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("hueroll-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder whose name comes up again once
        // its process id is reused.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = dir / name;
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before a test loads the file.
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir;
};

// A fault in the text is reported with the full path and the line, here 8 for url_store. A path
// that is absent or a directory has no line to name and gets a message of its own.
TEST_F(SettingsFileOnDiskTest, LoadNamesThePathInEveryError) {
    const std::filesystem::path bad =
        Write("bad.settings", Replaced("url_store", "url_stor = x\n"));
    EXPECT_EQ(SettingsFile::Load(bad).error,
              "hueroll: " + bad.string() + ":8: unknown key 'url_stor'");

    const std::filesystem::path missing = dir / "missing.settings";
    EXPECT_EQ(SettingsFile::Load(missing).error,
              "hueroll: " + missing.string() + ": no such settings file");

    EXPECT_EQ(SettingsFile::Load(dir).error,
              "hueroll: " + dir.string() + ": is a directory, not a settings file");

    const SettingsFile::Result good = SettingsFile::Load(Write("good.settings", kValidText));
    ASSERT_TRUE(good.Ok()) << good.error;
    ExpectFields(good.settings, "");
}

TEST(SettingsFileTest, ShippedFileLoadsWithOneCodeInThreeCapitalisations) {
    // The codes must be equal once lowercased, yet pairwise different as written, so changing one
    // of them in the file means changing all three alike.
    const SettingsFile::Result result =
        SettingsFile::Load(std::filesystem::path(HUEROLL_SOURCE_DIR) / "data/hueroll.settings");
    ASSERT_TRUE(result.Ok()) << result.error;
    const BuildSettings& s = result.settings;
    const auto lower = [](std::string text) {
        // std::tolower is defined only for values an unsigned char can hold (and EOF), hence the
        // parameter type: a negative char passed straight on would be undefined behaviour.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    // Only the first code's length is checked; the lowercase comparisons below carry it over to
    // the other two.
    EXPECT_EQ(s.promoCode1.size(), 11u);
    EXPECT_EQ(lower(s.promoCode1), lower(s.promoCode2));
    EXPECT_EQ(lower(s.promoCode1), lower(s.promoCode3));
    EXPECT_NE(s.promoCode1, s.promoCode2);
    EXPECT_NE(s.promoCode1, s.promoCode3);
    EXPECT_NE(s.promoCode2, s.promoCode3);
    for (const std::string* url : {&s.urlStore, &s.urlPrivacy, &s.urlSocial}) {
        EXPECT_TRUE(url->starts_with("https://")) << *url;
    }
}
} // namespace
