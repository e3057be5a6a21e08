/*
 * Solves the spring's motion exactly over one time step, so that later steps cost only a few
 * multiplications. The constructor picks one of three formulas by the damping ratio and stores a
 * 2x2 matrix, which Step applies to the offset from the target and to the velocity. Another step
 * length, frequency or damping needs a new Spring.
 */
#include "tui/widgets/spring.h"

#include <algorithm>
#include <cmath>

namespace ondra::tui::widgets {

namespace {
// Ratios this close to 1 use the critical formula, because zb and alpha shrink towards zero there
// and the other two branches divide by them.
constexpr double kEpsilon = 1e-4;
}

Spring::Spring(double dt, double frequency, double damping) {
  double w = std::max(0.0, frequency);
  double zeta = std::max(0.0, damping);
  // The default coefficients 1, 0, 0, 1 remain, so Step keeps position and velocity.
  if (w < kEpsilon) return;  // no spring: stays where it is

  if (zeta > 1.0 + kEpsilon) {
    // Over-damped: two real decaying exponentials.
    double za = -w * zeta;
    double zb = w * std::sqrt(zeta * zeta - 1.0);
    double z1 = za - zb, z2 = za + zb;
    double e1 = std::exp(z1 * dt), e2 = std::exp(z2 * dt);
    double e1Over2zb = e1 / (2.0 * zb), e2Over2zb = e2 / (2.0 * zb);
    double z1e1Over2zb = z1 * e1Over2zb, z2e2Over2zb = z2 * e2Over2zb;
    posPos_ = e1Over2zb * z2 - z2e2Over2zb + e2;
    posVel_ = -e1Over2zb + e2Over2zb;
    velPos_ = (z1e1Over2zb - z2e2Over2zb + e2) * z2;
    velVel_ = -z1e1Over2zb + z2e2Over2zb;
  } else if (zeta < 1.0 - kEpsilon) {
    // Under-damped: a decaying oscillation.
    double wz = w * zeta;
    double alpha = w * std::sqrt(1.0 - zeta * zeta);
    double decay = std::exp(-wz * dt);
    double expSin = decay * std::sin(alpha * dt);
    double expCos = decay * std::cos(alpha * dt);
    double expWzSinOverAlpha = decay * wz * std::sin(alpha * dt) / alpha;
    posPos_ = expCos + expWzSinOverAlpha;
    posVel_ = expSin / alpha;
    velPos_ = -expSin * alpha - wz * expWzSinOverAlpha;
    velVel_ = expCos - expWzSinOverAlpha;
  } else {
    // Critically damped: the fastest approach without overshoot.
    double decay = std::exp(-w * dt);
    double timeDecay = dt * decay;
    double timeDecayW = timeDecay * w;
    posPos_ = timeDecayW + decay;
    posVel_ = timeDecay;
    velPos_ = -w * timeDecayW;
    velVel_ = -timeDecayW + decay;
  }
}

// The target is subtracted first and added back last, so it may change from call to call.
Spring::State Spring::Step(State state, double target) const {
  double offset = state.position - target;
  return State{offset * posPos_ + state.velocity * posVel_ + target,
               offset * velPos_ + state.velocity * velVel_};
}

}  // namespace ondra::tui::widgets
