/*
 * Turns a replay into bytes and back, both ways walking one fixed order: header, saved values,
 * inputs, claims. Encode writes what it is given without checking it; the limits are applied on
 * reading. Decode passes a single ByteReader through the four stages, stops at the first that
 * returns false, and takes the reason from the reader. Inputs are stored as differences from
 * earlier ones, so EncodeInputs and DecodeInputs must keep the same running state (last step, last
 * pointer cell, whether there was one) or all that follows is misread.
 */
#include "replay/ReplayCodec.h"

#include "replay/ByteReader.h"
#include "replay/ByteWriter.h"

#include <cstring>

namespace {
constexpr std::string_view kMagic = "HRP";
// An input's first varint: steps since the previous input, then one bit for "at the previous
// pointer cell" and three bits of kind.
constexpr unsigned kKindBits = 4;
constexpr uint32_t kSamePosition = 8;

// The bits of a float, as std::bit_cast would give them (the web's libc++ has none).
uint32_t BitsOf(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void EncodeInputs(ByteWriter& w, const std::vector<ReplayInput>& inputs) {
    w.Varint(inputs.size());
    uint32_t lastStep = 0;
    uint16_t lastX = 0;
    uint16_t lastY = 0;
    bool pointerSeen = false;
    for (const ReplayInput& in : inputs) {
        const bool pointer =
            in.kind == ReplayInput::Kind::Press || in.kind == ReplayInput::Kind::Release;
        // The last cell starts as 0,0 without having been pressed, so a first press at 0,0 is
        // still written in full. The reader refuses the flag before a first pointer input.
        const bool same = pointer && pointerSeen && in.x == lastX && in.y == lastY;
        // With a gap of 5 steps, the same cell and a kind of value 1 this writes 5 * 16 + 8 + 1 =
        // 89; the reader gets back 89 >> 4 = 5, 89 & 8 set and 89 & 7 = 1. Steps must not go down
        // from one input to the next: the unsigned difference would wrap to a huge gap.
        w.Varint((uint64_t(in.step - lastStep) << kKindBits) | (same ? kSamePosition : 0) |
                 uint64_t(in.kind));
        lastStep = in.step;
        if (pointer && !same) {
            // A pointer cell takes one byte per axis, so cells must stay below 256. Window sizes
            // and field indices share the same members but can be larger, hence the varints below.
            w.Byte(uint8_t(in.x));
            w.Byte(uint8_t(in.y));
        } else if (in.kind == ReplayInput::Kind::Resize) {
            w.Varint(in.x);
            w.Varint(in.y);
        } else if (in.kind == ReplayInput::Kind::Entered) {
            w.Varint(in.x);
            w.Byte(uint8_t(in.y));
        }
        // Only pointer inputs move the remembered cell, so a resize or an entry between two taps
        // on one cell does not cost the second tap its short form.
        if (pointer) {
            pointerSeen = true;
            lastX = in.x;
            lastY = in.y;
        }
    }
}

bool DecodeSaved(ByteReader& r, Replay& replay) {
    uint64_t count = 0;
    if (!r.Varint(count, ReplayCodec::kMaxSaved)) {
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        if (!r.Varint(length, ReplayCodec::kMaxKeyLength)) {
            return false;
        }
        std::string key;
        // Refused here, ahead of KeyFits, which would also turn it down but with a message about
        // characters.
        if (length == 0) {
            return r.Fail("an empty key");
        }
        if (!r.Text(size_t(length), key)) {
            return false;
        }
        if (!ReplayCodec::KeyFits(key)) {
            return r.Fail("a key with a character outside printable ASCII");
        }
        // Strictly ascending, which rules out duplicates too: "a", "b", "b" fails at the second
        // "b". Encode writes the entries as they stand, so a list in another order would be
        // written but not read back.
        if (!replay.saved.empty() && key <= replay.saved.back().first) {
            return r.Fail("keys out of order");
        }
        int64_t value = 0;
        if (!r.Signed(value, INT32_MIN, INT32_MAX)) {
            return false;
        }
        replay.saved.emplace_back(std::move(key), int32_t(value));
    }
    return true;
}

// `last` is not simply the previous input: it holds that input's step but the cell of the latest
// press or release.
bool DecodeInput(ByteReader& r, ReplayInput& in, bool& pointerSeen, const ReplayInput& last) {
    uint64_t head = 0;
    if (!r.Varint(head, uint64_t(ReplayCodec::kMaxSteps) << kKindBits)) {
        return false;
    }
    // Cannot overflow: the gap is bounded by the read above and last.step passed the check below
    // in its own turn, so the sum is at most twice kMaxSteps, 8,640,000.
    in.step = last.step + uint32_t(head >> kKindBits);
    // Checked before the cast, so that no value without an enumerator reaches the switch in
    // ReplayPlayer.
    if ((head & 7) >= ReplayInput::kKinds) {
        return r.Fail("an input of unknown kind");
    }
    in.kind = ReplayInput::Kind(head & 7);
    const bool same = (head & kSamePosition) != 0;
    const bool pointer =
        in.kind == ReplayInput::Kind::Press || in.kind == ReplayInput::Kind::Release;
    if (in.step > ReplayCodec::kMaxSteps) {
        return r.Fail("an input past the last step");
    }
    if (same && !(pointer && pointerSeen)) {
        return r.Fail("an input at a previous pointer cell that has none");
    }
    if (pointer) {
        // Starts from the remembered cell and is overwritten only when the input carries its own
        // two bytes.
        uint8_t x = uint8_t(last.x);
        uint8_t y = uint8_t(last.y);
        if (!same && !(r.Byte(x) && r.Byte(y))) {
            return false;
        }
        in.x = x;
        in.y = y;
        pointerSeen = true;
    } else if (in.kind == ReplayInput::Kind::Resize) {
        uint64_t w = 0;
        uint64_t h = 0;
        if (!r.Varint(w, UINT16_MAX) || !r.Varint(h, UINT16_MAX)) {
            return false;
        }
        // The player divides width by height for the camera's aspect, so a zero must not get
        // through.
        if (w == 0 || h == 0) {
            return r.Fail("a window of no size");
        }
        in.x = uint16_t(w);
        in.y = uint16_t(h);
    } else if (in.kind == ReplayInput::Kind::Entered) {
        uint64_t field = 0;
        uint8_t form = 0;
        if (!r.Varint(field, ReplayInput::kMaxField) || !r.Byte(form)) {
            return false;
        }
        if (form > ReplayInput::kCodeForms) {
            return r.Fail("an entry of an unknown code form");
        }
        in.x = uint16_t(field);
        in.y = form;
    }
    return true;
}

bool DecodeInputs(ByteReader& r, Replay& replay) {
    uint64_t count = 0;
    if (!r.Varint(count, ReplayCodec::kMaxBytes)) {
        return false;
    }
    // Each input takes a byte at least: a count beyond what is left is refused before any
    // room is made for it.
    if (count > r.Left()) {
        return r.Fail("more inputs than bytes left");
    }
    replay.inputs.reserve(size_t(count));
    bool pointerSeen = false;
    ReplayInput last;
    for (uint64_t i = 0; i < count; ++i) {
        ReplayInput in;
        if (!DecodeInput(r, in, pointerSeen, last)) {
            return false;
        }
        // Must mirror what EncodeInputs remembers: the step of any input, the cell of pointer
        // inputs alone.
        if (in.kind == ReplayInput::Kind::Press || in.kind == ReplayInput::Kind::Release) {
            last.x = in.x;
            last.y = in.y;
        }
        last.step = in.step;
        replay.inputs.push_back(in);
    }
    return true;
}

bool DecodeHeader(ByteReader& r, Replay& replay) {
    std::string mark;
    uint8_t format = 0;
    if (r.Left() < 4 || !r.Text(3, mark) || mark != kMagic) {
        r.Seek(0);
        return r.Fail("not a replay (no HRP mark)");
    }
    // Cannot run out of bytes: the length test above asks for four, the mark's three and this one.
    r.Byte(format);
    replay.formatVersion = format;
    if (format != Replay::kFormatVersion) {
        return r.Fail("format version " + std::to_string(format) + ", this build reads version " +
                      std::to_string(Replay::kFormatVersion));
    }
    uint64_t simulation = 0;
    if (!r.Varint(simulation, UINT32_MAX)) {
        return false;
    }
    replay.simulationVersion = uint32_t(simulation);
    // Must match exactly. A replay keeps the starting state and the inputs, not the states
    // between, so under other rules the same inputs could lead to another end.
    if (simulation != Replay::kSimulationVersion) {
        return r.Fail(std::string("made by ") + Replay::kSimulationName + " simulation version " +
                      std::to_string(simulation) + ", this build runs " + Replay::kSimulationName +
                      " simulation version " + std::to_string(Replay::kSimulationVersion));
    }
    for (uint32_t& word : replay.generator) {
        uint64_t v = 0;
        if (!r.Fixed(v, 4)) {
            return false;
        }
        word = uint32_t(v);
    }
    uint64_t stepBits = 0;
    uint8_t flags = 0;
    if (!r.Fixed(stepBits, 4) || !r.Byte(flags)) {
        return false;
    }
    replay.step = FloatOf(uint32_t(stepBits));
    // Also refuses NaN, which fails both comparisons.
    if (!(replay.step >= 1.0f / 1000.0f && replay.step <= 1.0f / 3.0f)) {
        return r.Fail("a step outside 1/1000 to 1/3 s");
    }
    if (flags > 1) {
        return r.Fail("unknown flags");
    }
    replay.adsFill = flags == 1;
    return true;
}

bool DecodeClaims(ByteReader& r, Replay& replay) {
    uint64_t steps = 0;
    int64_t score = 0;
    uint64_t corners = 0;
    int64_t coins = 0;
    uint64_t digest = 0;
    if (!r.Varint(steps, ReplayCodec::kMaxSteps) || !r.Signed(score, INT32_MIN, INT32_MAX) ||
        !r.Varint(corners, ReplayCodec::kMaxSteps) || !r.Signed(coins, INT32_MIN, INT32_MAX) ||
        !r.Fixed(digest, 8)) {
        return false;
    }
    replay.steps = uint32_t(steps);
    replay.claims = {int32_t(score), int64_t(corners), int32_t(coins), digest};
    // Gaps are unsigned, so steps never go down along the list and looking at the last input
    // covers the earlier ones.
    if (!replay.inputs.empty() && replay.inputs.back().step > replay.steps) {
        return r.Fail("an input past the last step");
    }
    return true;
}
} // namespace

bool ReplayCodec::KeyFits(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) {
        return false;
    }
    for (char c : key) {
        // Bytes of 0x80 and up fail either way: as negative values where char is signed, above
        // 0x7e where it is not.
        if (c < 0x21 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ReplayCodec::Encode(const Replay& replay) {
    ByteWriter w;
    w.Bytes(kMagic);
    w.Byte(uint8_t(replay.formatVersion));
    w.Varint(replay.simulationVersion);
    for (uint32_t word : replay.generator) {
        w.Fixed(word, 4);
    }
    // The exact bits, not a rounded decimal: a step off by the smallest amount would add up over a
    // run and change the digest.
    w.Fixed(BitsOf(replay.step), 4);
    w.Byte(replay.adsFill ? 1 : 0);
    w.Varint(replay.saved.size());
    for (const auto& [key, value] : replay.saved) {
        w.Varint(key.size());
        w.Bytes(key);
        w.Signed(value);
    }
    EncodeInputs(w, replay.inputs);
    w.Varint(replay.steps);
    w.Signed(replay.claims.score);
    w.Varint(uint64_t(replay.claims.corners));
    w.Signed(replay.claims.coins);
    w.Fixed(replay.claims.digest, 8);
    return w.Take();
}

std::optional<Replay> ReplayCodec::Decode(std::span<const uint8_t> bytes, std::string& error) {
    ByteReader r(bytes);
    Replay replay;
    if (bytes.size() > kMaxBytes) {
        r.Fail("over " + std::to_string(kMaxBytes) + " bytes");
    } else if (DecodeHeader(r, replay) && DecodeSaved(r, replay) && DecodeInputs(r, replay) &&
               DecodeClaims(r, replay) && r.Left() != 0) {
        r.Fail("bytes after the end");
    }
    // Success is judged by the reader's error alone, so a stage that returns false must have left
    // one there. `error` is not touched when the replay is good.
    if (!r.Error().empty()) {
        error = r.Error();
        return std::nullopt;
    }
    return replay;
}
