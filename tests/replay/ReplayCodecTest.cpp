/*
 * Checks the binary form of a replay and the link text that carries bytes in a URL. A sample
 * replay goes through encoding and back, and is then cut short or altered byte by byte to see that
 * decoding refuses it with a message naming the reason. Several tests write to fixed byte offsets,
 * so a change to the layout or to the sample's first fields means changing those offsets as well.
 * The link text tests stand apart and use plain byte lists.
 */
#include "replay/ReplayCodec.h"
#include "replay/LinkText.h"

#include <gtest/gtest.h>

namespace {
using Kind = ReplayInput::Kind;

// The decoder's rules shape this sample: saved keys ascend by byte value, which puts "Skin" before
// "best", and the last input, at step 70004, lies within the 70010 steps. Several inputs share a
// step, and the numbers reach both ends of their ranges.
Replay Sample() {
    Replay r;
    r.generator = {1u, 0xdeadbeefu, 0u, 0xffffffffu};
    r.step = 1.0f / 120.0f;
    r.adsFill = false;
    r.saved = {{"Skin", 7}, {"best", 41}, {"coins", -3}, {"paid5", INT32_MAX}, {"z", INT32_MIN}};
    r.inputs = {{1, Kind::Resize, 1080, 1920},  {30, Kind::Press, 128, 0},
                {30, Kind::Back, 0, 0},         {36, Kind::Release, 128, 0},
                {90, Kind::Press, 255, 7},      {91, Kind::Release, 255, 7},
                {500, Kind::AdWatched, 0, 0},   {70000, Kind::Press, 3, 3},
                {70000, Kind::AdClosed, 0, 0},  {70002, Kind::Release, 9, 3},
                {70003, Kind::Entered, 255, 3}, {70004, Kind::Entered, 0, 0}};
    r.steps = 70010;
    r.claims = {41, 40, -3, 0x0123456789abcdefull};
    return r;
}

std::optional<Replay> Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    return ReplayCodec::Decode(bytes, error);
}
} // namespace

