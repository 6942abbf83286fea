#include "game/core/Easing.h"

V elastic_shift(V& amp, const V& c, const V& p) {
  if (amp < abs(c)) {
    amp = c;
    return p * 0.25;
  }
  return (p / 6.283185307179586) * arcsin(c / amp);
}
