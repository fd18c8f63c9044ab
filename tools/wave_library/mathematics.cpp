/*
 * Supplies the curves and the primitives that waveforms are made of: special functions, windows,
 * filter responses, bit sequences and noise. Functions of one variable compute their value
 * directly, while those with parameters do the costly work once, such as finding eigenvalues,
 * residues or coefficients, and return a Curve that holds the result. The windows with cosine
 * terms share cosineWindow, and the filters pass their poles to stepResponse. Nothing here checks
 * its arguments, so the ranges noted below are up to the caller.
 */
#include "mathematics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

namespace {

using Complex = std::complex<double>;
// The order is odd, so one pole lies on the real axis and the others form conjugate pairs.
constexpr int FILTER_ORDER = 5;

/// Where the rising function `isAbove` turns true.
template <class Predicate>
double bisect(double low, double high, Predicate isAbove) {
    // Sixty halvings shrink even the widest interval used here, 1100, to about 1e-15. If the
    // predicate is never true, the result ends up at the upper bound.
    for (int i = 0; i < 60; ++i) {
        const double middle = (low + high) / 2;
        (isAbove(middle) ? high : low) = middle;
    }
    return low;
}

/// The solution of y'' = x y with that value and slope at 0.
double airy(double x, double value, double slope) {
    double sum = 0;
    double even = value;
    double odd = slope * x;
    // Two independent series run side by side, each gaining a factor of x^3 per step. At x = 1 the
    // even one adds 1, 1/6, 1/180 and the odd one 1, 1/12, 1/504, times the value and the slope.
    for (int n = 3; n < 180; n += 3) {
        sum += even + odd;
        even *= x * x * x / (n * (n - 1));
        odd *= x * x * x / (n * (n + 1));
    }
    return sum;
}

/// The sum of ±x^n / (n n!) over every other n from `first`, beginning with a plus.
double integralSeries(double x, int first) {
    double sum = 0;
    // The term holds x^n / n! with its sign; the extra division by n happens only on adding, since
    // it must not carry over to the next term. `first` has to be 1 or 2.
    double term = first == 1 ? x : x * x / 2;
    for (int n = first; n < 100; n += 2) {
        sum += term / n;
        term *= -x * x / ((n + 1) * (n + 2));
    }
    return sum;
}

// The cosine form holds between -1 and 1, the hyperbolic one above. Below -1 acosh has no value,
// so x must not go there.
double chebyshevAt(int order, double x) {
    return std::abs(x) <= 1 ? std::cos(order * std::acos(x)) : std::cosh(order * std::acosh(x));
}

double amplitudeOf(double decibels) {
    return std::pow(10.0, decibels / 20);
}

/// The poles of a low-pass filter, on an ellipse with these half axes.
std::vector<Complex> filterPoles(double real, double imaginary) {
    std::vector<Complex> poles;
    for (int k = 0; k < FILTER_ORDER; ++k) {
        // For order 5 the angles are 18, 54, 90, 126 and 162 degrees. The negated sine keeps the
        // poles in the left half-plane, where responses die away.
        const double angle = PI * (2 * k + 1) / (2 * FILTER_ORDER);
        poles.emplace_back(-real * std::sin(angle), imaginary * std::cos(angle));
    }
    return poles;
}

// `epsilon` sets the ripple. A larger one flattens the ellipse towards the imaginary axis, and the
// step response rings longer.
std::vector<Complex> chebyshevPoles(double epsilon) {
    const double spread = std::asinh(1 / epsilon) / FILTER_ORDER;
    return filterPoles(std::sinh(spread), std::cosh(spread));
}

/// By partial fractions, for simple poles and a gain of 1.
Curve stepResponse(const std::vector<Complex>& poles, const std::vector<Complex>& zeros = {}) {
    std::vector<Complex> residues;
    for (const Complex pole : poles) {
        // The -1 is what remains of the pole's own factor and of the 1/s of the step. A single
        // pole at -1 thus gives 1 - exp(-t).
        Complex residue = -1;
        for (const Complex zero : zeros)
            residue *= 1.0 - pole / zero;
        // The pole itself is recognised by its value, so two equal poles would skip each other's
        // factor too. That is why they have to be distinct.
        for (const Complex other : poles)
            residue /= other == pole ? 1.0 : 1.0 - pole / other;
        residues.push_back(residue);
    }
    return [=](double t) {
        Complex sum = 1;
        for (size_t k = 0; k < poles.size(); ++k)
            sum += residues[k] * std::exp(poles[k] * t);
        // Complex poles and zeros must come in conjugate pairs: then the imaginary parts cancel,
        // and dropping them loses only rounding errors.
        return sum.real();
    };
}

} // namespace

