/*
 * Builds a receiver's reaction list and runs it when a signal is raised. AddReaction fills the
 * same list that OnNotify walks, and both match signals by asset pointer, so two assets with equal
 * names stay different signals.
 */
#include "Engine/Timeline/SignalReceiver.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::SignalReceiver, Engine::Behaviour, "Engine.SignalReceiver")

namespace Engine {

void SignalReceiver::AddReaction(SignalAsset& signal, Object& target, std::string methodName,
                                 MethodArgument argument) {
    SignalReaction* reaction = nullptr;
    for (auto& r : reactions)
        if (r.signal.get() == &signal) reaction = &r;
    if (!reaction) {
        // The pointer into the vector is used up before anything else can grow the list and move
        // its elements.
        reaction = &reactions.emplace_back();
        reaction->signal = &signal;
    }
    reaction->calls.push_back({&target, std::move(methodName), std::move(argument)});
}

bool SignalReceiver::OnNotify(const SignalAsset& signal) {
    Ref<SignalReceiver> alive(this);
    bool reacted = false;
    // By index: a reaction may add reactions to this receiver.
    for (size_t r = 0; r < reactions.size() && alive; ++r) {
        if (reactions[r].signal.get() != &signal) continue;
        reacted = true;
        for (size_t c = 0; alive && c < reactions[r].calls.size(); ++c) {
            // A copy, since the call may add calls or reactions and reallocate the storage a
            // reference would point into.
            const AuthoredCall call = reactions[r].calls[c];
            const Reflection::CallResult result = call.Invoke();
            // The !alive test must come before `reported` is touched, because that set dies with
            // the receiver.
            if (result == Reflection::CallResult::Ok || result == Reflection::CallResult::Threw || !alive)
                continue;
            if (!reported.insert(call.methodName).second) continue;
            Console::LogError("Signal '" + signal.name() + "' on '" + gameObject().name() + "' calls " +
                                  call.DescribeFailure(result),
                              this);
        }
    }
    return reacted;
}

}  // namespace Engine
