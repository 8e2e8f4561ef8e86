// Complex numbers in extended precision for the symmetric icon maps. Pure functions;
// every operation copies its arguments first, so a result may alias an argument.
#pragma once

#include <cstdint>

namespace kaleidra {

// One type for every precision; the icon formulas run it in extended and in double.
template <class Real> struct basicComplex {
  Real re;
  Real im;
};
using complexNumber = basicComplex<long double>;

complexNumber cOne();
complexNumber cI();
complexNumber cConj(complexNumber z);
long double cAbs(complexNumber z);
complexNumber cAdd(complexNumber u, complexNumber v);
complexNumber cMul(complexNumber u, complexNumber v);
// z^n by n - 1 repeated multiplications (not by squaring); 1 for n = 0; z itself for n < 0.
complexNumber cPow(complexNumber z, std::int32_t n);
complexNumber cAddReal(complexNumber z, long double x);
complexNumber cScale(complexNumber z, long double x);

} // namespace kaleidra
