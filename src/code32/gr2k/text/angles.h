// Integer trigonometry of rotated text: fixed-point sines and cosines of whole degrees (14 fraction
// bits), the direction of a vector in whole degrees, the integer length of a vector, and the two
// floating-point scale helpers of font scaling.
#pragma once

#include <cstdint>
#include <span>

namespace tavl::gr {

inline constexpr int32_t kFixedOne = 16384;

// The generated tables: sin(i°) × 16384 for i = 0…90, tan(i/10 °) × 32767 for i = 0…449.
std::span<const int32_t, 91> SineTable();
std::span<const int16_t, 450> TangentTable();

// sin and cos of a whole number of degrees × 16384; any angle, negative ones taken modulo 360.
int32_t FixedSine(int32_t degrees);
int32_t FixedCosine(int32_t degrees);

// The direction of (x, y) in whole degrees, -180 < angle <= 180 (y up).
int32_t VectorAngle(int32_t x, int32_t y);

// The tenth-of-a-degree index in [low, high) whose tangent entry lies just below value (the search
// narrows by quarters and never reads past entry 449).
int32_t TangentSearch(int32_t low, int32_t high, int32_t value);

// The smallest r with r × r >= a × a + b × b, in 64-bit arithmetic.
int64_t IntegerHypot(int64_t a, int64_t b);

// f × n, and a ÷ b (0 for b = 0), as floats.
float ScaleFloat(float f, int32_t n);
float RatioFloat(int32_t a, int32_t b);

}  // namespace tavl::gr
