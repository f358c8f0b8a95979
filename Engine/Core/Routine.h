#pragma once
// Routines: resumable member functions as C++20 coroutines.
//   Engine::Routine Blink() { while (true) { co_await Engine::Seconds{0.5f}; Toggle(); } }
//   StartRoutine(Blink());
// Waits: NextFrame, Seconds (scaled clock, at least one frame), RealSeconds (unscaled clock), FixedStep,
// EndOfFrame (same frame, after render), Until/While (polled once per frame), and another routine
// (co_await Other(): it starts at once and the awaiting routine resumes the frame after it ends).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Behaviour;

enum class RoutineWait : uint8_t {
    None,
    NextFrame,
    ScaledTime,
    UnscaledTime,
    FixedStep,
    EndOfFrame,
    Until,
    While,
    Child
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Steps the routine by hand, ignoring what it waits for. Returns whether it has more to do.
    bool Step();
    bool done() const;
    bool valid() const { return static_cast<bool>(handle); }

    Handle release() { return std::exchange(handle, {}); }
    Handle get() const { return handle; }

private:
    Handle handle;
};

struct Routine::promise_type {
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    int frame = 0;            // frame in which the wait began
    uint64_t fixedStamp = 0;  // fixed steps completed when a FixedStep wait began
    std::function<bool()> predicate;
    Handle child;  // routine being awaited, owned
    int childDoneFrame = -1;
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    void Begin(RoutineWait kind);
    ~promise_type();
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Begin(RoutineWait::NextFrame); }
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds = 0.f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds = 0.f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Begin(RoutineWait::EndOfFrame); }
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().Begin(RoutineWait::Until);
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

struct While {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().Begin(RoutineWait::While);
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// co_await Other(): the child starts inside the await and the parent waits for it.
struct RoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    void await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(Routine&& routine) {
    return RoutineAwaiter{std::move(routine)};
}

// Identifies a running routine for StopRoutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs every hosted routine at its phase of the frame. Engine-internal; behaviours use StartRoutine.
class RoutineScheduler {
public:
    enum class Pass { Frame, Fixed, EndOfFrame };

    static RoutineHandle Start(Behaviour& host, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAllHostedBy(const Behaviour& host);
    static bool IsRunning(RoutineHandle handle);
    static int runningCount();

    static void RunPass(Pass pass);
    static void NoteFixedStepDone() { ++fixedStepsDone; }
    static uint64_t fixedSteps() { return fixedStepsDone; }
    static void Reset();

private:
    static inline uint64_t fixedStepsDone = 0;
};

}  // namespace Engine
