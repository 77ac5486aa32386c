#pragma once
#include "platform/Engine.h"
#include "platform/TextEvent.h"

#include <cstddef>
#include <string>

// A text box; the end of an edit hands its text to the bound operations.
class InputField final : public Component {
public:
    InputField() : Component(kInputField) {}
    std::string text;
    std::string placeholder;
    TextEvent onEndEdit;
    // Typing stops adding text at this many code points; 0 for no limit.
    size_t characterLimit = 0;
    ~InputField() override { SetPending(false); }
    // The end-of-edit event is raised in the frame's UI-event phase.
    void EndEdit() { SetPending(true); }
    bool EndEditPending() const { return endEditPending; }
    // Fields anywhere waiting for that phase: the engine looks for them only when there are any.
    static int PendingEdits() { return pendingEdits; }
    // Called by the engine in that phase.
    void RaiseEndEdit() {
        SetPending(false);
        onEndEdit.Invoke(text);
    }

private:
    void SetPending(bool pending) {
        pendingEdits += int(pending) - int(endEditPending);
        endEditPending = pending;
    }
    bool endEditPending = false;
    static inline int pendingEdits = 0;
};
