/*
 * Enumerations that place, align and style text, each described to Boost for reflection.
 */
#pragma once
// Text placement shared by UI texts, text meshes and immediate labels.
#include <boost/describe/enum.hpp>

namespace Engine {

// Values run row by row: value / 3 is the row and value % 3 the column, so MiddleRight = 5 is row
// 1, column 2.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                    LowerLeft, LowerCenter, LowerRight)

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
BOOST_DESCRIBE_ENUM(TextAlignment, Left, Center, Right)

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
BOOST_DESCRIBE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

}  // namespace Engine
