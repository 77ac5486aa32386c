#include "replay/ReplayCodec.h"

#include <cstring>

namespace {
constexpr uint8_t kMagic[3] = {'H', 'R', 'P'};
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

struct Writer {
    std::vector<uint8_t> out;

    void Byte(uint8_t b) { out.push_back(b); }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        out.push_back(uint8_t(v));
    }
    void Signed(int64_t v) { Varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void Fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(uint8_t(v >> (8 * i)));
        }
    }
};

// Every read checks what is left; the first failure keeps its line and stops the rest.
struct Reader {
    std::span<const uint8_t> in;
    size_t at = 0;
    std::string error;

    bool Fail(const std::string& why) {
        if (error.empty()) {
            error = "replay: " + why + " (at byte " + std::to_string(at) + ")";
        }
        return false;
    }
    size_t Left() const { return in.size() - at; }
    bool Byte(uint8_t& b) {
        if (Left() < 1) {
            return Fail("ends early");
        }
        b = in[at++];
        return true;
    }
    bool Varint(uint64_t& v, uint64_t max) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!Byte(b)) {
                return false;
            }
            v |= uint64_t(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                return v <= max || Fail("a number over its bound " + std::to_string(max));
            }
        }
        return Fail("a number longer than ten bytes");
    }
    bool Signed(int64_t& v, int64_t min, int64_t max) {
        uint64_t z = 0;
        if (!Varint(z, UINT64_MAX)) {
            return false;
        }
        v = int64_t(z >> 1) ^ -int64_t(z & 1);
        return (v >= min && v <= max) || Fail("a number out of its range");
    }
    bool Fixed(uint64_t& v, int bytes) {
        if (Left() < size_t(bytes)) {
            return Fail("ends early");
        }
        v = 0;
        for (int i = 0; i < bytes; ++i) {
            v |= uint64_t(in[at++]) << (8 * i);
        }
        return true;
    }
};

void EncodeInputs(Writer& w, const std::vector<ReplayInput>& inputs) {
    w.Varint(inputs.size());
    uint32_t lastStep = 0;
    uint16_t lastX = 0;
    uint16_t lastY = 0;
    bool pointerSeen = false;
    for (const ReplayInput& in : inputs) {
        const bool pointer =
            in.kind == ReplayInput::Kind::Press || in.kind == ReplayInput::Kind::Release;
        const bool same = pointer && pointerSeen && in.x == lastX && in.y == lastY;
        w.Varint((uint64_t(in.step - lastStep) << kKindBits) | (same ? kSamePosition : 0) |
                 uint64_t(in.kind));
        lastStep = in.step;
        if (pointer && !same) {
            w.Byte(uint8_t(in.x));
            w.Byte(uint8_t(in.y));
        } else if (in.kind == ReplayInput::Kind::Resize) {
            w.Varint(in.x);
            w.Varint(in.y);
        }
        if (pointer) {
            pointerSeen = true;
            lastX = in.x;
            lastY = in.y;
        }
    }
}

bool DecodeSaved(Reader& r, Replay& replay) {
    uint64_t count = 0;
    if (!r.Varint(count, ReplayCodec::kMaxSaved)) {
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        if (!r.Varint(length, ReplayCodec::kMaxKeyLength)) {
            return false;
        }
        if (length == 0 || r.Left() < length) {
            return r.Fail(length == 0 ? "an empty key" : "ends early");
        }
        std::string key(reinterpret_cast<const char*>(r.in.data() + r.at), size_t(length));
        r.at += size_t(length);
        if (!ReplayCodec::KeyFits(key)) {
            return r.Fail("a key with a character outside printable ASCII");
        }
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

bool DecodeInput(Reader& r, ReplayInput& in, bool& pointerSeen, const ReplayInput& last) {
    uint64_t head = 0;
    if (!r.Varint(head, uint64_t(ReplayCodec::kMaxSteps) << kKindBits)) {
        return false;
    }
    in.step = last.step + uint32_t(head >> kKindBits);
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
        if (w == 0 || h == 0) {
            return r.Fail("a window of no size");
        }
        in.x = uint16_t(w);
        in.y = uint16_t(h);
    }
    return true;
}

bool DecodeInputs(Reader& r, Replay& replay) {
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
        if (in.kind == ReplayInput::Kind::Press || in.kind == ReplayInput::Kind::Release) {
            last.x = in.x;
            last.y = in.y;
        }
        last.step = in.step;
        replay.inputs.push_back(in);
    }
    return true;
}

bool DecodeHeader(Reader& r, Replay& replay) {
    if (r.Left() < 4 || std::memcmp(r.in.data(), kMagic, 3) != 0) {
        return r.Fail("not a replay (no HRP mark)");
    }
    r.at = 3;
    uint8_t format = 0;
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

bool DecodeClaims(Reader& r, Replay& replay) {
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
        if (c < 0x21 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ReplayCodec::Encode(const Replay& replay) {
    Writer w;
    w.out.assign(std::begin(kMagic), std::end(kMagic));
    w.Byte(uint8_t(replay.formatVersion));
    w.Varint(replay.simulationVersion);
    for (uint32_t word : replay.generator) {
        w.Fixed(word, 4);
    }
    w.Fixed(BitsOf(replay.step), 4);
    w.Byte(replay.adsFill ? 1 : 0);
    w.Varint(replay.saved.size());
    for (const auto& [key, value] : replay.saved) {
        w.Varint(key.size());
        w.out.insert(w.out.end(), key.begin(), key.end());
        w.Signed(value);
    }
    EncodeInputs(w, replay.inputs);
    w.Varint(replay.steps);
    w.Signed(replay.claims.score);
    w.Varint(uint64_t(replay.claims.corners));
    w.Signed(replay.claims.coins);
    w.Fixed(replay.claims.digest, 8);
    return std::move(w.out);
}

std::optional<Replay> ReplayCodec::Decode(std::span<const uint8_t> bytes, std::string& error) {
    Reader r{bytes, 0, {}};
    Replay replay;
    if (bytes.size() > kMaxBytes) {
        r.Fail("over " + std::to_string(kMaxBytes) + " bytes");
    } else if (DecodeHeader(r, replay) && DecodeSaved(r, replay) && DecodeInputs(r, replay) &&
               DecodeClaims(r, replay) && r.Left() != 0) {
        r.Fail("bytes after the end");
    }
    if (!r.error.empty()) {
        error = r.error;
        return std::nullopt;
    }
    return replay;
}
