/*
 * Checks Matrix4 against independent calculations, then the camera that maps between world and
 * screen. Matrices act on column vectors, so in a product the right factor is applied first. View
 * space looks along +z, and both projections send the near plane to depth -1 and the far plane to
 * 1. The camera test makes a round trip, from world point to screen point to ray and back to the
 * ground.
 */
#include "engine/math/matrix4.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace Tovel::Engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Matrix4, TrsAppliesScaleThenRotationThenTranslation) {
    const Quaternion r = Quaternion::Euler(20.0f, 75.0f, -40.0f);
    const Vector3 t{1.0f, -2.0f, 3.5f};
    const Vector3 s{2.0f, 0.5f, 3.0f};
    const Matrix4 m = Matrix4::TRS(t, r, s);
    for (const Vector3 p : {Vector3{1, 0, 0}, Vector3{0.3f, -1.2f, 2.0f}, Vector3{-4, 5, 6}}) {
        // The reference uses the quaternion directly, so an error in the matrix's rotation part
        // cannot cancel out. MultiplyVector below must leave out the translation, as directions
        // have no position.
        ExpectNear(m.MultiplyPoint3x4(p), r * Vector3::Scale(p, s) + t);
        ExpectNear(m.MultiplyPoint(p), r * Vector3::Scale(p, s) + t);
        ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(p, s));
    }
    // Element 12 is row 0 of column 3: 3 * 4 + 0.
    EXPECT_EQ(m.Data()[12], t.x) << "column-major: translation in the last column";
}

TEST(Matrix4, InverseUndoesTransformAndSingularGivesZero) {
    const Matrix4 m = Matrix4::TRS({3, 1, -2}, Quaternion::Euler(10, 200, 30), {2, 2, 0.5f});
    const Matrix4 product = m * m.Inverse();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
        }
    }
    // Rotation and translation do not change volume, so the determinant is the product of the
    // scales: 2 * 2 * 0.5 = 2.
    EXPECT_NEAR(m.Determinant(), 2.0f, 1e-4f);
    // A zero scale on y flattens space and cannot be undone; the result is a default matrix
    // instead of infinities or NaN.
    EXPECT_EQ(Matrix4::Scale({1, 0, 1}).Inverse(), Matrix4{});
}

TEST(Matrix4, ProductComposesRightToLeft) {
    const Matrix4 move = Matrix4::Translate({5, 0, 0});
    const Matrix4 turn = Matrix4::Rotate(Quaternion::Euler(0, 90, 0));
    // Turn first (+z becomes +x), then move.
    ExpectNear((move * turn).MultiplyPoint({0, 0, 1}), {6, 0, 0});
    // Here the move comes first: (0, 0, 1) becomes (5, 0, 1), and the turn then sends +x to -z and
    // +z to +x.
    ExpectNear((turn * move).MultiplyPoint({0, 0, 1}), {1, 0, -5});
}

TEST(Matrix4, ProjectionsMapNearAndFarToClipDepth) {
    const Matrix4 p = Matrix4::Perspective(60.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // A point on the top edge of the field of view lands on the top of the screen.
    const float y = std::tan(30.0f * Maths::Deg2Rad) * 10.0f;
    // The 60 degrees are the full vertical angle, so the top edge is 30 degrees above the axis.
    // MultiplyPoint has to divide by w for this to come out as 1.
    EXPECT_NEAR(p.MultiplyPoint({0, y, 10.0f}).y, 1.0f, 1e-5f);

    const Matrix4 o = Matrix4::Orthographic(-4, 4, -2, 2, 1, 11);
    ExpectNear(o.MultiplyPoint({4, -2, 1}), {1, -1, -1});
    ExpectNear(o.MultiplyPoint({-4, 2, 11}), {-1, 1, 1});
}

TEST(Matrix4, LookAtPutsTargetStraightAhead) {
    const Vector3 eye{3, 10, -8};
    const Vector3 target{1, 0, 2};
    const Vector3 v = Matrix4::LookAt(eye, target).MultiplyPoint(target);
    // The view keeps distances, so the target ends up on the +z axis at sqrt(4 + 100 + 100), about
    // 14.28.
    ExpectNear(v, {0, 0, Vector3::Distance(eye, target)});
}

TEST(Camera, ScreenPointsAndRaysAgree) {
    Camera cam;
    cam.position = {0, 12, -10};
    cam.rotation = Quaternion::LookRotation(Vector3{0, 0, 0} - cam.position);
    const Vector2 screen{1280, 720};
    const Vector3 world{2, 0, 3};
    const Vector3 sp = cam.WorldToScreen(world, screen);
    EXPECT_GT(sp.z, 0.0f);
    const Ray ray = cam.RayThroughScreen({sp.x, sp.y}, screen);
    // The world point was chosen at y = 0, so cutting the ray with that plane must give the same
    // point back.
    const auto hit = IntersectHorizontalPlane(ray, 0.0f);
    ASSERT_TRUE(hit.has_value());
    ExpectNear(*hit, world, 1e-3f);
    // The look-at point is the screen's centre; screen y grows upwards.
    const Vector3 centre = cam.WorldToScreen({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    EXPECT_GT(cam.WorldToScreen({0, 0, 4}, screen).y, centre.y);
    EXPECT_GT(cam.WorldToScreen({4, 0, 0}, screen).x, centre.x);

    cam.projection = CameraProjection::Orthographic;
    const Vector3 osp = cam.WorldToScreen(world, screen);
    const auto ohit = IntersectHorizontalPlane(cam.RayThroughScreen({osp.x, osp.y}, screen), 0);
    ASSERT_TRUE(ohit.has_value());
    ExpectNear(*ohit, world, 1e-3f);
    // The ray starts above the plane and points up, so the plane lies behind it and there is no
    // hit.
    EXPECT_FALSE(IntersectHorizontalPlane({{0, 1, 0}, {0, 1, 0}}, 0.0f).has_value());
}

} // namespace
} // namespace Tovel::Engine
