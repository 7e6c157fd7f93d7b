#include "math/portable_math.h"

#include <cmath>
#include <limits>

namespace solimbra {
namespace {

// pi/2 split into three parts whose products with a small integer k are exact, so that
// x - k*pi/2 loses no precision for the angles the program meets (Cody and Waite's reduction).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.283185307179586;
// Above this magnitude the reduction first takes the remainder modulo 2*pi (an exact operation).
constexpr double kReductionLimit = 1.0e5;

// Taylor series of sin and cos on [-pi/4, pi/4]; the first omitted term is below 1e-19.
double sinKernel(double r) {
    const double r2 = r * r;
    double sum = 0.0;
    // Horner form of r - r^3/3! + r^5/5! - ... + r^17/17!
    for (int n = 8; n >= 1; --n) {
        const double denominator = static_cast<double>((2 * n) * (2 * n + 1));
        sum = (1.0 - sum) * r2 / denominator;
    }
    return r * (1.0 - sum);
}

double cosKernel(double r) {
    const double r2 = r * r;
    double sum = 0.0;
    // Horner form of 1 - r^2/2! + r^4/4! - ... + r^18/18!
    for (int n = 9; n >= 1; --n) {
        const double denominator = static_cast<double>((2 * n - 1) * (2 * n));
        sum = (1.0 - sum) * r2 / denominator;
    }
    return 1.0 - sum;
}

// Reduces x to r in [-pi/4, pi/4] and returns the quadrant k (mod 4) with x = r + k*pi/2.
int reduceQuarterTurns(double x, double& r) {
    if (std::fabs(x) > kReductionLimit) x = std::fmod(x, kTwoPi);
    const double k = std::nearbyint(x * kTwoOverPi);
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const long long quadrant = static_cast<long long>(k);
    return static_cast<int>(((quadrant % 4) + 4) % 4);
}

// asin on [0, 0.5] by its power series; the terms shrink by at least a factor 4 each step.
double asinSeries(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 40; ++n) {
        term *= x2 * static_cast<double>((2 * n - 1) * (2 * n - 1)) /
                static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

}  // namespace

double portableSin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    switch (reduceQuarterTurns(x, r)) {
        case 0: return sinKernel(r);
        case 1: return cosKernel(r);
        case 2: return -sinKernel(r);
        default: return -cosKernel(r);
    }
}

double portableCos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    double r = 0.0;
    switch (reduceQuarterTurns(x, r)) {
        case 0: return cosKernel(r);
        case 1: return -sinKernel(r);
        case 2: return -cosKernel(r);
        default: return sinKernel(r);
    }
}

double portableAcos(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    if (x > 0.5) return 2.0 * asinSeries(std::sqrt((1.0 - x) * 0.5));
    if (x < -0.5) return kPi - 2.0 * asinSeries(std::sqrt((1.0 + x) * 0.5));
    return kPi / 2.0 - (x >= 0.0 ? asinSeries(x) : -asinSeries(-x));
}

}  // namespace solimbra
