// Platform events through the real window driver: SDL events pushed onto its queue, read back
// as the frame's input.
#include "WindowFixture.h"

#include "platform/Time.h"

#include <SDL.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {
// Touch coordinates are fractions of the window measured from its top left, unlike the pixel
// coordinates of MouseButton. In a 540 x 960 window (0.25, 0.75) is pixel (135, 720), which the
// frame reports as (135, 240) once y counts from the bottom.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event OfType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id, SDL_Window* window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    e.window.windowID = SDL_GetWindowID(window);
    return e;
}

// Stands in for a game script at the receiving end of an input field. It logs the text handed over
// and, in `calls`, how that delivery interleaves with its own frame steps.
class EditListener : public Behaviour {
public:
    const char* ClassName() const override { return "EditListener"; }
    std::span<const TextOperation> TextOperations() const override {
        // Static, because the returned span does not own the array and must stay valid after the
        // call. The entry makes Entered available for MakeField to bind by name.
        static const TextOperation ops[] = {HUEROLL_TEXT_OPERATION(EditListener, Entered)};
        return ops;
    }
    void OnFrame() override { calls.push_back("frame"); }
    void Entered(const std::string& text) {
        entered.push_back(text);
        calls.push_back("entered");
    }
    std::vector<std::string> entered;
    // The order of the per-frame steps and the entries.
    std::vector<std::string> calls;
};

class WindowInput : public WindowTest {
protected:
    // One frame with `events` queued before it; returns the input the frame saw.
    InputState Frame(std::initializer_list<SDL_Event> events) {
        // Pumping first moves waiting platform events into the queue, where the flush can drop
        // them. Otherwise a stray event from the real window could mix with the ones under test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Iterates by value because SDL_PushEvent takes a non-const pointer and the list's
        // elements are const. SDL copies the event into its queue, so the local may go afterwards.
        for (SDL_Event e : events) {
            SDL_PushEvent(&e);
        }
        TestSession session;
        driver->Step(session);
        return session.seen.at(0);
    }
    // A 300 x 60 pixel input field in the middle of the window and a listener of its end of edit.
    InputField& MakeField() {
        SceneObject& canvas = MakeCanvas();
        // Canvas units are half a pixel here, so the field covers x 120..420 and y 450..510. The
        // tests rely on (270, 480) being inside it and (10, 10) outside.
        InputField& field =
            MakeWidget(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120}).Add<InputField>();
        listener = &Objects::Create("listener").Add<EditListener>();
        field.onEndEdit.Bind(*listener, "Entered");
        return field;
    }
    // A click in the middle of the field.
    void Focus() {
        // Press and release share one frame. The y of 480 is the middle of the 960-pixel height,
        // so it is the same counted from the top or the bottom.
        Frame(
            {MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), MouseButton(SDL_MOUSEBUTTONUP, 270, 480)});
    }
    // Null until MakeField has run; it points at a component of a scene object, so it must not be
    // used after the engine is reset.
    EditListener* listener = nullptr;
};
} // namespace

// The rows are one continuous story and their order matters: the driver keeps its pointer state
// between them. A press at y 200 becomes 960 - 200 = 760, and the empty row after it still expects
// the button held there. Mouse events SDL makes from a touch are ignored, so a finger does not
// count twice, and a second finger neither moves nor releases the pointer.
TEST_F(WindowInput, PointerFromMouseAndOneTouchWithOriginBottomLeft) {
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        bool pressed;
        bool released;
        bool held;
        std::optional<Vec2> position;
    } frames[] = {
        {"mouse down",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)},
         true,
         false,
         true,
         Vec2(100, 760)},
        {"nothing", {}, false, false, true, Vec2(100, 760)},
        {"mouse up",
         {MouseButton(SDL_MOUSEBUTTONUP, 110, 210)},
         false,
         true,
         false,
         Vec2(110, 750)},
        {"mouse made from a touch",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID)},
         false,
         false,
         false,
         Vec2(110, 750)},
        {"first finger",
         {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)},
         true,
         false,
         true,
         Vec2(135, 240)},
        {"second finger",
         {Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f)},
         false,
         false,
         true,
         Vec2(135, 240)},
        {"second finger up",
         {Finger(SDL_FINGERUP, 8, 0.9f, 0.1f)},
         false,
         false,
         true,
         Vec2(135, 240)},
        {"first finger up",
         {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         false,
         true,
         false,
         Vec2(270, 480)},
        {"tap within one frame",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
         true,
         true,
         false,
         Vec2(10, 950)},
    };
    for (const auto& f : frames) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : f.events) {
            SDL_PushEvent(&e);
        }
        TestSession session;
        driver->Step(session);
        const InputState& in = session.seen.at(0);
        EXPECT_EQ(in.pointerPressed, f.pressed) << f.what;
        EXPECT_EQ(in.pointerReleased, f.released) << f.what;
        EXPECT_EQ(in.pointerHeld, f.held) << f.what;
        EXPECT_EQ(in.screenSize, Vec2(width, height)) << f.what;
        if (f.position) {
            EXPECT_EQ(in.pointerPosition, *f.position) << f.what;
        }
    }
}

