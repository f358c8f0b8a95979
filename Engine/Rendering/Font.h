#pragma once
// A typeface asset that texts name; the headless texts keep their simple metrics whatever the face.
#include <boost/describe.hpp>

#include "Engine/Core/Object.h"

namespace Engine {

class Font : public Object {
public:
    using Object::Object;

    BOOST_DESCRIBE_CLASS(Font, (Object), (), (), ())
};

}  // namespace Engine
