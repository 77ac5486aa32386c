/*
 * Checks the pictures that RegisterSprites() paints and the registry that holds them. One table of
 * names and sizes drives tests of pixel format, clear margins, icon coverage and uniqueness, all
 * reading the RGBA bytes found by name. The last test follows one picture through release and
 * repainting. Registration happens once for the whole suite, so the tests share the registry.
 */
#include "scenes/Sprites.h"

#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
// Name and pixel size a registered sprite must have; loops over the table also use the size to
// tell icons from the larger shapes.
struct Expected {
    const char* name;
    int width;
    int height;
};

const Expected kSprites[] = {
    {"panel", 256, 256},
    {"circle", 256, 256},
    {"ring", 256, 256},
    {"bar", 256, 64},
    {"edge_glow", 256, 256},
    {"icon_sound_on", 128, 128},
    {"icon_sound_off", 128, 128},
    {"icon_help", 128, 128},
    {"icon_skins", 128, 128},
    {"icon_challenges", 128, 128},
    {"icon_leaderboard", 128, 128},
    {"icon_rate", 128, 128},
    {"icon_social", 128, 128},
    {"icon_privacy", 128, 128},
    {"icon_home", 128, 128},
    {"icon_continue", 128, 128},
    {"icon_pause", 128, 128},
    {"icon_resume", 128, 128},
    {"icon_restart", 128, 128},
    {"icon_close", 128, 128},
    {"icon_check", 128, 128},
    {"icon_coin", 128, 128},
    {"icon_tap", 128, 128},
    {"icon_assist_on", 128, 128},
    {"icon_assist_off", 128, 128},
};

// Rows are stored one after another with four bytes per pixel, alpha last: in a 128 wide picture,
// x 2 and y 1 give (128 + 2) * 4 + 3 = 523. The coordinates are not checked, so callers must stay
// inside the picture.
uint8_t AlphaAt(const SpriteImage& s, int x, int y) {
    return s.rgba[(size_t(y) * size_t(s.width) + size_t(x)) * 4 + 3];
}

class SpritesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterSprites(); }
};

TEST_F(SpritesTest, EveryNameIsAWhiteAntialiasedShapeOfItsSize) {
    for (const Expected& e : kSprites) {
        SCOPED_TRACE(e.name);
        const SpriteImage* s = Sprites::Find(e.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, e.width);
        EXPECT_EQ(s->height, e.height);
        // An assertion, because the loop below reads four bytes at a time and relies on the full
        // size.
        ASSERT_EQ(s->rgba.size(), size_t(e.width) * size_t(e.height) * 4);
        size_t opaque = 0;
        size_t clear = 0;
        size_t partial = 0;
        bool white = true;
        for (size_t i = 0; i < s->rgba.size(); i += 4) {
            // Gathered into one flag, so a wrongly coloured picture gives one failure instead of
            // thousands.
            white = white && s->rgba[i] == 255 && s->rgba[i + 1] == 255 && s->rgba[i + 2] == 255;
            const uint8_t a = s->rgba[i + 3];
            opaque += a == 255 ? 1 : 0;
            clear += a == 0 ? 1 : 0;
            partial += a > 0 && a < 255 ? 1 : 0;
        }
        EXPECT_TRUE(white) << "only alpha carries the shape, so Image.color tints it";
        EXPECT_GT(opaque, 0u) << "a solid core";
        EXPECT_GT(clear, 0u) << "not fully opaque";
        EXPECT_GT(partial, 0u) << "soft edges";
    }
}

