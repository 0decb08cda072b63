// Vector3 arithmetic: sums, differences, scaling, dot and cross products and length. Each works
// component by component in the written order, so a result is the same to the bit as the
// expression spelt out by hand.
#pragma once

#include <cmath>

#include "core/vector.h"

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr Vector3 operator*(const Vector3& v, float k) {
    return {v.x * k, v.y * k, v.z * k};
}

// Division itself, not multiplication by the reciprocal, which can differ in the last bit.
constexpr Vector3 operator/(const Vector3& v, float k) {
    return {v.x / k, v.y / k, v.z / k};
}

constexpr float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: cross(x axis, y axis) is the z axis.
constexpr Vector3 cross(const Vector3& u, const Vector3& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

inline float length(const Vector3& v) {
    return std::sqrt(dot(v, v));
}
