// The settings file and input scripts come from the user: whatever they hold, reading them
// ends at once with one short, printable line, or with what they mean.
#include "config/SettingsFile.h"
#include "config/TextFile.h"
#include "session/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {
namespace fs = std::filesystem;

const char* const kSettings = "promo_code_1 = A\npromo_code_2 = a\npromo_code_3 = b\n"
                              "ad_unit_banner = x\nad_unit_interstitial = y\n"
                              "ad_unit_rewarded = z\nleaderboard_id = l\n"
                              "url_store = https://s.example\nurl_privacy = https://p.example\n"
                              "url_social = https://o.example\n";

// Puts both loaders behind one signature that returns just the error, so the same bad paths can go
// through each.
struct Reader {
    const char* kind;
    // The error of loading `path`, empty when it loads.
    std::function<std::string(const fs::path&)> load;
};

// The order matters: the excerpt test takes the settings loader as kReaders[0] and the script
// loader as kReaders[1].
const Reader kReaders[] = {
    {"settings", [](const fs::path& p) { return SettingsFile::Load(p).error; }},
    {"script", [](const fs::path& p) { return InputScript::Load(p).error; }},
};

// Accepts bytes 0x20 to 0x7e. A newline fails too, so text that passes is also a single line;
// empty text passes.
bool Printable(const std::string& line) {
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            return false;
        }
    }
    return true;
}

class UntrustedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("hueroll-text-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path path = dir / name;
        // Binary mode keeps the bytes as given, NULs included. Opening truncates an earlier file
        // of the same name, which lets a loop reuse one name.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir;
};
} // namespace

TEST_F(UntrustedTextTest, WhatIsNotASmallRegularFileIsRefusedAtOnceInOneLine) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path path;
        const char* says;
    };
    const Case cases[] = {
        {"endless device", "/dev/zero", "is not a regular file"},
        // No writer ever comes: a blocking open would wait forever.
        {"fifo", dir / "fifo", "is not a regular file"},
        {"folder", dir, "is a directory"},
        {"too large", Write("big", std::string(40 * 1024 * 1024, '#')), "is larger than"},
        {"one long line", Write("long", "1 tap\n" + std::string(10000, 'x') + "\n"),
         ":2: line longer than 4096 bytes"},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.kind) + ": " + c.name);
            const std::string error = reader.load(c.path);
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
            // The path is counted apart, as its length depends on the temporary folder. Fewer than
            // 200 bytes for the rest leave no room to echo the 10000-byte line.
            EXPECT_LT(error.size(), 200u + c.path.string().size());
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
    }
}

TEST_F(UntrustedTextTest, AByteOrderMarkMayStartEither) {
    // The mark in UTF-8. Were it kept, the first settings key would be unknown and the script's
    // first line would not start with its frame number.
    const std::string bom = "\xEF\xBB\xBF";
    const SettingsFile::Result settings = SettingsFile::Load(Write("s", bom + kSettings));
    EXPECT_TRUE(settings.Ok()) << settings.error;
    EXPECT_EQ(settings.settings.promoCode1, "A");
    const InputScript::Result script = InputScript::Load(Write("i", bom + "3 back\n"));
    ASSERT_TRUE(script.Ok()) << script.error;
    ASSERT_EQ(script.actions.size(), 1u);
    EXPECT_EQ(script.actions[0].frame, 3);
    // Only at the very start: elsewhere it is a stray byte.
    EXPECT_FALSE(InputScript::Load(Write("j", "1 back\n" + bom + "3 back\n")).Ok());
}

TEST_F(UntrustedTextTest, ErrorsQuoteAShortEscapedExcerptOfTheInput) {
    // The length 8 is given because the literal holds a NUL, which would end it early. Even with
    // 3000 q's the line stays under 4096 bytes, so it gets past the length check and is refused
    // for its content.
    const std::string hostile = std::string("\x1b[2J\a\0zz", 8) + std::string(3000, 'q');
    struct Case {
        const char* name;
        std::string text;
        std::function<std::string(const fs::path&)> load;
        const char* expected;
    };
    // An excerpt is cut to 40 bytes of input, counted before escaping: the 8 bytes up to "zz" and
    // 32 q's, then dots for the rest. The first control byte, the bell and the NUL come out as
    // four characters each.
    const Case cases[] = {
        {"script action", "5 " + hostile + "\n", kReaders[1].load,
         ":1: unknown action '\\x1b[2J\\x07\\x00zzqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq'..."},
        {"settings key", hostile + " = v\n", kReaders[0].load,
         ":1: unknown key '\\x1b[2J\\x07\\x00zzqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq'..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Write("f", c.text);
        const std::string error = c.load(path);
        EXPECT_EQ(error, "hueroll: " + path.string() + c.expected);
        EXPECT_TRUE(Printable(error)) << error;
    }
}

TEST_F(UntrustedTextTest, ASettingsValueWithANulOrAControlByteIsRefused) {
    const std::string text = kSettings;
    const size_t at = text.find("https://s.example") + 9;
    for (const char bad : {'\0', '\x1b', '\x7f', '\t'}) {
        SCOPED_TRACE(int(bad));
        std::string edited = text;
        // The overload with a count takes the NUL as one more byte; a C string would end at it.
        edited.insert(at, 1, bad);
        const fs::path path = Write("s", edited);
        const SettingsFile::Result result = SettingsFile::Load(path);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find(":8: the value of 'url_store' holds a control byte"),
                  std::string::npos)
            << result.error;
        EXPECT_TRUE(Printable(result.error)) << result.error;
        // The refused value must not reach its field, not even the part before the bad byte.
        EXPECT_EQ(result.settings.urlStore, "");
    }
}

TEST(TextFileTest, EscapeLeavesPrintableTextAndWritesEveryOtherByteAsAnEscape) {
    EXPECT_EQ(TextFile::Escape("coins"), "coins");
    // Newline and tab get their short forms, the other unprintable bytes \x and two hex digits.
    // Backslash and single quote are escaped although printable, so input cannot pass for an
    // escape or close the quotes of an excerpt early.
    EXPECT_EQ(TextFile::Escape(std::string("a\0b\n\t\x1b\xff\\'", 9)),
              "a\\x00b\\n\\t\\x1b\\xff\\\\\\'");
    // 40 bytes is the longest text shown whole; a 41st is dropped and marked by the dots after the
    // closing quote.
    EXPECT_EQ(TextFile::Excerpt(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
    EXPECT_EQ(TextFile::Excerpt(std::string(41, 'x')), "'" + std::string(40, 'x') + "'...");
}