TEST_F(WindowInput, EscapeAndPhoneBackKeyAreTheBackKeyOncePerPress) {
    const struct {
        const char* what;
        SDL_Event event;
        bool back;
    } cases[] = {
        {"escape", Key(SDLK_ESCAPE), true},
        {"phone back", Key(SDLK_AC_BACK), true},
        {"held escape repeating", Key(SDLK_ESCAPE, 1), false},
        {"another key", Key(SDLK_SPACE), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Frame({c.event}).backPressed, c.back) << c.what;
        // An empty frame follows each key to show that the flag lasts a single frame, though no
        // key-up was sent.
        EXPECT_FALSE(Frame({}).backPressed) << "frame after " << c.what;
    }
}

TEST_F(WindowInput, ClosingTheWindowQuitsAfterThatFrame) {
    for (const SDL_Event close :
         {OfType(SDL_QUIT), WindowEvent(SDL_WINDOWEVENT_CLOSE, driver->Window())}) {
        // The previous round leaves the quit request set, which would end the next run for the
        // wrong reason.
        App::ResetQuit();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e = close;
        SDL_PushEvent(&e);
        // A limit of 100 frames means that stopping after one can only come from the quit request.
        TestSession session(100);
        EXPECT_EQ(driver->Run(session), 0);
        EXPECT_TRUE(App::QuitRequested());
        EXPECT_EQ(session.frames, 1);
    }
}

TEST_F(WindowInput, CameraAspectFollowsTheWindowBeforeFirstFrameSteps) {
    Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
    // Deliberately wrong, as the window's own ratio is 540 / 960 = 0.5625. The callback reads the
    // aspect while input is applied, so a correction made later in the frame would fail the test.
    camera.aspect = 2.0f;
    float seen = 0.0f;
    TestSession session;
    session.onInput = [&](InputState&) { seen = camera.aspect; };
    driver->Step(session);
    EXPECT_FLOAT_EQ(seen, float(width) / float(height));
}

TEST_F(WindowInput, BackgroundHoldsTheLoopAndResumesWithoutATimeJump) {
    const struct {
        const char* what;
        SDL_Event leave;
        SDL_Event back;
    } cases[] = {
        {"app lifecycle", OfType(SDL_APP_WILLENTERBACKGROUND), OfType(SDL_APP_DIDENTERFOREGROUND)},
        {"minimised window", WindowEvent(SDL_WINDOWEVENT_MINIMIZED, driver->Window()),
         WindowEvent(SDL_WINDOWEVENT_RESTORED, driver->Window())},
    };
    for (const auto& c : cases) {
        int backgrounds = 0;
        int foregrounds = 0;
        driver->SetLifecycle([&] { ++backgrounds; }, [&] { ++foregrounds; });
        // Clears old events and gives the clock a recent frame to measure the next step from.
        Frame({});

        const auto start = std::chrono::steady_clock::now();
        // The returning event has to come from another thread, since Step blocks this one while in
        // the background. SDL allows pushing events from any thread.
        std::thread returner([back = c.back] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            SDL_Event e = back;
            SDL_PushEvent(&e);
        });
        TestSession held;
        SDL_Event leave = c.leave;
        SDL_PushEvent(&leave);
        driver->Step(held);
        const float heldStep = Time::UnscaledStep();
        const double heldSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        returner.join();
        TestSession after;
        driver->Step(after);
        const float afterStep = Time::UnscaledStep();
        // The callbacks capture this round's counters by reference and the driver outlives them,
        // so they must be removed before the scope ends.
        driver->SetLifecycle(nullptr, nullptr);

        EXPECT_EQ(backgrounds, 1) << c.what;
        EXPECT_EQ(foregrounds, 1) << c.what;
        EXPECT_GE(heldSeconds, 0.35) << c.what << ": the loop did not wait";
        // The wait lasts about 0.4 s, so a step that included it would exceed 0.2. The CPU time
        // limit below is the same 0.2 s in microseconds.
        EXPECT_LT(heldStep, 0.2f) << c.what;
        EXPECT_LT(afterStep, 0.2f) << c.what << ": the time in the background became a step";
        EXPECT_LT(held.cpuMicros.at(0), 200000.0) << c.what;
    }
}

