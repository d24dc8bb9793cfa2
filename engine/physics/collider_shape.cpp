/*
 * Turns a collider's local shape and its owner's pose into a world shape, and answers distance,
 * overlap and sweep questions about such shapes. Place reduces a shape to a core and a radius;
 * SegmentToCore then measures from a segment to another core, by formula for segments and by
 * search for boxes. Separation subtracts the radii from that distance, and Sweep repeats the
 * measurement while stepping along the path. A pair of boxes has no segment core to measure from,
 * so Overlap sends it to a separating-axis test.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace Tovel::Engine {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
// Indices 0, 1 and 2 pick x, y and z, matching the values of CapsuleAxis; UnitAxis uses the same
// numbering.
float AxisPart(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vector3 UnitAxis(int i) {
    return i == 0 ? Vector3::Right() : (i == 1 ? Vector3::Up() : Vector3::Forward());
}

// Closest points between segments p1..q1 and p2..q2 (either may be a single point).
PhysicsGeometry::Closest SegmentToSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    // Squared length up to which a segment counts as a point; it keeps the divisions by a and e
    // away from zero.
    constexpr float eps = 1e-12f;
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = Vector3::Dot(d1, d1);
    const float e = Vector3::Dot(d2, d2);
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= eps && e <= eps) {
        s = t = 0.0f;
    } else if (a <= eps) {
        t = Maths::Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = Maths::Clamp01(-c / a);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // denom is zero for parallel segments, where many pairs can be equally close. s = 0 is
            // then as good a start as any, and the clamping of t below corrects it.
            s = denom > eps ? Maths::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s is solved again for that end.
            // With p1 = (0,0,0), q1 = (4,0,0), p2 = (1,1,0), q2 = (3,1,0): s starts at 0, t = -2/4
            // is clamped to 0, and s becomes 4/16 = 0.25, giving (1,0,0) at distance 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = Maths::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Maths::Clamp01((b - c) / a);
            }
        }
    }
    PhysicsGeometry::Closest out;
    out.onA = p1 + d1 * s;
    out.onB = p2 + d2 * t;
    out.distance = Vector3::Distance(out.onA, out.onB);
    return out;
}

Vector3 ClampToExtents(Vector3 p, Vector3 e) {
    return {Maths::Clamp(p.x, -e.x, e.x), Maths::Clamp(p.y, -e.y, e.y),
            Maths::Clamp(p.z, -e.z, e.z)};
}

// The distance from a point moving along a segment to a box is convex in the segment
// parameter, so a golden-section search finds the closest pair. The search runs in the box's
// own frame, where the closest point is a clamp.
PhysicsGeometry::Closest SegmentToBox(Vector3 a, Vector3 b, const WorldShape& box) {
    const Quaternion inverse = box.rotation.Inverse();
    const Vector3 la = inverse * (a - box.center);
    const Vector3 lb = inverse * (b - box.center);
    const Vector3 e = box.halfExtents;
    // The squared distance has its minimum at the same t, so comparing candidates needs no square
    // root.
    auto distanceAt = [&](float t) {
        const Vector3 p = Vector3::LerpUnclamped(la, lb, t);
        return (p - ClampToExtents(p, e)).SqrMagnitude();
    };
    float best = 0.0f;
    if ((lb - la).SqrMagnitude() >= 1e-12f) {
        constexpr float invPhi = 0.6180339887f;
        float lo = 0.0f;
        float hi = 1.0f;
        // The probes sit at about 0.382 and 0.618 of the range. With that ratio one probe can be
        // reused after each cut, so a round costs a single new distance.
        float x1 = hi - invPhi * (hi - lo);
        float x2 = lo + invPhi * (hi - lo);
        float f1 = distanceAt(x1);
        float f2 = distanceAt(x2);
        // Each round keeps about 0.618 of the range, so 40 rounds leave roughly 4e-9 of it, finer
        // than a float can resolve near 1.
        for (int i = 0; i < 40; ++i) {
            if (f1 <= f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - invPhi * (hi - lo);
                f1 = distanceAt(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + invPhi * (hi - lo);
                f2 = distanceAt(x2);
            }
        }
        best = 0.5f * (lo + hi);
        // The ends are candidates too: the search only narrows towards an interior minimum.
        if (distanceAt(0.0f) < distanceAt(best)) {
            best = 0.0f;
        }
        if (distanceAt(1.0f) < distanceAt(best)) {
            best = 1.0f;
        }
    }
    const Vector3 p = Vector3::LerpUnclamped(la, lb, best);
    const Vector3 q = ClampToExtents(p, e);
    PhysicsGeometry::Closest out;
    // The same parameter is applied to the world segment, so only q has to be rotated back. The
    // distance can be taken in the box's frame because rotation keeps lengths.
    out.onA = Vector3::LerpUnclamped(a, b, best);
    out.onB = box.center + box.rotation * q;
    out.distance = (p - q).Magnitude();
    return out;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    Vector3 au[3];
    Vector3 bu[3];
    for (int i = 0; i < 3; ++i) {
        au[i] = a.rotation * UnitAxis(i);
        bu[i] = b.rotation * UnitAxis(i);
    }
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    float r[3][3];
    float absR[3][3];
    // Added to every |r| so that near-parallel edges, whose cross product almost vanishes, do not
    // show a false gap through rounding. The test leans slightly towards overlap as a result.
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(au[i], bu[j]);
            absR[i][j] = std::fabs(r[i][j]) + eps;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, au[0]), Vector3::Dot(d, au[1]), Vector3::Dot(d, au[2])};
    // Face axes of a: a gap exists when the centres are further apart along the axis than both
    // half widths together. Unrotated unit cubes 1.5 apart on x give 1.5 > 0.5 + 0.5, so they are
    // separate.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) {
            return false;
        }
    }
    // Cross products of an edge of a with an edge of b, needed where boxes pass edge to edge and
    // no face axis separates them. The axes are not normalised, which is harmless because both
    // sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

WorldShape WorldShape::Place(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                             Vector3 scale) {
    const Vector3 absScale = Abs(scale);
    // The centre takes the signed scale, so a negative scale mirrors it, while the sizes below use
    // the absolute scale.
    const Vector3 c = position + rotation * Vector3::Scale(shape.center, scale);
    WorldShape w;
    w.type = shape.type;
    switch (shape.type) {
    case ColliderType::Sphere:
        w.p0 = w.p1 = c;
        w.radius = std::fabs(shape.radius) * std::max({absScale.x, absScale.y, absScale.z});
        break;
    case ColliderType::Box:
        w.center = c;
        w.rotation = rotation;
        w.halfExtents = Vector3::Scale(Abs(shape.size), absScale) * 0.5f;
        w.p0 = w.p1 = c;
        break;
    case ColliderType::Capsule: {
        const int k = static_cast<int>(shape.axis);
        const float axisScale = AxisPart(absScale, k);
        // For the Y axis (k = 1) the other two are z and x. Radius 0.5 and height 2 under scale
        // (1, 3, 2) give radius 0.5 * 2 = 1 and half = 3 - 1 = 2.
        const float radial =
            std::max(AxisPart(absScale, (k + 1) % 3), AxisPart(absScale, (k + 2) % 3));
        w.radius = std::fabs(shape.radius) * radial;
        // Half the distance between the cap centres. A height below the diameter would make it
        // negative; at 0 the capsule becomes a sphere.
        const float half = std::max(0.0f, std::fabs(shape.height) * axisScale * 0.5f - w.radius);
        const Vector3 axis = rotation * UnitAxis(k);
        w.p0 = c - axis * half;
        w.p1 = c + axis * half;
        break;
    }
    }
    return w;
}

WorldShape WorldShape::Segment(Vector3 a, Vector3 b, float radius) {
    WorldShape w;
    w.type = (b - a).SqrMagnitude() < 1e-12f ? ColliderType::Sphere : ColliderType::Capsule;
    w.p0 = a;
    w.p1 = b;
    w.radius = radius;
    return w;
}

Aabb WorldShape::Bounds() const {
    if (IsBox()) {
        // Each rotated half edge adds its absolute reach per world axis. A unit cube turned 45
        // degrees about y reaches 0.354 + 0.354 = 0.707 on x and z.
        const Vector3 ext = Abs(rotation * Vector3::Right()) * halfExtents.x +
                            Abs(rotation * Vector3::Up()) * halfExtents.y +
                            Abs(rotation * Vector3::Forward()) * halfExtents.z;
        return {center - ext, center + ext};
    }
    const Vector3 r{radius, radius, radius};
    return {Min(p0, p1) - r, Max(p0, p1) + r};
}

namespace PhysicsGeometry {

Closest SegmentToCore(Vector3 a, Vector3 b, const WorldShape& shape) {
    return shape.IsBox() ? SegmentToBox(a, b, shape) : SegmentToSegment(a, b, shape.p0, shape.p1);
}

// At most one argument may be a box: the swap moves it to second place, because the first must
// supply the segment. Overlap handles a pair of boxes before it gets here.
float Separation(const WorldShape& a, const WorldShape& b) {
    if (a.IsBox()) {
        return Separation(b, a);
    }
    return SegmentToCore(a.p0, a.p1, b).distance - a.radius - b.radius;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.IsBox() && b.IsBox()) {
        return BoxesOverlap(a, b);
    }
    return Separation(a, b) <= 0.0f;
}

SweepResult Sweep(const WorldShape& moving, Vector3 direction, float maxDistance,
                  const WorldShape& target) {
    constexpr float tolerance = 1e-5f;
    constexpr int maxIterations = 32;
    SweepResult result;
    float t = 0.0f;
    Vector3 normal;
    Vector3 onTarget;
    for (int i = 0; i < maxIterations; ++i) {
        const Vector3 offset = direction * t;
        const Closest c = SegmentToCore(moving.p0 + offset, moving.p1 + offset, target);
        const float gap = c.distance - moving.radius - target.radius;
        // Cores that meet have no direction between them, so the normal of the previous step is
        // kept.
        if (c.distance > 1e-12f) {
            normal = (c.onA - c.onB) / c.distance;
        }
        onTarget = c.onB;
        // Contact at the start is reported through startOverlap alone; hit stays false and
        // distance 0, so callers have to look at both flags.
        if (i == 0 && gap <= 0.0f) {
            result.startOverlap = true;
            result.normal = c.distance > 1e-12f ? normal : Vector3{};
            result.point = c.onB + result.normal * target.radius;
            return result;
        }
        if (gap <= tolerance) {
            break;
        }
        const float slope = Vector3::Dot(direction, normal);
        // The gap is not shrinking, and since it is convex along the path it will not start to
        // shrink later.
        if (slope >= -1e-6f) {
            return result;
        }
        // The gap closes by -slope per unit travelled: a gap of 2 with slope -0.5 gives a step of
        // 4.
        t += gap / -slope;
        if (t > maxDistance) {
            return result;
        }
    }
    // Out of iterations without touching: report the contact where the steps stopped, which
    // is never past the true one.
    result.hit = true;
    result.distance = t;
    result.normal = normal;
    result.point = onTarget + normal * target.radius;
    return result;
}

} // namespace PhysicsGeometry

} // namespace Tovel::Engine
