/*
 * Reads score, corners and coins, then folds them with the frame count, game state, generator,
 * saved values and scene objects into one running hash. Nearly all of it comes from process-wide
 * state at the moment of the call, so two runs compare only when taken at the same point of a
 * step. The hash depends on order: adding, dropping or moving a word changes the digests, and
 * stored replays then stop agreeing.
 */
#include "replay/ReplayDigest.h"

#include "platform/Prefs.h"
#include "platform/Random.h"
#include "replay/ReplayCodec.h"
#include "screens/InGameScript.h"
#include "screens/MainCanvas.h"
#include "session/GameSession.h"
#include "world/MainState.h"

#include <cstring>

namespace {
// FNV-1a, 64 bits: the same on every build, and enough to tell runs apart.
struct Hash {
    uint64_t h = 0xcbf29ce484222325ull;

    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) {
            h = (h ^ p[i]) * 0x100000001b3ull;
        }
    }
    // Low byte first by shifting, so the result does not hang on the machine's byte order.
    void Word(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            const uint8_t b = uint8_t(v >> (8 * i));
            Bytes(&b, 1);
        }
    }
    // Hashes bits, not values: 0.0 and -0.0 count as different, as does the smallest rounding
    // difference.
    void Float(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Word(bits);
    }
    void Vector(Vec3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
};

void HashObjects(Hash& hash) {
    for (const auto& object : EngineCore::Get().AllObjects()) {
        const Transform& t = object->GetTransform();
        hash.Word(object->ActiveSelf() ? 1 : 0);
        hash.Vector(t.LocalPosition());
        const Quat q = t.LocalRotation();
        hash.Vector({q.x, q.y, q.z});
        hash.Float(q.w);
    }
}
} // namespace

namespace ReplayDigest {
ReplayClaims Claims(const GameSession& session) {
    const InGameScript* hud = MainCanvas::Main() ? MainCanvas::Main()->inGameScript : nullptr;
    ReplayClaims claims;
    claims.score = hud ? hud->scoreInt : 0;
    claims.corners = session.Corners();
    claims.coins = Prefs().GetInt("coins");
    Hash hash;
    hash.Word(uint64_t(EngineCore::Get().FrameCount()));
    hash.Word(uint64_t(MainState::GetState()));
    for (uint32_t word : Random::State()) {
        hash.Word(word);
    }
    for (const auto& [key, value] : Prefs().All()) {
        // A replay cannot hold such a key, so a verifying run starts without it; hashing it here
        // would make the two sides disagree.
        if (!ReplayCodec::KeyFits(key)) {
            continue;
        }
        hash.Bytes(key.data(), key.size());
        hash.Word(uint64_t(int64_t(value)));
    }
    hash.Word(uint64_t(int64_t(claims.score)));
    hash.Word(uint64_t(claims.corners));
    hash.Word(uint64_t(session.LostRuns()));
    HashObjects(hash);
    claims.digest = hash.h;
    return claims;
}
} // namespace ReplayDigest
