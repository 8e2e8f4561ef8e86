// Classification of draw failures into status messages.
#include "engine/failure.h"

#include <new>

#include "numbers/errors.h"

namespace kaleidra {

// Turns a caught draw failure into status text in two steps: classifyFailure rethrows the
// exception to sort it by type, and failureMessage words the resulting kind. The pointer must not
// be null, since rethrow_exception requires an exception to throw. Handlers are tried from the top
// down, so a specific type must stay above the catch-all.
FailureKind classifyFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ConversionError &) {
    return FailureKind::Conversion;
  } catch (const OverflowError &) {
    return FailureKind::Overflow;
  } catch (const ZeroDivideError &) {
    return FailureKind::ZeroDivide;
  } catch (const AbortSignal &) {
    return FailureKind::Abort;
  } catch (const std::bad_alloc &) {
    return FailureKind::OutOfMemory;
  } catch (...) {
    return FailureKind::Other;
  }
}

std::string failureMessage(FailureKind kind, bool userAborted) {
  switch (kind) {
  case FailureKind::Conversion: return "Invalid parameter.";
  case FailureKind::Overflow: return "Overflow.";
  case FailureKind::ZeroDivide: return "Zero division during iteration.";
  case FailureKind::Abort: return userAborted ? "Aborted." : "";
  case FailureKind::OutOfMemory: return "Not enough memory.";
  // Leaves the switch, so Other shares the final return with a value outside the enumeration.
  case FailureKind::Other: break;
  }
  return "Unable to complete iteration.";
}

} // namespace kaleidra
