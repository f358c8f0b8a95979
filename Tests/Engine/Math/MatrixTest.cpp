/*
 * Checks how Matrix4x4 builds, stores, inverts and takes apart transforms, and how its projection
 * and aiming matrices map known points. The fixture supplies one matrix with uneven scale, a
 * rotation about all three axes and an offset, so that a mixed-up axis or order shows in the
 * numbers. Tests that need simpler geometry build their own matrices. Points pick up the
 * translation, directions do not, and several tests rely on that difference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Math/Matrix4x4.h"
#include "MathExpect.h"

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Vector4;
using MathExpect::Near;
using MathExpect::SameRotation;

namespace {

// Members are initialised in declaration order, so trs must stay below the three values it is
// built from.
struct MatrixTest : testing::Test {
    const Vector3 position{1, 2, 3};
    const Quaternion rotation = Quaternion::Euler(30, 60, 10);
    const Vector3 scale{2, 3, 4};
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
};

}  // namespace

TEST_F(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    const Matrix4x4 yawed = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale makes (0, 0, 1) into (0, 0, 2), the yaw turns that to (2, 0, 0), and the offset (1, 2,
    // 3) brings it to (3, 2, 3). MultiplyVector below stops before the offset.
    EXPECT_TRUE(Near(yawed.MultiplyPoint({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Near(yawed.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3}));
    EXPECT_TRUE(Near(yawed.MultiplyVector({0, 0, 1}), {2, 0, 0}));
    const Vector3 p{0.5f, -1, 2};
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), position + rotation * Vector3::Scale(p, scale)));
    // The rightmost factor acts on a point first, so the product reads in reverse of the order of
    // application.
    const Matrix4x4 composed =
        Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(composed == trs);
}

TEST_F(MatrixTest, StorageIsColumnMajor) {
    // Element (row, column) sits at m[column * 4 + row], which puts the translation, column 3, at
    // indices 12 to 14. Code that hands m to something else depends on this layout.
    EXPECT_EQ(trs.m[12], 1.0f);
    EXPECT_EQ(trs.m[13], 2.0f);
    EXPECT_EQ(trs.m[14], 3.0f);
    EXPECT_EQ(trs(0, 3), 1.0f);
    EXPECT_TRUE(Near(Vector3(trs.GetColumn(3)), position));
    EXPECT_EQ(trs.GetColumn(3).w, 1.0f);
    EXPECT_TRUE(trs.GetRow(3) == (Vector4{0, 0, 0, 1}));
    EXPECT_TRUE(Near(trs.GetPosition(), position));
    const Matrix4x4 t = trs.transpose();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) EXPECT_EQ(t(row, column), trs(column, row));
    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(3, {5, 6, 7, 1});
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::zero()), {5, 6, 7}));
}

TEST_F(MatrixTest, InverseRoundTrips) {
    const Matrix4x4 inverse = trs.inverse();
    EXPECT_TRUE(inverse * trs == Matrix4x4::identity());
    EXPECT_TRUE(trs * inverse == Matrix4x4::identity());
    const Vector3 p{4, -5, 6};
    EXPECT_TRUE(Near(inverse.MultiplyPoint(trs.MultiplyPoint(p)), p, 1e-4f));
    // The determinant is the product of the scales, 2 * 3 * 4 = 24; rotation contributes a factor
    // of 1 and translation nothing.
    EXPECT_NEAR(trs.determinant(), 24.0f, 1e-3f);
    EXPECT_NEAR(inverse.determinant(), 1.0f / 24.0f, 1e-5f);
    // A projection's bottom row is not (0, 0, 0, 1), so an inverse that assumed an affine matrix
    // would pass the checks above and fail here.
    const Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(projection.inverse() * projection == Matrix4x4::identity());
    // Flattening y leaves a determinant of 0 and no inverse; the zero matrix is the expected
    // answer, not infinities or NaN.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero());
}

TEST_F(MatrixTest, RotationAndScaleComeBackOut) {
    EXPECT_TRUE(SameRotation(trs.rotation(), rotation));
    EXPECT_TRUE(Near(trs.lossyScale(), scale));
    const Matrix4x4 mirrored = Matrix4x4::TRS(position, rotation, {-2, 3, 4});
    EXPECT_LT(mirrored.determinant(), 0.0f);
    // The lengths of the columns are positive and cannot show a mirror; the negative determinant
    // does. The sign is expected on x, and the rotation has to be read with that flip taken out,
    // or the axes would not form a proper rotation.
    EXPECT_TRUE(Near(mirrored.lossyScale(), {-2, 3, 4}));
    EXPECT_TRUE(SameRotation(mirrored.rotation(), rotation));
}

TEST_F(MatrixTest, MatrixTimesVector4KeepsW) {
    const Vector4 point = trs * Vector4{0, 0, 0, 1};
    // With w = 0 the translation column is multiplied away, leaving the scaled and rotated
    // direction: (0, 0, 1) becomes (0, 0, 4) before the rotation.
    const Vector4 direction = trs * Vector4{0, 0, 1, 0};
    EXPECT_TRUE(Near(Vector3(point), position));
    EXPECT_EQ(point.w, 1.0f);
    EXPECT_TRUE(Near(Vector3(direction), rotation * Vector3{0, 0, 4}));
    EXPECT_EQ(direction.w, 0.0f);
}

TEST(Matrix, PerspectiveMapsFrustumToClipCube) {
    const float near = 0.5f, far = 50.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90, aspect, near, far);
    // View space looks down -z.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -near}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -far}).z, 1.0f, 1e-4f);
    // With a 90 degree vertical field of view, the half height at depth 10 is 10 * tan(45°) = 10,
    // and the aspect doubles it to 20 across, so this point is a corner of the view. Depth is not
    // linear, hence the comparison with the matrix's own z.
    EXPECT_TRUE(Near(p.MultiplyPoint({aspect * 10, 10, -10}), {1, 1, p.MultiplyPoint({0, 0, -10}).z}));
    // Before the divide, w holds the distance in front of the eye, the negated view z.
    EXPECT_EQ((p * Vector4{0, 0, -10, 1}).w, 10.0f);
}

TEST(Matrix, OrthoMapsBoxToClipCube) {
    // Near and far are distances along -z, so the box spans z from -1 to -11 and its middle, -6,
    // maps to 0.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -11}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -6}), {0, 0, 0}));
}

TEST(Matrix, LookAtPlacesAndAimsAnObject) {
    const Vector3 from{1, 1, 1};
    const Vector3 to{1, 1, 5};
    // The result maps object space to world space and is not a view matrix: the local origin lands
    // on from, and local forward points at the target, here along +x.
    const Matrix4x4 m = Matrix4x4::LookAt(from, {5, 1, 1}, Vector3::up());
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::zero()), from));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up()), Vector3::up()));
    EXPECT_TRUE(Near(Matrix4x4::LookAt(from, to, Vector3::up()).MultiplyPoint({0, 0, 4}), to));
}
