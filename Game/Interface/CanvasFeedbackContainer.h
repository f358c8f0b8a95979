#pragma once
// The one world-space canvas every floating text is moved under; made on demand by the first text, and kept
// across scene changes.
#include <boost/describe.hpp>

#include "Engine/Core/Transform.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class CanvasFeedbackContainer : public Quorvel::SingletonBehaviour<CanvasFeedbackContainer> {
public:
    static constexpr const char* kGeneratedName = "Generated_CanvasFeedbackContainer";

    // Puts the transform under the container (made first when there is none), keeping its world position.
    static void AddFeedback(Engine::Transform& feedback);

private:
    BOOST_DESCRIBE_CLASS(CanvasFeedbackContainer, (Quorvel::SingletonBehaviour<CanvasFeedbackContainer>), (),
                         (), ())
};
