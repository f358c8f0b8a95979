#pragma once
// Sizes its own rectangle to what its content asks for (a layout group's totals or a text's extent).
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

namespace Engine {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();

    BOOST_DESCRIBE_CLASS(ContentSizeFitter, (Behaviour), (horizontalFit, verticalFit), (), ())
};

}  // namespace Engine