double sine(double turns) {
    return std::sin(2 * PI * turns);
}

// The floor makes this periodic for negative x as well: -0.25 gives 0.75.
double fraction(double x) {
    return x - std::floor(x);
}

double sinc(double x) {
    return x == 0 ? 1 : std::sin(x) / x;
}

double bump(double x, double centre, double width) {
    return std::exp(-std::pow((x - centre) / width, 2) / 2);
}

double gate(double x, double from, double to) {
    return x >= from && x < to ? 1 : 0;
}

Curve polyline(std::vector<Point> points) {
    return [points = std::move(points)](double x) {
        // Finds the first point beyond x, so the points must be sorted by x, and there must be at
        // least one. Two points with the same x make a step whose later value counts from there
        // on; the division is never by zero, as `next` lies strictly beyond x.
        const auto next = std::ranges::upper_bound(points, x, {}, &Point::x);
        if (next == points.begin() || next == points.end())
            return (next == points.begin() ? points.front() : points.back()).y;
        const Point& last = *(next - 1);
        return std::lerp(last.y, next->y, (x - last.x) / (next->x - last.x));
    };
}

double airyAi(double x) {
    return airy(x, 0.355028053887817239, -0.258819403792806798);
}

double airyBi(double x) {
    return airy(x, 0.614926627446000736, 0.448288357353826358);
}

double sineIntegral(double x) {
    return integralSeries(x, 1);
}

// Needs x above 0, because of the logarithm.
double cosineIntegral(double x) {
    return std::numbers::egamma + std::log(x) - integralSeries(x, 2);
}

double clausen(double x) {
    static const std::vector<double> coefficients = [] {
        std::vector<double> values;
        for (int n = 1; n <= 20; ++n)
            values.push_back(std::riemann_zeta(2.0 * n) / (n * (2 * n + 1)));
        return values;
    }();
    // Reduced to half a turn either side of 0, the ratio squared below is at most 1/4, so twenty
    // terms are plenty.
    x = std::remainder(x, 2 * PI);
    double sum = 0;
    double power = 1;
    for (const double coefficient : coefficients)
        sum += coefficient * (power *= std::pow(x / (2 * PI), 2));
    // The logarithm has no finite value at 0, where the function itself is 0.
    return x == 0 ? 0 : x * (1 - std::log(std::abs(x)) + sum);
}

// The search ends at 6, so y = 1 gives about 6 instead of infinity.
double inverseErf(double y) {
    return bisect(-6, 6, [y](double x) { return std::erf(x) > y; });
}

double weierstrass(double x) {
    double sum = 0;
    for (int n = 0; n < 8; ++n)
        sum += std::pow(0.5, n) * std::cos(std::pow(3, n) * PI * x);
    return sum;
}

