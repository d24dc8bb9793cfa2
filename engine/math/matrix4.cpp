/*
 * Builds transform and projection matrices, multiplies them with each other and with points, and
 * inverts them. All of it relies on column-major storage, where elements 12 to 14 hold the
 * translation, and on column vectors, so in a product the right-hand matrix acts first. TRS is the
 * base for rotation and for the view matrix, which is a camera placement inverted. Determinant and
 * Inverse share one cofactor routine.
 */
#include "engine/math/matrix4.h"

#include <cmath>

namespace Tovel::Engine {

Matrix4 Matrix4::Identity() {
    Matrix4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Translate(Vector3 t) {
    Matrix4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::Scale(Vector3 s) {
    // A new matrix is all zero, so the corner element must be set as well; without it w would
    // become 0.
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Rotate(Quaternion q) {
    return TRS(Vector3::Zero(), q, Vector3::One());
}

// Writes the product of the three transforms directly, without two matrix multiplications. Each of
// the first three columns is where one local axis lands, times that axis's scale. A quarter turn
// about z has z = w = 0.7071, so the first column becomes (0, 1, 0): x turns to y. The formula
// assumes a unit quaternion; another length would distort the axes.
Matrix4 Matrix4::TRS(Vector3 translation, Quaternion q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    Matrix4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
    r.m[1] = (2.0f * (xy + wz)) * s.x;
    r.m[2] = (2.0f * (xz - wy)) * s.x;
    r.m[4] = (2.0f * (xy - wz)) * s.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
    r.m[6] = (2.0f * (yz + wx)) * s.y;
    r.m[8] = (2.0f * (xz + wy)) * s.z;
    r.m[9] = (2.0f * (yz - wx)) * s.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.m[12] = translation.x;
    r.m[13] = translation.y;
    r.m[14] = translation.z;
    r.m[15] = 1.0f;
    return r;
}

// Aspect is width over height. The clip distances must differ and the aspect must not be 0, as
// both end up in divisors.
Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    // At 90 degrees f is 1, so a point as high as it is deep lands on the top edge, y = 1.
    const float f = 1.0f / std::tan(fovYDegrees * Maths::Deg2Rad * 0.5f);
    Matrix4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // These two terms send near to -1 and far to 1 after the divide by depth. With near 1 and far
    // 3 they are 2 and -3: depth 1 gives -1, and depth 3 gives (6 - 3) / 3 = 1.
    r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.At(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    // Copies view depth into w for the later divide. The sign is positive because the camera looks
    // along +z, and the last corner stays 0 so that w is depth alone.
    r.At(3, 2) = 1.0f;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearClip,
                              float farClip) {
    // Keeping the identity's bottom row leaves w at 1, so depth does not shrink anything. Each
    // axis is scaled to a width of 2 and then centred: with left 0 and right 800, x = 800 gives 2
    // - 1 = 1.
    Matrix4 r = Identity();
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = 2.0f / (farClip - nearClip);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

Matrix4 Matrix4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // The inner matrix places the camera in the world; its inverse brings the world to the camera,
    // with the eye at the origin.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One()).Inverse();
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row of the left operand times column of the right, so (a * b) * v equals a * (b
                // * v).
                sum += (*this)(row, k) * o(k, col);
            }
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector4 Matrix4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// The point enters with w = 1 so that translation applies. Under a Perspective matrix the
// resulting w is the view depth, and 0 means a point level with the camera.
Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    if (r.w == 0.0f) {
        return {r.x, r.y, r.z};
    }
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Agrees with MultiplyPoint only while the bottom row is 0, 0, 0, 1, as TRS leaves it. A
// projection needs MultiplyPoint, since its w would be dropped here.
Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, so moving an object does not change its directions. Scale
// still applies, and a unit vector may come back with another length.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4 Matrix4::Transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.At(col, row) = (*this)(row, col);
        }
    }
    return r;
}

namespace {

// Cofactor expansion shared by the determinant and the inverse: returns the determinant and
// fills the adjugate (transposed cofactors).
float Adjugate(const std::array<float, 16>& a, std::array<float, 16>& inv) {
    // Each entry is a signed 3x3 determinant of what remains after striking out one row and one
    // column. The entries are written while the source is still being read, so the two arrays must
    // be distinct.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing four cofactors already computed. For a diagonal of
    // 2, 3, 4, 1 the first cofactor is 12 and the determinant 24.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

} // namespace

float Matrix4::Determinant() const {
    std::array<float, 16> adj{};
    return Adjugate(m, adj);
}

Matrix4 Matrix4::Inverse() const {
    Matrix4 r;
    const float det = Adjugate(m, r.m);
    // The limit applies to the determinant itself, which falls with the cube of a uniform scale: a
    // scale of 0.00001 gives about 1e-15 and counts as singular. The finite test also catches NaN
    // and overflow, which the comparison alone would let through.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        return Matrix4{};
    }
    // Dividing the adjugate by the determinant gives the inverse: in the diagonal case above, 12 /
    // 24 = 0.5 undoes the scale of 2.
    for (float& v : r.m) {
        v /= det;
    }
    return r;
}

} // namespace Tovel::Engine
