// The float trigonometry the simulation runs on, the same bits on every build. The C libraries differ in
// the last bit of sinf, cosf, sincosf, acosf, atan2f (the browser's musl against glibc, and glibc
// against itself on a CPU without FMA), and a last bit in a rotation grows into a different wreck.
// These compute in double with IEEE operations only (+ - * / sqrt, no fused multiply-add) and round
// once, so they are within one unit in the last place and identical wherever IEEE arithmetic is.
// FloatMath.cpp also defines the C library's float names (sinf, cosf, sincosf, tanf, asinf, acosf,
// atanf, atan2f) on these, so that code we do not compile the same way (Bullet, GLM's templates, the
// standard library's overloads) gets the same results: the executable's definition is the one the
// dynamic linker binds for the shared libraries, and the one the browser build links statically.
#pragma once

namespace Korvane::Math {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sin, float& cos);
float Tan(float x);
float Asin(float x);  // NaN outside [-1, 1]
float Acos(float x);  // NaN outside [-1, 1]
float Atan(float x);
float Atan2(float y, float x);  // C's atan2f for zeros, infinities and NaN

}  // namespace Korvane::Math
