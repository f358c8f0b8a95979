#pragma once

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Math/Vector4.h"

namespace Engine {

// A 4x4 transform acting on column vectors (p' = M * p), stored column by column.
//
// World and object space are left-handed (z forward). View space follows the OpenGL habit of a
// camera looking down -z, so a camera's world-to-view matrix flips z after the inverse of its
// transform: Scale({1, 1, -1}) * cameraToWorld.inverse(). Perspective and Ortho then map view
// space to clip space with depth in [-1, 1].
struct Matrix4x4 {
    float m[16] = {};  // m[column * 4 + row]

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
        return r;
    }

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Clip-space projections (OpenGL conventions, view space looking down -z).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world transform of something at from facing to with its up towards up (not a view
    // matrix; see above for turning it into one).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // The zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Full projective transform including the divide by w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform (ignores the bottom row).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 vector) const;

    Vector4 GetColumn(int index) const;
    void SetColumn(int index, Vector4 column);
    Vector4 GetRow(int index) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of an unskewed TRS matrix, taken from its forward and up columns.
    Quaternion rotation() const;
    // Column lengths; a mirrored matrix reports a negative x scale.
    Vector3 lossyScale() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace Engine
