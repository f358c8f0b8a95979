/*
 * Runs coroutines hosted by behaviours: a started routine becomes an entry in one shared list, and
 * RunPass walks that list and resumes the routines whose wait is over. Suspending records in the
 * promise what the routine waits for, and Ready later compares that record with the pass, the
 * frame count, a clock or a step counter. An awaited child hangs off its parent's promise and has
 * no entry of its own, so it advances through the parent's entry. Stopping frees the coroutine and
 * marks its entry dead; erasing waits until no pass or start is under way.
 */
#include "Engine/Core/Routine.h"

#include <exception>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/ExceptionMessage.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Engine {
namespace {

struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* host = nullptr;
    uint32_t hostSlot = 0;
    uint32_t hostGeneration = 0;
    bool executing = false;
    bool stopRequested = false;
    bool dead = false;
};

std::vector<Entry> entries;
// Never rewound, not even by Reset, so a handle kept from an earlier routine cannot match a later
// one.
uint64_t nextId = 1;
// Depth of nested Start and RunPass calls. While it is above zero nothing is erased, so the
// indexes they hold stay valid.
int busyDepth = 0;
int liveCount = 0;
uint64_t endOfFramePasses = 0;
thread_local const Behaviour* currentHost = nullptr;
// Frame times are floats: ten frames of 0.01 s must count as 0.1 s.
constexpr double kClockSlack = 1e-6;

void DestroyHandle(Routine::Handle h) {
    if (h) h.destroy();
}

void Kill(Entry& e) {
    if (e.dead) return;
    // A coroutine cannot be destroyed while it is on the call stack, so the request is left for
    // Start or RunPass to honour once control returns.
    if (e.executing) {
        e.stopRequested = true;
        return;
    }
    e.dead = true;
    --liveCount;
    // A destroyed host's pointer must not be followed, so its count is lowered only while the
    // handle is alive.
    if (ObjectTable::IsAlive(e.hostSlot, e.hostGeneration)) --e.host->hostedRoutinesRef();
    DestroyHandle(std::exchange(e.handle, {}));
}

Entry* FindEntry(uint64_t id) {
    for (auto& e : entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

void Compact() {
    if (busyDepth != 0) return;
    std::erase_if(entries, [](const Entry& e) { return e.dead; });
}

// Resumes one coroutine with the host recorded for error messages.
void ResumeHandle(Routine::Handle h, const Behaviour* host) {
    // Resumes nest, as when a routine starts another or awaits a child, so the outer host has to
    // come back afterwards.
    const Behaviour* previous = currentHost;
    currentHost = host;
    h.resume();
    currentHost = previous;
}

bool Ready(Routine::Handle h, RoutineScheduler::Pass pass, const Behaviour* host);

// Advances an awaited child; reports whether the parent may resume now.
bool ChildReady(Routine::promise_type& p, RoutineScheduler::Pass pass, const Behaviour* host) {
    auto& child = p.child.promise();
    if (!child.finished && Ready(p.child, pass, host)) ResumeHandle(p.child, host);
    if (!child.finished) return false;
    // The first pass that finds the child finished stamps the frame, and the parent waits for a
    // Frame pass of a later one: a child seen finished in frame 20 lets its parent go on in frame
    // 21 at the earliest.
    if (p.childDoneFrame < 0) p.childDoneFrame = Time::frameCount();
    return pass == RoutineScheduler::Pass::Frame && Time::frameCount() > p.childDoneFrame;
}

bool Ready(Routine::Handle h, RoutineScheduler::Pass pass, const Behaviour* host) {
    auto& p = h.promise();
    using Pass = RoutineScheduler::Pass;
    const bool laterFrame = pass == Pass::Frame && Time::frameCount() > p.frame;
    switch (p.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            return laterFrame;
        case RoutineWait::ScaledTime:
            return laterFrame && Time::timeAsDouble() >= p.until - kClockSlack;
        case RoutineWait::UnscaledTime:
            return laterFrame && Time::unscaledTimeAsDouble() >= p.until - kClockSlack;
        // A missing predicate ends either kind of wait at the next frame.
        case RoutineWait::Until:
            return laterFrame && (!p.predicate || p.predicate());
        case RoutineWait::While:
            return laterFrame && !(p.predicate && p.predicate());
        case RoutineWait::FixedStep:
            return pass == Pass::Fixed && RoutineScheduler::fixedSteps() > p.fixedStamp;
        // The stamp holds the end-of-frame count here. RunPass raises that count before its walk,
        // so a wait begun inside pass 8 is stamped 8 and ends in pass 9, while one begun just
        // before pass 8 is stamped 7 and ends in it.
        case RoutineWait::EndOfFrame:
            return pass == Pass::EndOfFrame && endOfFramePasses > p.fixedStamp;
        case RoutineWait::Child:
            return ChildReady(p, pass, host);
    }
    return false;
}

}  // namespace

// Behaviour keeps a count so deactivation only scans when it hosts something.
int& Behaviour::hostedRoutinesRef() {
    return hostedRoutines;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        DestroyHandle(handle);
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    DestroyHandle(handle);
}

bool Routine::done() const {
    return !handle || handle.promise().finished;
}

// Advances by hand without checking clocks, frames or predicates, innermost child first. When the
// child's last step ends it, the parent resumes within the same call.
bool Routine::Step() {
    if (done()) return false;
    auto& p = handle.promise();
    if (p.wait == RoutineWait::Child && p.child && !p.child.promise().finished) {
        Routine child(p.child);
        bool more = child.Step();
        // The temporary owner must let go again, or its destructor would free the child that the
        // promise still points to.
        p.child = child.release();
        if (more) return true;
    }
    handle.resume();
    return !done();
}

// Clears the predicate, so a wait that needs one must set it after this call.
void Routine::promise_type::Begin(RoutineWait kind) {
    wait = kind;
    frame = Time::frameCount();
    predicate = nullptr;
    if (kind == RoutineWait::FixedStep) fixedStamp = RoutineScheduler::fixedSteps();
    if (kind == RoutineWait::EndOfFrame) fixedStamp = endOfFramePasses;
}

Routine::promise_type::~promise_type() {
    DestroyHandle(child);
}

// The exception stops here: the routine counts as finished, and a parent awaiting it carries on as
// if it had returned normally.
void Routine::promise_type::unhandled_exception() {
    const std::string what = ExceptionMessage(std::current_exception());
    std::string where = currentHost ? " on '" + currentHost->gameObject().name() + "' (" +
                                          TypeRegistry::NameOf(*currentHost) + ")"
                                    : "";
    Console::LogError("Exception in routine" + where + ": " + what, currentHost);
    finished = true;
}

void Seconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.Begin(RoutineWait::ScaledTime);
    p.until = Time::timeAsDouble() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.Begin(RoutineWait::UnscaledTime);
    p.until = Time::unscaledTimeAsDouble() + seconds;
}

