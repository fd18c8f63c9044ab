// The functions that the standard library lacks. Windows and pulses are defined on 0 <= t <= 1.
#pragma once

#include "shapes.h"

#include <numbers>
#include <vector>

inline constexpr double PI = std::numbers::pi;

/// The sine of an angle in turns.
double sine(double turns);
double fraction(double x);
double sinc(double x);
/// A Gaussian of height 1.
double bump(double x, double centre, double width);
/// 1 from `from` up to `to`, else 0.
double gate(double x, double from, double to);

struct Point {
    double x;
    double y;
};
/// Straight lines between the points, level beyond the ends.
Curve polyline(std::vector<Point> points);

// By their power series: good for |x| up to 10, and up to 20 for the two integrals.
double airyAi(double x);
double airyBi(double x);
double sineIntegral(double x);
double cosineIntegral(double x);

double clausen(double x);
double inverseErf(double y);
double weierstrass(double x);
/// The even Mathieu function ce of an odd order.
Curve mathieu(int order, double q);

Curve legendre(unsigned order);
Curve laguerre(unsigned order);
Curve chebyshev(int order);
Curve gaussHermite(unsigned order);

/// a0 - a1 cos 2πt + a2 cos 4πt - ...
Curve cosineWindow(std::vector<double> terms);
Curve dolphChebyshevWindow(double sidelobeDb);
Curve taylorWindow(int nearSidelobes, double sidelobeDb);
double bartlettHannWindow(double t);
double bohmanWindow(double t);
double parzenWindow(double t);
/// With half of its length tapered.
double tukeyWindow(double t);

// Responses of systems with a natural frequency of 1 rad/s.
Curve secondOrderStep(double damping);
Curve secondOrderImpulse(double damping);
/// Step responses of low-pass filters of the fifth order.
Curve butterworthStep();
Curve chebyshev1Step(double rippleDb);
Curve chebyshev2Step(double stopbandDb);

/// Equal sines with 1 to `count` cycles.
Curve tones(int count);
/// The first `bits` bits of the sequence of x^order + x^tap + 1; with several taps, of their sum.
Curve prbs(int order, std::vector<int> taps, size_t bits);
/// Periodic noise of peak about 1, with the cycle counts from `lowest` to `highest`. The same seed gives the same
/// noise.
Curve noise(unsigned seed, int lowest, int highest);
