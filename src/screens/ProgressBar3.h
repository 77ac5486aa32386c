#pragma once
#include "screens/ProgressBar.h"

// A second fill bar of the best score, with its own `maximum`.
class ProgressBar3 : public ProgressBar {
public:
    const char* ClassName() const override { return "ProgressBar3"; }

protected:
    const char* ShownKey() const override;
};