void FixedStep::await_suspend(Routine::Handle h) const {
    h.promise().Begin(RoutineWait::FixedStep);
}

void RoutineAwaiter::await_suspend(Routine::Handle parent) {
    auto& p = parent.promise();
    p.Begin(RoutineWait::Child);
    p.childDoneFrame = -1;
    // A finished child's frame stays until the next child await or the parent's own end.
    DestroyHandle(p.child);
    p.child = child.release();
    ResumeHandle(p.child, currentHost);  // the child's first step runs inside the await
}

// The first step runs before this returns. A routine that finishes in it yields an empty handle; a
// refused one is freed with the parameter.
RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    if (!host.gameObject().activeInHierarchy()) {
        Console::LogError("Routine couldn't be started because the game object '" + host.gameObject().name() +
                              "' is inactive!",
                          &host);
        return {};
    }
    ++busyDepth;
    uint64_t id = nextId++;
    entries.push_back(Entry{id, routine.release(), &host, host.handleSlot(), host.handleGeneration()});
    ++liveCount;
    ++host.hostedRoutinesRef();
    size_t index = entries.size() - 1;
    entries[index].executing = true;
    ResumeHandle(entries[index].handle, &host);
    // Looked up again by index, since the resumed routine may have started others and made the
    // vector move its entries.
    Entry& e = entries[index];
    e.executing = false;
    bool finished = e.handle.promise().finished;
    if (finished || e.stopRequested) Kill(e);
    --busyDepth;
    Compact();
    return finished ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    if (Entry* e = FindEntry(handle.id)) Kill(*e);
}

void RoutineScheduler::StopAllHostedBy(const Behaviour& host) {
    if (host.hostedRoutines == 0) return;
    for (auto& e : entries)
        if (!e.dead && e.host == &host && e.hostSlot == host.handleSlot()) Kill(e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    return handle && FindEntry(handle.id) != nullptr;
}

int RoutineScheduler::runningCount() {
    return liveCount;
}

void RoutineScheduler::RunPass(Pass pass) {
    if (pass == Pass::EndOfFrame) ++endOfFramePasses;
    ++busyDepth;
    const size_t count = entries.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].dead) continue;
        if (!ObjectTable::IsAlive(entries[i].hostSlot, entries[i].hostGeneration)) {
            Kill(entries[i]);
            continue;
        }
        Behaviour* host = entries[i].host;
        // Set before Ready as well, because a predicate may stop its own routine.
        entries[i].executing = true;
        bool ready = Ready(entries[i].handle, pass, host);
        if (ready && !entries[i].stopRequested) ResumeHandle(entries[i].handle, host);
        Entry& e = entries[i];
        e.executing = false;
        if (e.stopRequested || e.handle.promise().finished) Kill(e);
    }
    --busyDepth;
    Compact();
}

void RoutineScheduler::Reset() {
    ++busyDepth;
    // Entries hold plain handles, so each coroutine is destroyed here before the list is cleared.
    for (auto& e : entries) {
        e.executing = false;
        if (!e.dead) {
            e.dead = true;
            DestroyHandle(std::exchange(e.handle, {}));
        }
    }
    --busyDepth;
    entries.clear();
    liveCount = 0;
    fixedStepsDone = 0;
    endOfFramePasses = 0;
}

}  // namespace Engine
