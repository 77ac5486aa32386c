#pragma once
#include "platform/Component.h"

#include <memory>
#include <string>

// What a video watched to its end pays.
struct Reward {
    std::string type;
    double amount = 0.0;
    // The component that showed the video; it alone has earned the reward.
    std::weak_ptr<void> shownBy;
    bool ShownBy(const Component& component) const {
        const std::weak_ptr<void> token = component.LifeToken();
        return !shownBy.owner_before(token) && !token.owner_before(shownBy);
    }
};
