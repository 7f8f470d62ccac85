// The maths functions the simulation uses, one implementation in every build.
//
// A recording must replay to the same state in the native builds and in the
// web build, but each links a different C library, and their sin, atan2 or
// exp2 may round a last bit differently: one bit in a rotation or a scale
// becomes, a few thousand frames later, another game. These are our own:
// float in, float out, worked in double with nothing but +, -, *, / (exact
// IEEE operations, with contraction into fused multiply-adds turned off in
// every toolchain), so every build gets the same bits. Each is within one
// unit in the last place of the exact result (tests/engine/FloatMathTest.cpp
// holds them to that against the standard library).
//
// sqrt, floor, ceil, round, trunc, fmod and fabs need no copy: IEEE defines
// their result exactly, and every library returns it. The painting and the
// sound (the draw list's pictures, the ad's animation, the synthesizer, the
// limiter) keep the standard functions: nothing they compute feeds the game
// state.
#pragma once

namespace groove {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Atan2(float y, float x);  // the angle of (x, y), in [-pi, pi]
float Exp2(float x);
float Log2(float x);

}  // namespace groove
