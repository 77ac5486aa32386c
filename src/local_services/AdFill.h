#pragma once

// The fill of one ad request: a request fills after `kFillSeconds` of unscaled time, unless the
// service is set never to fill. A shown ad is used up until the next request.
class AdFill {
public:
    static constexpr float kFillSeconds = 1.0f;

    void Request() {
        loaded = false;
        waiting = kFillSeconds;
    }
    void Advance(float unscaledStep, bool fills) {
        if (waiting < 0.0f || !fills) {
            return;
        }
        waiting -= unscaledStep;
        if (waiting <= 0.0f) {
            waiting = -1.0f;
            loaded = true;
        }
    }
    bool Loaded() const { return loaded; }
    void Use() { loaded = false; }

private:
    // Seconds until the fill; negative while no request waits.
    float waiting = -1.0f;
    bool loaded = false;
};
