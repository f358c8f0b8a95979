#pragma once
// The maths value types as described records, so JSON writes them as named members ({"x","y","z"},
// {"r","g","b","a"}) and reflection sees their components.
#include <boost/describe/class.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Math/Vector3Int.h"
#include "Engine/Math/Vector4.h"

namespace Engine {
BOOST_DESCRIBE_STRUCT(Vector2, (), (x, y))
BOOST_DESCRIBE_STRUCT(Vector3, (), (x, y, z))
BOOST_DESCRIBE_STRUCT(Vector4, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(Vector2Int, (), (x, y))
BOOST_DESCRIBE_STRUCT(Vector3Int, (), (x, y, z))
BOOST_DESCRIBE_STRUCT(Quaternion, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))
BOOST_DESCRIBE_STRUCT(Color32, (), (r, g, b, a))
BOOST_DESCRIBE_STRUCT(Rect, (), (x, y, width, height))
}  // namespace Engine
