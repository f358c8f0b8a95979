/*
 * Writes the math types as short readable text. Compound types such as boxes, rays and planes
 * stream their vector members, so a change to a vector's format shows in them too. No operator
 * sets precision or flags, so numbers follow the stream's current settings.
 */
#include "Engine/Math/MathIo.h"

#include <ostream>

namespace Engine {

std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& os, Vector2Int v) {
    return os << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& os, Vector3Int v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
// The angles follow the raw components because x, y, z and w are hard to read as a rotation.
std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler " << q.eulerAngles();
}
// Shares its prefix with Color32, so only the scale tells them apart: opaque white prints 1, 1, 1,
// 1 here and 255, 255, 255, 255 there.
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
std::ostream& operator<<(std::ostream& os, Color32 c) {
    // Without the conversion to int, the stream would print each byte as a character.
    return os << "RGBA(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
}
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    // Puts all four rows on one line, separated by spaces, inside one pair of square brackets.
    for (int row = 0; row < 4; ++row) os << (row ? " " : "[") << m.GetRow(row) << (row == 3 ? "]" : "");
    return os;
}
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    // Extents are half the size, so a box 2 wide shows 1 here.
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}
std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << "Origin: " << r.origin << ", Dir: " << r.direction;
}
std::ostream& operator<<(std::ostream& os, const Plane& p) {
    return os << "(normal:" << p.normal << ", distance:" << p.distance << ')';
}

}  // namespace Engine
