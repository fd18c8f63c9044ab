// Shapes without a mathematical definition, drawn to look like their kind, on 0 <= t < 1.
// The medical and automotive ones are illustrations, unfit for diagnosis or compliance tests.
#pragma once

#include "mathematics.h"

/// A heartbeat as the heights of its waves, with the R wave 1 by default.
struct Heartbeat {
    double p = 0.15;
    double q = -0.12;
    double r = 1;
    double s = -0.25;
    double st = 0; ///< the level between the S and T waves
    double t = 0.3;
    double u = 0;
    double prInterval = 0.16; ///< in periods
    double qrsWidth = 1;      ///< relative to a normal one
    double flutter = 0;       ///< a saw-tooth on the baseline
};
Curve ecg(Heartbeat beat);

/// Rises and decays exponentially from `start`, with a height near 1.
double surge(double t, double start, double rise, double decay);
/// A supply of level 1 with a surge of height `peak` on it, limited to `ceiling`.
Curve transient(double peak, double rise, double decay, double ceiling = 1e9);
/// A supply of level 1 with a burst of short spikes on it.
Curve spikeBurst(double peak);
/// A supply that drops out `count` times, each time deeper.
Curve supplyDips(int count);

/// `count` pulses of width `duty` in each period, each followed by a reversed one of height `reverse`.
Curve pulseTrain(int count, double duty, double reverse);
/// `first` times `second`, and `first` plus `weight` times `second`.
Curve product(Curve first, Curve second);
Curve sum(Curve first, Curve second, double weight);

double starterMotor(double t);
double ignition(double t);
double videoLine(double t);
double voice(double t);
double combination(double t);
double phaseCurrent(double t);
double radarEchoes(double t);
