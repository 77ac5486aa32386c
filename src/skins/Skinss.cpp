#include "skins/Skinss.h"

#include "platform/Log.h"

std::span<const NamedOperation> Skinss::Operations() const {
    static const NamedOperation ops[] = {HUEROLL_OPERATION(Skinss, test)};
    return ops;
}

// Destruction waits for the end of the frame, so the second lookup still finds the old ball.
void Skinss::test() {
    SceneObject* old = Objects::FindWithTag("Player");
    if (old == nullptr || !playerTemplate) {
        return;
    }
    Objects::Destroy(*old);
    const Vec3 at = Objects::FindWithTag("Player")->GetTransform().Position();
    Objects::Spawn(playerTemplate, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Log::Write("testetetete");
}
