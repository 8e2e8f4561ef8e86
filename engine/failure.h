// How a draw's failure reads in the status bar; shared by the window and the renderer.
#pragma once

#include <exception>
#include <string>

namespace kaleidra {

// OutOfMemory: an allocation of the draw failed; the draw's own text names the picture.
enum class FailureKind { Conversion, Overflow, ZeroDivide, Abort, OutOfMemory, Other };

// Classifies a caught failure in the order of the status table: conversion,
// overflow, division by zero, abort, then a failed allocation, anything else.
FailureKind classifyFailure(std::exception_ptr failure);

// The status text of a failure kind; an abort reads "Aborted." only when the user
// asked for it (otherwise the draw was superseded and says nothing).
std::string failureMessage(FailureKind kind, bool userAborted);

} // namespace kaleidra
