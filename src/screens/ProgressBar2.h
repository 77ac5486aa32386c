#pragma once
#include "screens/ProgressBar.h"

// The challenge panel's fill bar of finished runs ("played").
class ProgressBar2 : public ProgressBar {
public:
    const char* ClassName() const override { return "ProgressBar2"; }

protected:
    const char* ShownKey() const override;
};
