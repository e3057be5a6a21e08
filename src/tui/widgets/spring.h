#pragma once

// A damped harmonic oscillator stepped at a fixed time step. The step is
// solved in closed form (not integrated), so it stays stable at any
// frequency; the coefficients depend only on the step, frequency and damping
// and are computed once.

namespace ondra::tui::widgets {

class Spring {
 public:
  // frequency: angular frequency in radians per second; damping: ratio,
  // 1 for critical damping, below 1 overshoots, above 1 creeps.
  Spring(double stepSeconds, double frequency, double damping);

  struct State {
    double position;
    double velocity;
  };
  State Step(State state, double target) const;

 private:
  double posPos_ = 1, posVel_ = 0, velPos_ = 0, velVel_ = 1;
};

}  // namespace ondra::tui::widgets
