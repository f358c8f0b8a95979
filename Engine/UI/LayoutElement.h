#pragma once
// Overrides the sizes a layout group reads for this element (-1 leaves a size to the element's content),
// or takes the element out of layouts altogether.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

namespace Engine {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    BOOST_DESCRIBE_CLASS(LayoutElement, (Behaviour),
                         (ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
                          flexibleHeight),
                         (), ())
};

}  // namespace Engine
