// Small vector, rotation and colour types shared by every layer. Conventions: left-handed, y up, +z is
// forward; Euler angles are degrees applied z, then x, then y (so a camera turned by (pitch, yaw, 0)
// behaves as players of such games expect); colours are linear floats 0..1 with alpha.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares exactly, without tolerance, so results of different calculations may differ in the
    // last bit and count as unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector of length 1e-5 or less gives Zero instead of a division by almost nothing, so the
    // result is not sure to have unit length.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Swapping the arguments flips the sign. Cross(Up, Forward) is Right, the order LookRotation
// relies on.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
// t is not clamped: 1.5 goes half the distance past b.
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// A rotation is a quaternion of unit length. Rotating a vector and using Conjugate as the inverse
// both depend on that, while the constructor does not enforce it.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // The right-hand rotation is applied first: (a * b) * v equals a * (b * v).
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Two cross products give the same result as q * v * conjugate(q) for a unit quaternion, with
    // less arithmetic.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // The quaternion holds the sine and cosine of half the angle: 90 degrees about Up gives about
    // (0, 0.707, 0, 0.707). The axis may have any length above the Normalized limit.
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        float half = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation by z, then x, then y (degrees).
    static Quaternion Euler(Vector3 degrees) {
        // The rightmost factor acts first, so the factors stand in the reverse of the order in
        // which they apply.
        return AngleAxis(degrees.y, Vector3::Up()) * AngleAxis(degrees.x, Vector3::Right()) *
               AngleAxis(degrees.z, Vector3::Forward());
    }
    // Inverse of Euler, angles normalised into [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
    }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
};

// For unit quaternions this is the cosine of half the angle between the rotations. It can be
// negative for nearly equal ones, because q and -q are the same rotation.
inline float QuaternionDot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Returns one set of angles for the rotation, not necessarily those given to Euler: x comes from
// an arcsine and stays within 90 degrees of zero, so Euler(100, 0, 0) reads back as about (80,
// 180, 180).
inline Vector3 Quaternion::EulerAngles() const {
    // Matrix elements of the rotation, then the z-x-y decomposition.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float ay, az;
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and cannot
    // be told apart. The other branch puts the whole turn into y and sets z to 0: Euler(90, 30,
    // 10) reads back as about (90, 20, 0).
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        az = 0;
    }
    // fmod keeps the sign, so -30 needs the added 360 to become 330. The last test is for tiny
    // negatives, where adding 360 rounds to exactly 360.
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        if (r >= 360.0f) r -= 360.0f;
        return r;
    };
    return {wrap(ax * kRad2Deg), wrap(ay * kRad2Deg), wrap(az * kRad2Deg)};
}

// Builds three perpendicular unit axes with f as the viewing direction, then converts that matrix
// to a quaternion. up only sets the roll and need not be perpendicular to forward.
inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // Normalized returned Zero, so there is no direction to look in.
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Cross(up, f);
    // up is parallel to f, as when looking straight up, and gives no sideways axis, so Forward
    // stands in for it. If f lies along Forward too, which takes a custom up, the next line
    // settles on Right.
    if (r.SqrMagnitude() < 1e-10f) r = Cross(Vector3::Forward(), f);
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
    r = r.Normalized();
    // f and r are perpendicular unit vectors, so u has unit length already.
    Vector3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component, chosen to be well away from zero. Identity
    // has trace 3, so s is 4 and w is 1; a half turn about y has trace -1 and takes the m11
    // branch, where s is 4 and y is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Expects unit quaternions and turns at an even rate from a to b; t is not clamped.
inline Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float d = QuaternionDot(a, b);
    // Negating b keeps its rotation but makes the path take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations the sine below approaches zero, so a straight blend, normalised
    // again, replaces it. This branch also catches a dot product rounded above 1, which acos could
    // not take.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1. Halfway between rotations 90
    // degrees apart, theta is 45 degrees and both are about 0.541.
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the other channels and does not weight them; t is not clamped.
constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Row-major 4x4 matrix for projections; vectors are columns.
struct Matrix4x4 {
    // Starts as identity; TRS relies on this for its bottom row, which it does not write.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // The product applies o first, then this matrix.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 out;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float v = 0;
                for (int k = 0; k < 4; ++k) v += m[i][k] * o.m[k][j];
                out.m[i][j] = v;
            }
        return out;
    }
    // The division by w gives perspective. It is skipped for w = 1, where it changes nothing, and
    // for w = 0, where x, y and z come back undivided.
    Vector3 MultiplyPoint(Vector3 p) const {
        float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
        float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        if (w != 0 && w != 1) return {x / w, y / w, z / w};
        return {x, y, z};
    }
};

// The first three columns are the scaled axes after rotation and the last is the translation, so a
// point is scaled, rotated, then moved. With no rotation, scale 2 and t = (5, 0, 0), the point (1,
// 0, 0) lands on (7, 0, 0).
inline Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    Matrix4x4 out;
    out.m[0][0] = cx.x; out.m[0][1] = cy.x; out.m[0][2] = cz.x; out.m[0][3] = t.x;
    out.m[1][0] = cx.y; out.m[1][1] = cy.y; out.m[1][2] = cz.y; out.m[1][3] = t.y;
    out.m[2][0] = cx.z; out.m[2][1] = cy.z; out.m[2][2] = cz.z; out.m[2][3] = t.z;
    return out;
}

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle with (x, y) at its bottom left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // All four edges count as inside, so a point on the shared edge of two rectangles is in both.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// floor makes negative values wrap upwards: Repeat(-30, 360) is 330. The clamp holds back rounding
// errors, so the result can equal length, which must be positive.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Rises from 0 to length and falls back over a period of twice the length: PingPong(7, 5) gives 5
// - |7 - 5| = 3.
inline float PingPong(float t, float length) {
    float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}
// The shortest signed turn, above -180 and up to 180: from 350 to 10 it is 20, from 10 to 350 it
// is -20.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
}  // namespace mathf

}  // namespace engine
