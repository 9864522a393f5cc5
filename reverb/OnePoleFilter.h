#pragma once

// First-order section y = b0 x + b1 x1 + a1 y1; a1 holds the pole itself.
struct OnePoleFilter {
  double b0 = 0.0;
  double b1 = 0.0;
  double a1 = 0.0;
  double x1 = 0.0;  // previous input, offset included
  double y1 = 0.0;

  double Process(double x) {
    // Keeps the recursion out of denormal numbers as the signal dies away.
    const double xo = x + 1e-23;
    const double y = b0 * xo + b1 * x1 + a1 * y1;
    x1 = xo;
    y1 = y;
    return y;
  }
};
