// The step formulas of the planar maps, flows and spatial maps as plain routines, for code
// that takes one step at a time (the drivers inline the formulas instead). Faults show in
// the FP flags; the planar steps leave z alone.
#pragma once

namespace kaleidra {

using stepRoutine = void (*)(long double &x, long double &y, long double &z, long double a,
                             long double b, long double c, long double d);

// The point goes in and out through the three references, so a caller that still needs the old
// point must copy it before the call.
void chipStep(long double &x, long double &y, long double &z, long double a, long double b,
              long double c, long double d);
// The parameter list is exactly that of stepRoutine, so the address fits such a pointer and a
// caller can choose the formula at run time.
void hopalongStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d);
// Nothing is returned, and FP flags stay set until cleared: to pin a fault on one step, clear the
// flags before it and test them after.
void martinStep(long double &x, long double &y, long double &z, long double a, long double b,
                long double c, long double d);
void quadruptwoStep(long double &x, long double &y, long double &z, long double a, long double b,
                    long double c, long double d);
// Even a planar caller must hand over a real long double variable for z, since a literal or a
// float cannot bind to the reference.
void threeplyStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d);

// d carries dt.
void lorenzTwoLobeStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d);
void lorenzThreeLobeStep(long double &x, long double &y, long double &z, long double a,
                         long double b, long double c, long double d);
void lorenzFourLobeStep(long double &x, long double &y, long double &z, long double a,
                        long double b, long double c, long double d);
void lorenzOneLobeStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d);
void rosslerStep(long double &x, long double &y, long double &z, long double a, long double b,
                 long double c, long double d);

void latoocarfianStep(long double &x, long double &y, long double &z, long double a, long double b,
                      long double c, long double d);
// The parameters come by value, so a step cannot alter them and the same four can be passed again
// for the next one.
void mutationAlphaStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d);
void mutationBetaStep(long double &x, long double &y, long double &z, long double a, long double b,
                      long double c, long double d);
void mutationGammaStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d);
// The state stays in long double from step to step; rounding it to single between steps would put
// the orbit on another course.
void pickoverStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d);

} // namespace kaleidra
