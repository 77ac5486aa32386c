#pragma once
// Keeps a decoration level with a road piece while that piece stays where it was laid, so it
// rises and sinks with it; once the pool hands the piece out elsewhere it is left behind.
#include "platform/Engine.h"
#include "platform/Math.h"

#include <functional>

class SinkWith : public Behaviour {
public:
    const char* ClassName() const override { return "SinkWith"; }
    void OnFirstFrame() override;
    void OnFrame() override;

    // Names the piece on the first frame, once the road has laid it.
    std::function<Transform*()> findPiece;

private:
    Transform* piece = nullptr;
    Vec2 laidAt{0.0f};
};
