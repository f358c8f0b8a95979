#pragma once
// A named signal that timeline markers raise and signal receivers react to. Its identity is the asset itself.
#include <boost/describe.hpp>

#include "Engine/Core/Object.h"

namespace Engine {

class SignalAsset : public Object {
public:
    SignalAsset() = default;
    explicit SignalAsset(std::string name) : Object(std::move(name)) {}

    BOOST_DESCRIBE_CLASS(SignalAsset, (Object), (), (), ())
};

}  // namespace Engine