TEST(ReplayCodec, EveryFieldComesBackAndSamePositionsAreShort) {
    const Replay r = Sample();
    const auto bytes = ReplayCodec::Encode(r);
    std::string error;
    const auto back = Decode(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
    // Moving the two releases that sit on their press's cell off it costs two bytes each.
    Replay moved = r;
    // Three releases are moved but only two cost anything. The third is at 9,3 after a press at
    // 3,3, so its position was already written out, and 8,3 takes no more room.
    for (ReplayInput& in : moved.inputs) {
        if (in.kind == Kind::Release) {
            in.x = uint16_t(in.x ^ 1);
        }
    }
    EXPECT_EQ(ReplayCodec::Encode(moved).size(), bytes.size() + 2 * 2);
}

TEST(ReplayCodec, EveryCutShortEncodingIsRefusedWithALine) {
    const auto bytes = ReplayCodec::Encode(Sample());
    // Stops one short of the full size, as the complete encoding is valid. Length 0 is included.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_FALSE(Decode(cut, error)) << n;
        EXPECT_EQ(error.rfind("replay: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ReplayCodec, HostileFieldsAreRefusedByName) {
    const auto good = ReplayCodec::Encode(Sample());
    // Offsets: mark 0-2, format 3, simulation 4, generator 5-20, step 21-24, flags 25, saved
    // count 26, first key length 27.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* says;
    };
    // The altered numbers sit just past their limits. The step is little-endian, so 0xc0 and 0x7f
    // in its two high bytes make a NaN. The saved count 0x81 0x02 is 1 + 2 * 128 = 257, one over
    // 256. A 'z' turns the first key into "zkin", which no longer sorts before "best". Bytes of
    // 0xff each say that another follows, so the number does not end within ten.
    const Case cases[] = {
        {"mark", [](auto& b) { b[0] = 'X'; }, "not a replay"},
        {"format", [](auto& b) { b[3] = 2; }, "format version 2, this build reads version 1"},
        {"simulation", [](auto& b) { b[4] = 9; },
         "made by hueroll simulation version 9, this build runs hueroll simulation version 2"},
        {"NaN step", [](auto& b) { b[23] = 0xc0, b[24] = 0x7f; }, "a step outside"},
        {"zero step", [](auto& b) { std::fill(b.begin() + 21, b.begin() + 25, 0); },
         "a step outside"},
        {"flags", [](auto& b) { b[25] = 2; }, "unknown flags"},
        {"saved count", [](auto& b) { b[26] = 0x81, b[27] = 0x02; }, "over its bound 256"},
        {"key length", [](auto& b) { b[27] = 65; }, "over its bound 64"},
        {"key character", [](auto& b) { b[28] = ' '; }, "outside printable ASCII"},
        {"key order", [](auto& b) { b[28] = 'z'; }, "keys out of order"},
        {"trailing", [](auto& b) { b.push_back(0); }, "bytes after the end"},
        {"endless number", [](auto& b) { std::fill(b.begin() + 26, b.end(), 0xff); },
         "longer than ten bytes"},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(Decode(bytes, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayCodec, CountsBeyondTheInputAreRefusedBeforeAnyRoomIsMade) {
    Replay r;
    r.steps = 10;
    auto bytes = ReplayCodec::Encode(r);
    // The input count (0) sits before the 12 bytes of steps and claims: claim a million.
    const size_t at = bytes.size() - 13;
    ASSERT_EQ(bytes[at], 0);
    // Seven bits a byte, lowest first: 0xc0 0x84 0x3d is 64 + 4 * 128 + 61 * 16384 = 1000000. The
    // two added bytes go in behind the first, which leaves the 12 bytes of steps and claims whole.
    bytes[at] = 0xc0;
    bytes.insert(bytes.begin() + long(at) + 1, {0x84, 0x3d});
    std::string error;
    EXPECT_FALSE(Decode(bytes, error));
    EXPECT_NE(error.find("more inputs than bytes left"), std::string::npos) << error;

    Replay late;
    late.steps = 5;
    late.inputs = {{6, Kind::Back, 0, 0}};
    // Encode writes the impossible input without complaint; the check belongs to Decode.
    EXPECT_FALSE(Decode(ReplayCodec::Encode(late), error));
    EXPECT_NE(error.find("an input past the last step"), std::string::npos) << error;

    // An entry names a field by its place and a form of the code, both bounded.
    for (const auto& [entry, says] :
         {std::pair{ReplayInput{1, Kind::Entered, 256, 0}, "over its bound 255"},
          std::pair{ReplayInput{1, Kind::Entered, 0, 4}, "an entry of an unknown code form"}}) {
        // Replaces the late input, and step 1 is within the 5 steps, so only the entry's own
        // fields can be refused.
        late.inputs = {entry};
        EXPECT_FALSE(Decode(ReplayCodec::Encode(late), error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }

    // The size is judged before the contents: these zeros have no valid format version either, yet
    // the message is about the size.
    EXPECT_FALSE(Decode(std::vector<uint8_t>(ReplayCodec::kMaxBytes + 1, 0), error));
    EXPECT_NE(error.find("over 1048576 bytes"), std::string::npos) << error;
}

TEST(LinkText, RoundTripsEveryLengthInTheUrlAlphabet) {
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 40; ++n) {
        const std::string text = LinkText::Encode(bytes);
        // Four characters for three bytes, rounded up and without padding: 1 byte gives 2
        // characters, 2 give 3 and 3 give 4.
        EXPECT_EQ(text.size(), (bytes.size() * 4 + 2) / 3);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_"),
                  std::string::npos);
        std::string error;
        const auto back = LinkText::Decode(text, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, bytes);
        // Grows the input after the check, so the first round covers the empty list and the last
        // one 39 bytes.
        bytes.push_back(uint8_t(n * 37 + 251));
    }
    // Reaches both characters special to the URL alphabet: the bits split into 62, 63 and, filled
    // up with two zeros, 60, which are '-', '_' and '8'.
    EXPECT_EQ(LinkText::Encode(std::vector<uint8_t>{0xfb, 0xff}), "-_8");
}

TEST(LinkText, RefusesWhatNoEncodingGives) {
    // Five or nine characters leave one over after the groups of four, and its 6 bits cannot hold
    // a byte. "AB" has 12 bits for one byte, and the spare four end in a 1 where an encoder leaves
    // zeros.
    const std::pair<std::string, const char*> cases[] = {
        {"AB+C", "outside base64url at 2"},
        {"ABC=", "outside base64url at 3"},
        {"ABCDE", "a length no encoding has"},
        {"AB", "stray bits"},
        {std::string(9, 'A'), "a length no encoding has"},
    };
    for (const auto& [text, says] : cases) {
        std::string error;
        EXPECT_FALSE(LinkText::Decode(text, error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << text << ": " << error;
    }
    std::string error;
    // Twelve characters would be a valid length, so it is the limit of 8 passed here that refuses
    // them. It counts characters of text, not decoded bytes.
    EXPECT_FALSE(LinkText::Decode(std::string(12, 'A'), error, 8));
    EXPECT_NE(error.find("over 8 characters"), std::string::npos) << error;
}
