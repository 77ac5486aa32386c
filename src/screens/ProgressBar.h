#pragma once
#include "platform/Engine.h"
#include "platform/Ui.h"

#include <cstdint>

// A fill bar on the challenge panel showing the stored best score against `maximum`. The fill
// lags the stored value by one frame.
class ProgressBar : public Behaviour {
public:
    const char* ClassName() const override { return "ProgressBar"; }
    void OnFrame() override;

    // Scene settings: a positive denominator and the image whose fill is the bar.
    int32_t maximum = 1;
    int32_t current = 0;
    Image* mask = nullptr;

protected:
    // The saved preference the bar shows.
    virtual const char* ShownKey() const { return "best"; }

private:
    void GetCurrentFill();
};
