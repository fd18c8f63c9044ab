/*
 * Draws shapes over one period by adding and multiplying a few primitives: Gaussian bumps,
 * rectangular gates, sines counted in turns, and the surge defined here. Functions that take
 * parameters return a Curve holding its own copies, so it can outlive the call; those that take t
 * give the value directly. Times are fractions of the period.
 */
#include "illustrations.h"

#include <algorithm>
#include <cmath>

Curve ecg(Heartbeat beat) {
    return [beat](double t) {
        constexpr double R_TIME = 0.4;
        // Q and S sit 2.5 widths either side of R, so a wider complex also moves them apart: at
        // 0.3775 and 0.4225 for qrsWidth 1.
        const double width = 0.009 * beat.qrsWidth;
        return beat.p * bump(t, R_TIME - beat.prInterval, 0.025) + beat.q * bump(t, R_TIME - 2.5 * width, width) +
               beat.r * bump(t, R_TIME, width) + beat.s * bump(t, R_TIME + 2.5 * width, width) +
               beat.st * bump(t, 0.53, 0.06) + beat.t * bump(t, 0.66, 0.045) + beat.u * bump(t, 0.82, 0.03) +
               beat.flutter * (sine(5 * t) + sine(10 * t) / 2);
    };
}

// Both exponentials are 1 at `start`, so the surge begins at 0 without a step. `rise` must be
// shorter than `decay` for a positive pulse. The peak nears 1 only if it is much shorter: 0.01 and
// 0.1 give about 0.7.
double surge(double t, double start, double rise, double decay) {
    return t < start ? 0 : std::exp((start - t) / decay) - std::exp((start - t) / rise);
}

Curve transient(double peak, double rise, double decay, double ceiling) {
    return [=](double t) { return std::min(1 + peak * surge(t, 0.15, rise, decay), ceiling); };
}

Curve spikeBurst(double peak) {
    return [peak](double t) { return 1 + peak * gate(t, 0.1, 0.6) * surge(fraction(20 * t), 0, 0.01, 0.1); };
}

Curve supplyDips(int count) {
    return [count](double t) { return 1 - gate(fraction(t * count), 0.3, 0.7) * std::ceil(t * count) / count; };
}

// `duty` is a share of one pulse's slot, not of the whole period. Above 0.45 the end of the slot
// cuts the reversed pulse short.
Curve pulseTrain(int count, double duty, double reverse) {
    return [=](double t) {
        const double phase = fraction(t * count);
        return gate(phase, 0.1, 0.1 + duty) - reverse * gate(phase, 0.1 + duty, 0.1 + 2 * duty);
    };
}

Curve product(Curve first, Curve second) {
    return [first = std::move(first), second = std::move(second)](double t) { return first(t) * second(t); };
}

Curve sum(Curve first, Curve second, double weight) {
    return [first = std::move(first), second = std::move(second), weight](double t) {
        return first(t) + weight * second(t);
    };
}

double starterMotor(double t) {
    static const Curve supply = polyline({{0.1, 1}, {0.11, 0.35}, {0.16, 0.35}, {0.22, 0.6}, {0.8, 0.6}, {0.88, 1}});
    return supply(t) + 0.06 * gate(t, 0.22, 0.8) * sine(6 * (t - 0.22) / 0.58);
}

double ignition(double t) {
    const double dwell = -0.12 * gate(t, 0.1, 0.35);
    const double spark = surge(t, 0.35, 0.001, 0.006) + 0.18 * gate(t, 0.35, 0.6);
    return dwell + spark + 0.25 * surge(t, 0.6, 0.001, 0.05) * sine(28 * (t - 0.6));
}

/// A sync pulse, a colour burst and eight grey bars.
double videoLine(double t) {
    // The floor counts the bars from 0 to 7, each 0.1 wide, giving levels of 0.7, 0.6 and so on
    // down to 0.
    const double bars = gate(t, 0.18, 0.98) * 0.7 * (1 - std::floor((t - 0.18) * 10) / 7);
    return bars - 0.3 * gate(t, 0.02, 0.095) + 0.15 * gate(t, 0.11, 0.145) * sine(284 * t);
}

/// Two syllables: two formants ringing after each pulse of the vocal cords.
double voice(double t) {
    // The pitch climbs from 36 to 44 pulses per period. The phase reaches exactly 40 turns at t =
    // 1, so the end joins the start.
    const double pitch = fraction(36 * t + 4 * t * t);
    const double vowel = std::exp(-4 * pitch) * (sine(5 * pitch) + 0.5 * sine(9 * pitch));
    return vowel * (bump(t, 0.28, 0.1) + 0.7 * bump(t, 0.7, 0.09));
}

/// One cycle each of a sine, a square and a triangle.
double combination(double t) {
    const double wave = sine(3 * t);
    return t < 1.0 / 3 ? wave : t < 2.0 / 3 ? std::copysign(1.0, wave) : std::asin(wave) * 2 / PI;
}

/// One winding of a brushless motor: two conducting thirds, each with the notch of a commutation.
double phaseCurrent(double t) {
    const double half = fraction(2 * t);
    const double current =
        std::clamp(12 * std::min(half - 0.15, 0.85 - half), 0.0, 1.0) - 0.4 * surge(half, 0.5, 0.01, 0.05);
    return t < 0.5 ? current : -current;
}

double radarEchoes(double t) {
    return sine(120 * t) * (gate(t, 0.05, 0.15) + 0.4 * bump(t, 0.5, 0.03) + 0.15 * bump(t, 0.8, 0.03));
}
