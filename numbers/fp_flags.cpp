// Mapping of raised floating-point flags to the core's error kinds.
#include "numbers/fp_flags.h"

#include "numbers/errors.h"

namespace kaleidra {

void throwFpFault(int flags) {
  if (flags & FE_OVERFLOW) throw OverflowError();
  if (flags & FE_DIVBYZERO) throw ZeroDivideError();
  if (flags & FE_INVALID) throw InvalidOpError();
}

}  // namespace kaleidra
