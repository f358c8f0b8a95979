#pragma once
// Turns timeline signals into authored method calls: each reaction names a signal asset and the calls
// (a described method by name on a target object) to make when a director raises it on this object.
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/AuthoredCall.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Timeline/SignalAsset.h"

namespace Engine {

struct SignalReaction {
    Ref<SignalAsset> signal;
    std::vector<AuthoredCall> calls;

    BOOST_DESCRIBE_CLASS(SignalReaction, (), (signal, calls), (), ())
};

class SignalReceiver : public Behaviour {
public:
    std::vector<SignalReaction> reactions;  // authored

    // Adds one call to the reaction for `signal` (creating the reaction when missing).
    void AddReaction(SignalAsset& signal, Object& target, std::string methodName,
                     MethodArgument argument = {});
    // Runs the reactions for `signal`, in order; false when this receiver has none for it.
    // A call whose target is gone, lacks the method or takes no authored argument is logged once per method
    // name.
    bool OnNotify(const SignalAsset& signal);

private:
    std::unordered_set<std::string> reported;

    BOOST_DESCRIBE_CLASS(SignalReceiver, (Behaviour), (reactions), (), ())
};

}  // namespace Engine