TEST_F(WindowInput, TypingGoesToTheTappedInputFieldUntilReturn) {
    InputField& field = MakeField();
    Focus();
    Frame({Typed("ab"), Typed("ç")});
    EXPECT_EQ(field.text, "abç");
    // The last letter takes two bytes in UTF-8, and one backspace must remove both.
    Frame({Key(SDLK_BACKSPACE)});
    EXPECT_EQ(field.text, "ab");
    EXPECT_TRUE(listener->entered.empty());
    Frame({Key(SDLK_RETURN)});
    ASSERT_EQ(listener->entered, std::vector<std::string>{"ab"});
    Frame({Typed("zz")});
    EXPECT_EQ(field.text, "ab") << "typing after the edit ended";
}

TEST_F(WindowInput, TappingOutsideEndsTheEdit) {
    MakeField();
    // The press alone starts the edit, and the later press outside ends it and submits the text.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480)});
    Frame({Typed("42")});
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    EXPECT_EQ(listener->entered, std::vector<std::string>{"42"});
}

TEST_F(WindowInput, EscapeLeavesTheEditUnsubmittedAndIsNotTheBackKey) {
    InputField& field = MakeField();
    field.text = "old";

    Focus();
    Frame({Typed("12")});
    EXPECT_EQ(field.text, "old12");
    EXPECT_FALSE(Frame({Key(SDLK_ESCAPE)}).backPressed);
    EXPECT_TRUE(listener->entered.empty());
    // Leaving the edit restores the text from before it began, not an empty field.
    EXPECT_EQ(field.text, "old");
    Frame({Typed("x"), Key(SDLK_RETURN)});
    EXPECT_EQ(field.text, "old") << "typing after the edit was left";
    EXPECT_TRUE(listener->entered.empty());
    EXPECT_TRUE(Frame({Key(SDLK_ESCAPE)}).backPressed) << "with no edit it is the back key again";
}

TEST_F(WindowInput, TypedTextKeepsToTheLimitWithoutControlCharacters) {
    InputField& field = MakeField();
    field.characterLimit = 5;
    Focus();
    // The literal is split before "c" because a hex escape takes as many hex digits as follow, and
    // "c" is one.
    Frame({Typed("ab\x01\x7f"
                 "c"),
           Typed("\xc3\xa9\xe2\x82\xac"), Typed("zz")});
    // The limit counts characters, not bytes: five characters in eight bytes. The two control
    // characters use up none of it, and "zz" finds no room.
    EXPECT_EQ(field.text, "abc\xc3\xa9\xe2\x82\xac");
    // Events apply in queue order: two backspaces remove the two multi-byte characters whole,
    // leaving three, and "d" then fits.
    Frame({Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE), Typed("d")});
    EXPECT_EQ(field.text, "abcd");
}

TEST_F(WindowInput, EndOfEditReachesListenersBeforeThePerFrameSteps) {
    MakeField();
    Focus();
    Frame({Typed("7")});
    // The frames spent on focusing and typing have already logged their own steps.
    listener->calls.clear();
    Frame({Key(SDLK_RETURN)});
    ASSERT_EQ(listener->entered, std::vector<std::string>{"7"});
    // Raised in the UI-event phase, after the events were read and before the per-frame steps.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"entered", "frame"}));
}
