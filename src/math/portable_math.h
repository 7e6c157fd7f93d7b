#pragma once
// Elementary functions computed with nothing but IEEE-754 additions, multiplications, divisions and
// square roots. Every build of Solimbra (native g++, MinGW-w64) links a different C runtime whose
// sin, cos and acos may differ in the last bit; routing every transcendental that reaches the
// geometry through these functions makes the native tool and the Windows program compute the very
// same numbers, bit for bit.
//
// Accuracy is within about one unit in the last place for the arguments the program meets
// (angles of a few turns); non-finite arguments give NaN.

namespace solimbra {

double portableSin(double x);
double portableCos(double x);
// acos of x in radians, in [0, pi]; NaN when x is outside [-1, 1] or not a number.
double portableAcos(double x);

inline constexpr double kPi = 3.141592653589793;

}  // namespace solimbra