// The Fourier coefficients are an eigenvector of a tridiagonal matrix: q beside a diagonal of 1 + q, 9, 25, ...
Curve mathieu(int order, double q) {
    constexpr int TERMS = 16;
    const auto diagonal = [q](int k) { return std::pow(2 * k + 1, 2) + (k == 0 ? q : 0); };
    // Bisects on the number of eigenvalues below `a`. Orders 1, 3 and 5 select the first, second
    // and third, which have to lie between -100 and 1000.
    const double eigenvalue = bisect(-100, 1000, [&](double a) {
        int below = 0; // the negative pivots count the eigenvalues below a
        // Infinity makes the q * q / pivot of the first row 0, as no row stands before it.
        double pivot = std::numeric_limits<double>::infinity();
        for (int k = 0; k < TERMS; ++k) {
            pivot = diagonal(k) - a - q * q / pivot;
            below += pivot < 0 ? 1 : 0;
        }
        return below > order / 2;
    });

    // The additional last element stays 0 and stands for the coefficient beyond the cut, which the
    // first step of the recurrence reads.
    std::vector<double> terms(TERMS + 1);
    terms[TERMS - 1] = 1;
    // Each row of the matrix gives the coefficient before it. Working from the small tail towards
    // the large coefficients keeps rounding errors from growing. q must not be 0.
    for (int k = TERMS - 1; k > 0; --k)
        terms[k - 1] = (eigenvalue - diagonal(k)) * terms[k] / q - terms[k + 1];
    // Dividing by this coefficient makes the one of cos(order x) equal to 1, so the arbitrary 1 at
    // the tail drops out.
    return [terms, leading = terms[order / 2]](double x) {
        double sum = 0;
        for (int k = 0; k < TERMS; ++k)
            sum += terms[k] / leading * std::cos((2 * k + 1) * x);
        return sum;
    };
}

Curve legendre(unsigned order) {
    return [order](double x) { return std::legendre(order, x); };
}

Curve laguerre(unsigned order) {
    return [order](double x) { return std::laguerre(order, x); };
}

Curve chebyshev(int order) {
    return [order](double x) { return chebyshevAt(order, x); };
}

Curve gaussHermite(unsigned order) {
    return [order](double x) { return std::hermite(order, x) * bump(x, 0, 1); };
}

Curve cosineWindow(std::vector<double> terms) {
    return [terms = std::move(terms)](double t) {
        // Measured from the middle, where all cosines are 1. Terms of 0.5 and 0.5 give 1 there and
        // 0 at both ends.
        double sum = 0;
        for (size_t k = 0; k < terms.size(); ++k)
            sum += terms[k] * std::cos(2 * PI * static_cast<double>(k) * (t - 0.5));
        return sum;
    };
}

// The window is defined by its spectrum, for a finite number of points.
Curve dolphChebyshevWindow(double sidelobeDb) {
    constexpr int POINTS = 257;
    // Chosen so that the polynomial of order 256 reaches the wanted amplitude ratio at x0, the
    // centre of the spectrum, while the sidelobes stay within 1.
    const double x0 = std::cosh(std::acosh(amplitudeOf(sidelobeDb)) / (POINTS - 1));
    std::vector<double> terms;
    // The spectrum is symmetric, so each term but the first counts double and half of them
    // suffice.
    for (int k = 0; k <= POINTS / 2; ++k)
        terms.push_back((k == 0 ? 1 : 2) * chebyshevAt(POINTS - 1, x0 * std::cos(PI * k / POINTS)));

    const Curve window = cosineWindow(terms);
    std::vector<Point> points(POINTS);
    // The samples are taken at the middles of 257 equal steps, which puts n = 128 exactly at the
    // window's centre, and then spread to reach from 0 to 1.
    for (int n = 0; n < POINTS; ++n)
        points[n] = {n / (POINTS - 1.0), window((n + 0.5) / POINTS)};
    return polyline(points);
}

Curve taylorWindow(int nearSidelobes, double sidelobeDb) {
    const double a = std::acosh(amplitudeOf(sidelobeDb)) / PI;
    const auto zeroSquared = [a](int n) { return a * a + std::pow(n - 0.5, 2); };
    const double stretch = nearSidelobes * nearSidelobes / zeroSquared(nearSidelobes);
    std::vector<double> terms{1};
    for (int m = 1; m < nearSidelobes; ++m) {
        double term = m % 2 == 1 ? 1 : -1;
        // The divisor leaves out n == m, where it would be 0. The 1.0 prevents an integer
        // division.
        for (int n = 1; n < nearSidelobes; ++n)
            term *= (1 - m * m / (stretch * zeroSquared(n))) / (n == m ? 1 : 1 - 1.0 * m * m / (n * n));
        terms.push_back(term);
    }
    return cosineWindow(terms);
}

double bartlettHannWindow(double t) {
    return 0.62 - 0.48 * std::abs(t - 0.5) - 0.38 * std::cos(2 * PI * t);
}