TEST_F(SpritesTest, ShapesStayInsideTheirPictureAndIconsAreBold) {
    for (const Expected& e : kSprites) {
        // Left out since this sprite is meant to be opaque right at its border, which has a test
        // of its own.
        if (std::string(e.name) == "edge_glow") {
            continue;
        }
        SCOPED_TRACE(e.name);
        const SpriteImage& s = *Sprites::Find(e.name);
        for (int x = 0; x < s.width; ++x) {
            EXPECT_EQ(AlphaAt(s, x, 0), 0) << "clipped at the top, x " << x;
            EXPECT_EQ(AlphaAt(s, x, s.height - 1), 0) << "clipped at the bottom, x " << x;
        }
        for (int y = 0; y < s.height; ++y) {
            EXPECT_EQ(AlphaAt(s, 0, y), 0) << "clipped on the left, y " << y;
            EXPECT_EQ(AlphaAt(s, s.width - 1, y), 0) << "clipped on the right, y " << y;
        }
        // In this table the width 128 marks the icons; the other shapes are 256 wide.
        if (s.width == 128) {
            double covered = 0.0;
            for (size_t i = 3; i < s.rgba.size(); i += 4) {
                // Alpha counts as a fraction of a pixel, so soft edges add their part. Of 16384
                // pixels, an icon must cover between about 1638 and 9830.
                covered += s.rgba[i] / 255.0;
            }
            const double share = covered / double(s.width * s.height);
            EXPECT_GT(share, 0.1) << "readable at phone size";
            EXPECT_LT(share, 0.6);
        }
    }
}

TEST_F(SpritesTest, EdgeGlowIsOpaqueAtTheBorderAndClearInTheMiddle) {
    const SpriteImage& s = *Sprites::Find("edge_glow");
    const int mid = s.width / 2;
    EXPECT_GT(AlphaAt(s, 0, mid), 240);
    EXPECT_GT(AlphaAt(s, mid, 0), 240);
    EXPECT_GT(AlphaAt(s, s.width - 1, mid), 240);
    EXPECT_GT(AlphaAt(s, mid, s.height - 1), 240);
    EXPECT_EQ(AlphaAt(s, mid, mid), 0);
    // Fades monotonically inward.
    for (int x = 1; x < mid; ++x) {
        // Neighbours may be equal, so flat stretches are fine as long as alpha does not rise
        // towards the middle.
        EXPECT_LE(AlphaAt(s, x, mid), AlphaAt(s, x - 1, mid)) << x;
    }
}

TEST_F(SpritesTest, NoTwoNamesShareAPicture) {
    for (size_t i = 0; i < std::size(kSprites); ++i) {
        for (size_t j = i + 1; j < std::size(kSprites); ++j) {
            // Compares the whole pixel data, which also catches two names painted by the same
            // shape.
            EXPECT_NE(Sprites::Find(kSprites[i].name)->rgba, Sprites::Find(kSprites[j].name)->rgba)
                << kSprites[i].name << " and " << kSprites[j].name;
        }
    }
}
} // namespace

// The renderer lets the pixels go once uploaded; a re-made atlas needs the same picture back.
TEST_F(SpritesTest, ReleasedPixelsArePaintedAgainTheSameAndKeptWhenNothingCanRepaint) {
    // A copy, because releasing empties the vector inside the registry.
    const std::vector<uint8_t> before = Sprites::Find("panel")->rgba;
    const uint64_t serial = Sprites::Find("panel")->serial;
    Sprites::Release("panel");
    EXPECT_TRUE(Sprites::Find("panel")->rgba.empty());
    EXPECT_EQ(Sprites::Find("panel")->width, 256);
    // Painted() restores the pixels, while Find() just reports what is there at the moment.
    EXPECT_EQ(Sprites::Painted("panel")->rgba, before);
    EXPECT_EQ(Sprites::Find("panel")->serial, serial) << "the same registration";

    // Registered from ready pixels with nothing that could paint them again, so Release() has to
    // keep them.
    SpriteImage dot;
    dot.width = 1;
    dot.height = 1;
    dot.rgba = {1, 2, 3, 4};
    Sprites::Register("sprites_test_dot", dot);
    const uint64_t first = Sprites::Find("sprites_test_dot")->serial;
    Sprites::Release("sprites_test_dot");
    EXPECT_EQ(Sprites::Find("sprites_test_dot")->rgba, dot.rgba);
    // Registering the name again counts as a new picture even with equal pixels, so the serial
    // must change.
    Sprites::Register("sprites_test_dot", dot);
    EXPECT_NE(Sprites::Find("sprites_test_dot")->serial, first);
    EXPECT_EQ(Sprites::Painted("no_such_sprite"), nullptr);
}
