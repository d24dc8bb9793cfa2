/*
 * Builds, blends and takes apart unit rotations. Angles come in and go out in degrees and are
 * halved into sines and cosines on the way, so callers need no radians. The builders fall back to
 * the identity for directions too short to normalise, which keeps NaN out of the transforms.
 * RotateTowards rests on Angle and Slerp, FromToRotation hands its half turn to AngleAxis, and
 * EulerAngles undoes Euler.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // No turn is the identity about any axis; leaning objects ask for it most of the time.
    if (degrees == 0.0f) {
        return Identity();
    }
    const Vector3 n = axis.Normalized();
    // Normalized() gives the zero vector for lengths up to 1e-5. Going on would give (0, 0, 0,
    // cos(half)), which is not a unit quaternion.
    if (n.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    // Applying a quaternion to a vector uses it twice, so it stores half the angle: 90 degrees
    // about y becomes (0, 0.707, 0, 0.707).
    const float half = degrees * Maths::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Yaw * pitch * roll about the unit axes, multiplied out: the same products without the
    // axis normalising and the terms that are zero.
    const float hx = xDeg * Maths::Deg2Rad * 0.5f;
    const float hy = yDeg * Maths::Deg2Rad * 0.5f;
    const float hz = zDeg * Maths::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    const Quaternion yawPitch{cy * sx, sy * cx, -(sy * sx), cy * cx};
    // With 90 for y alone, yawPitch is (0, 0.707, 0, 0.707) and passes through unchanged; it turns
    // +z onto +x.
    return {yawPitch.x * cz + yawPitch.y * sz, yawPitch.y * cz - yawPitch.x * sz,
            yawPitch.w * sz + yawPitch.z * cz, yawPitch.w * cz - yawPitch.z * sz};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Looking straight along the up vector: any right vector will do.
        r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        // Still zero when both `up` and the direction lie along z, so x is the one axis left to
        // take.
        if (r.SqrMagnitude() == 0.0f) {
            r = Vector3::Right();
        }
    }
    // Needs no normalising, since f and r are unit length and square to each other.
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it finds first, chosen large to keep the
    // divisor away from zero. Looking along -z gives a diagonal of -1, 1, -1, so the m11 branch
    // runs with s = 4 and yields (0, 1, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Maths::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) almost zero and the weights below unstable, so they
    // are blended linearly and normalised.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // Turns under about 0.16 degrees count as none, because acos is too coarse near 1.
    // RotateTowards relies on this exact zero to finish.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Maths::Rad2Deg;
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (lengths < 1e-12f) {
        return Identity();
    }
    // Dividing by both lengths lets the inputs have any length.
    const float cosine = Vector3::Dot(from, to) / lengths;
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis square to `from`.
        Vector3 axis = Vector3::Cross(Vector3::Right(), from);
        // `from` lies along x, so its cross product with x vanishes and y serves instead.
        if (axis.SqrMagnitude() < 1e-12f) {
            axis = Vector3::Cross(Vector3::Up(), from);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(from, to);
    // The cross product grows with the sine and w with 1 + cosine, a ratio of tan(half angle).
    // Turning +z onto +x gives (0, 1, 0, 1), normalised to 90 degrees about y.
    return Quaternion{c.x, c.y, c.z, lengths + Vector3::Dot(from, to)}.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // The fraction of the way allowed: 30 degrees of a 90 degree gap is t = 1/3. The zero test
    // above also keeps this division defined.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): yaw about y, pitch about x, roll about z.
    const Quaternion q = Normalized();
    const float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch;
    // Rounding can push the sine past 1, where asin would return NaN.
    if (std::fabs(sinPitch) >= 1.0f) {
        pitch = std::copysign(Maths::Pi / 2.0f, sinPitch);
    } else {
        pitch = std::asin(sinPitch);
    }
    const float yaw =
        std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float roll =
        std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    auto wrap = [](float deg) {
        // One added turn is enough as atan2 stays within half a turn of zero; Euler(-30, 0, 0)
        // reads back as a pitch of 330.
        return deg < 0.0f ? deg + 360.0f : deg;
    };
    return {wrap(pitch * Maths::Rad2Deg), wrap(yaw * Maths::Rad2Deg), wrap(roll * Maths::Rad2Deg)};
}

} // namespace Tovel::Engine