double bohmanWindow(double t) {
    const double x = std::abs(2 * t - 1);
    return (1 - x) * std::cos(PI * x) + std::sin(PI * x) / PI;
}

double parzenWindow(double t) {
    const double x = std::abs(2 * t - 1);
    // The two cubic pieces meet at x = 0.5, both with the value 0.25.
    return x <= 0.5 ? 1 - 6 * x * x * (1 - x) : 2 * std::pow(1 - x, 3);
}

double tukeyWindow(double t) {
    // The distance to the nearer end, capped at a quarter turn, gives the flat top from 0.25 to
    // 0.75. At t = 0.125 the value is 0.5.
    return std::pow(sine(std::min({t, 1 - t, 0.25})), 2);
}

// Damping must stay below 1: at 1 the two poles coincide, which stepResponse cannot handle.
Curve secondOrderStep(double damping) {
    const Complex pole(-damping, std::sqrt(1 - damping * damping));
    return stepResponse({pole, std::conj(pole)});
}

Curve secondOrderImpulse(double damping) {
    return [damping](double t) { return std::exp(-damping * t) * std::sin(std::sqrt(1 - damping * damping) * t); };
}

Curve butterworthStep() {
    return stepResponse(filterPoles(1, 1));
}

Curve chebyshev1Step(double rippleDb) {
    // Turns decibels of ripple into epsilon: 1 dB gives about 0.51.
    return stepResponse(chebyshevPoles(std::sqrt(std::pow(amplitudeOf(rippleDb), 2) - 1)));
}

Curve chebyshev2Step(double stopbandDb) {
    // The reciprocals of these poles exchange passband and stopband, moving the ripple into the
    // stopband. 40 dB gives an epsilon of about 0.01.
    std::vector<Complex> poles = chebyshevPoles(1 / std::sqrt(std::pow(amplitudeOf(stopbandDb), 2) - 1));
    for (Complex& pole : poles)
        pole = 1.0 / pole;
    // The middle one of these lies at infinity, and so has no effect.
    std::vector<Complex> zeros = filterPoles(0, 1);
    for (Complex& zero : zeros)
        zero = 1.0 / zero;
    return stepResponse(poles, zeros);
}

Curve tones(int count) {
    return [count](double t) {
        double sum = 0;
        for (int k = 1; k <= count; ++k)
            sum += sine(k * t);
        return sum;
    };
}

Curve prbs(int order, std::vector<int> taps, size_t bits) {
    // Starts with ones, because a register of zeros would produce zeros for ever. Order 3 with tap
    // 1 gives 1110100 and repeats. No tap may exceed the order.
    std::vector<int> sequence(order, 1);
    taps.push_back(order);
    while (sequence.size() < bits) {
        int bit = 0;
        for (const int tap : taps)
            bit ^= sequence[sequence.size() - tap];
        sequence.push_back(bit);
    }
    // t must stay below 1, which would index one past the last bit.
    return [sequence](double t) { return sequence[static_cast<size_t>(t * static_cast<double>(sequence.size()))]; };
}

Curve noise(unsigned seed, int lowest, int highest) {
    constexpr int MOST_TONES = 48;
    std::minstd_rand random(seed);
    std::vector<Point> parts; // cycles and phase
    // Whole cycle counts make the noise join up at the ends. A band narrower than 24 uses every
    // count; one of 480 steps by 1 to 21, about 44 tones.
    for (int cycles = lowest; cycles <= highest;
         cycles += 1 + static_cast<int>(random() % (1 + 2 * (highest - lowest) / MOST_TONES)))
        parts.push_back({static_cast<double>(cycles), static_cast<double>(random() % 1000) / 1000});
    return [parts](double t) {
        double sum = 0;
        for (const Point& part : parts)
            sum += sine(part.x * t + part.y);
        // The sum of n such sines has an RMS value near the root of n/2; dividing by twice the
        // root of n brings it to about 0.35, and usual peaks to about 1.
        return sum / std::sqrt(4.0 * static_cast<double>(parts.size()));
    };
}
