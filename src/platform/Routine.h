#pragma once
// Routines: C++20 coroutines run on a host behaviour. Starting one runs its first step at once,
// inside the caller, up to its first wait. The engine resumes it once per frame or after a wait;
// deactivating or destroying the host's object stops it where it stands.
#include "platform/RoutineHandle.h"

#include <coroutine>
#include <cstddef>
#include <memory>

class Behaviour;
class SceneObject;

struct RoutineState;

// A member routine of a behaviour: the promise is made from the object it runs on.
template <class Self>
concept RoutineOwner = requires(Self& self) {
    static_cast<const Behaviour&>(self);
};

class [[nodiscard]] Routine {
public:
    // The function that makes the promise, that is the routine. Explicit: a routine's own text
    // argument is never taken for it.
    struct Name {
        explicit Name(const char* function = __builtin_FUNCTION()) : text(function) {}
        const char* text;
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        // The behaviour a member routine runs on, whoever starts or awaits it: its life bounds
        // the routine's. Empty for free routines.
        std::weak_ptr<void> ownerLife;
        const char* ownerClass = nullptr;
        // The routine's function, for the line a throw leaves; the compiler names it where the
        // promise is made without the routine's own arguments.
        const char* name = nullptr;

        explicit promise_type(Name function = Name()) : name(function.text) {}
        template <RoutineOwner Self>
        explicit promise_type(Self& self, Name function = Name())
            : ownerLife(self.LifeToken()), ownerClass(self.ClassName()), name(function.text) {}
        template <RoutineOwner Self, class First, class... Rest>
        promise_type(Self& self, First&&, Rest&&...)
            : ownerLife(self.LifeToken()), ownerClass(self.ClassName()) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Suspends for good; whoever resumed this routine resumes the one awaiting it.
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Ends the whole routine with a log line; the frame goes on.
        void unhandled_exception();

        // Coroutine frames come from the engine's recycled frame store, not the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        // Watches taken by this routine and the routines it awaits start at this index of the
        // state's watch list; they are dropped when this routine ends.
        int watchMark = 0;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    // Gives up ownership of the coroutine frame (the engine takes it when the routine starts).
    Handle Release();

    // Awaiting another routine runs its first step at once and resumes the caller when it ends;
    // awaiting an empty one goes straight on. A member routine of another object is watched
    // (see Watch) while it is awaited.
    // No symmetric transfer: it needs tail calls, which not every browser's WebAssembly has.
    bool await_ready() const noexcept { return !handle; }
    // False when the awaited routine ended in its first step: the caller goes straight on.
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// Resume in the next frame, after the per-frame steps of every behaviour.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume in the first frame whose game time has reached now + seconds (freezes at time
// scale 0).
struct WaitSeconds {
    float seconds = 0.0f;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Ties the awaiting routine to `target`, an object it animates but does not live on: once the
// target is destroyed the routine ends where it waits instead of touching it again. Does not
// suspend. A routine and the routines it awaits hold at most a few watches at a time.
struct Watch {
    const SceneObject& target;
    explicit Watch(const SceneObject& t) : target(t) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
