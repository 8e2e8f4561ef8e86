// The flows of the spatial flow driver: derivatives from the incoming point, then one
// forward Euler step of size dt. Each operation that can fault is followed by check(), so
// one text serves the unchecked hot loop and the replay that names the first fault. A flow
// starts at (1, 1, 1) unless it names its own start (a point near its attractor).
#pragma once

#include <cmath>

#include "numbers/real_math.h"

namespace kaleidra {

// The coefficient fields in order (0 beyond a flow's own), and the step field as dt.
struct flowCoefficients {
  long double a = 0, b = 0, c = 0, dt = 0;
  long double d = 0, e = 0, f = 0;
};

// x + dt dx, y + dt dy, z + dt dz.
template <class Check>
inline void eulerStep(long double &x, long double &y, long double &z, long double dx,
                      long double dy, long double dz, long double dt, Check check) {
  const long double ex = dt * dx;
  check();
  const long double nx = x + ex;
  check();
  const long double ey = dt * dy;
  check();
  const long double ny = y + ey;
  check();
  const long double ez = dt * dz;
  check();
  const long double nz = z + ez;
  check();
  x = nx;
  y = ny;
  z = nz;
}

// dx = a(y - x), dy = x(b - z) - y, dz = xy - cz.
struct lorenzTwoLobeFlow {
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    long double t = y - x;
    check();
    const long double dx = k.a * t;
    check();
    t = k.b - z;
    check();
    t = x * t;
    check();
    const long double dy = t - y;
    check();
    t = x * y;
    check();
    const long double u = k.c * z;
    check();
    const long double dz = t - u;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// With r = sqrt(x^2 + y^2):
// dx = ((x^2 - y^2)(1 - a) + 2xy(a + b - z)) / (3r) + (-(a + 1)x + (a - b + z)y) / 3
// dy = ((x^2 - y^2)(a + b - z) + 2xy(a - 1)) / (3r) + ((b - a - z)x - (a + 1)y) / 3
// dz = (3x^2 y - y^3) / 2 - cz.  At x = y = 0 the quotients are 0/0.
struct lorenzThreeLobeFlow {
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double x2 = x * x;
    check();
    const long double y2 = y * y;
    check();
    long double t = x2 + y2;
    check();
    const long double r3 = 3 * std::sqrt(t);
    check();
    const long double diff = x2 - y2;
    check();
    t = 2 * x;
    check();
    const long double xy2 = t * y;
    check();
    t = k.a + k.b;
    check();
    const long double abz = t - z;
    check();
    const long double a1 = k.a + 1;
    check();

    // dx
    t = 1 - k.a;
    check();
    long double n = diff * t;
    check();
    t = xy2 * abz;
    check();
    n = n + t;
    check();
    const long double qx = n / r3;
    check();
    long double l = -a1 * x;
    check();
    t = k.a - k.b;
    check();
    t = t + z;
    check();
    t = t * y;
    check();
    l = l + t;
    check();
    l = l / 3;
    check();
    const long double dx = qx + l;
    check();

    // dy
    n = diff * abz;
    check();
    t = k.a - 1;
    check();
    t = xy2 * t;
    check();
    n = n + t;
    check();
    const long double qy = n / r3;
    check();
    l = k.b - k.a;
    check();
    l = l - z;
    check();
    l = l * x;
    check();
    t = a1 * y;
    check();
    l = l - t;
    check();
    l = l / 3;
    check();
    const long double dy = qy + l;
    check();

    // dz
    t = 3 * x2;
    check();
    t = t * y;
    check();
    const long double y3 = y2 * y;
    check();
    t = t - y3;
    check();
    t = t / 2;
    check();
    const long double cz = k.c * z;
    check();
    const long double dz = t - cz;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// With D = 2(x^2 + y^2):
// dx = (-a x^3 + (2a + b - z) x^2 y + (a - 2) x y^2 + (z - b) y^3) / D
// dy = ((b - z) x^3 + (a - 2) x^2 y + (z - 2a - b) x y^2 - a y^3) / D
// dz = 2 x^3 y - 2 x y^3 - cz.  At x = y = 0 the quotients are 0/0.
// Each product is formed from the left as written, (2a + b - z) x^2 y as
// ((2a + b - z) x^2) y, like the other flows; only the powers are formed first.
struct lorenzFourLobeFlow {
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double x2 = x * x;
    check();
    const long double y2 = y * y;
    check();
    const long double x3 = x2 * x;
    check();
    const long double y3 = y2 * y;
    check();
    long double t = x2 + y2;
    check();
    const long double d = 2 * t;
    check();
    const long double a2 = k.a - 2;
    check();
    const long double twoA = 2 * k.a;
    check();

    // dx
    long double n = -k.a * x3;
    check();
    t = twoA + k.b;
    check();
    t = t - z;
    check();
    t = t * x2;
    check();
    t = t * y;
    check();
    n = n + t;
    check();
    t = a2 * x;
    check();
    t = t * y2;
    check();
    n = n + t;
    check();
    t = z - k.b;
    check();
    t = t * y3;
    check();
    n = n + t;
    check();
    const long double dx = n / d;
    check();

    // dy
    t = k.b - z;
    check();
    n = t * x3;
    check();
    t = a2 * x2;
    check();
    t = t * y;
    check();
    n = n + t;
    check();
    t = z - twoA;
    check();
    t = t - k.b;
    check();
    t = t * x;
    check();
    t = t * y2;
    check();
    n = n + t;
    check();
    t = k.a * y3;
    check();
    n = n - t;
    check();
    const long double dy = n / d;
    check();

    // dz
    t = 2 * x3;
    check();
    t = t * y;
    check();
    long double u = 2 * x;
    check();
    u = u * y3;
    check();
    t = t - u;
    check();
    u = k.c * z;
    check();
    const long double dz = t - u;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// With r = sqrt(x^2 + y^2):
// dx = -(a + 1)x + (a - b)y + (1 - a)r + yz
// dy = (b - a)x - (a + 1)y + (a + b)r - xz - rz
// dz = y / 2 - cz.
struct lorenzOneLobeFlow {
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double x2 = x * x;
    check();
    const long double y2 = y * y;
    check();
    long double t = x2 + y2;
    check();
    const long double r = std::sqrt(t);
    const long double a1 = k.a + 1;
    check();

    // dx
    long double s = -a1 * x;
    check();
    t = k.a - k.b;
    check();
    t = t * y;
    check();
    s = s + t;
    check();
    t = 1 - k.a;
    check();
    t = t * r;
    check();
    s = s + t;
    check();
    t = y * z;
    check();
    const long double dx = s + t;
    check();

    // dy
    t = k.b - k.a;
    check();
    s = t * x;
    check();
    t = a1 * y;
    check();
    s = s - t;
    check();
    t = k.a + k.b;
    check();
    t = t * r;
    check();
    s = s + t;
    check();
    t = x * z;
    check();
    s = s - t;
    check();
    t = r * z;
    check();
    const long double dy = s - t;
    check();

    // dz
    t = y / 2;
    const long double cz = k.c * z;
    check();
    const long double dz = t - cz;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// dx = -(y + z), dy = x + ay, dz = b + xz - cz.
struct rosslerFlow {
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    long double t = y + z;
    check();
    const long double dx = -t;
    t = k.a * y;
    check();
    const long double dy = x + t;
    check();
    t = x * z;
    check();
    long double s = k.b + t;
    check();
    t = k.c * z;
    check();
    const long double dz = s - t;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// dx = sin y - a x, dy = sin z - a y, dz = sin x - a z.  (René Thomas, 1999)
struct thomasFlow {
  static constexpr long double start[3] = {1.71L, -0.12L, 3.53L};
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    long double t = k.a * x;
    check();
    const long double dx = safeSin(y) - t;
    check();
    t = k.a * y;
    check();
    const long double dy = safeSin(z) - t;
    check();
    t = k.a * z;
    check();
    const long double dz = safeSin(x) - t;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// dx = (z - b) x - d y, dy = d x + (z - b) y,
// dz = c + a z - z^3 / 3 - (x^2 + y^2)(1 + e z) + f z x^3.  (Yoji Aizawa, 1982)
struct aizawaFlow {
  static constexpr long double start[3] = {-0.02L, -0.01L, -0.17L};
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double zb = z - k.b;
    check();
    long double t = zb * x;
    check();
    long double u = k.d * y;
    check();
    const long double dx = t - u;
    check();
    t = k.d * x;
    check();
    u = zb * y;
    check();
    const long double dy = t + u;
    check();
    t = k.a * z;
    check();
    long double s = k.c + t;
    check();
    t = z * z;
    check();
    t = t * z;
    check();
    t = t / 3;
    check();
    s = s - t;
    check();
    t = x * x;
    check();
    u = y * y;
    check();
    t = t + u;
    check();
    u = k.e * z;
    check();
    u = 1 + u;
    check();
    t = t * u;
    check();
    s = s - t;
    check();
    t = k.f * z;
    check();
    u = x * x;
    check();
    u = u * x;
    check();
    t = t * u;
    check();
    const long double dz = s + t;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// dx = -a x - 4y - 4z - y^2, dy = -a y - 4z - 4x - z^2, dz = -a z - 4x - 4y - x^2.
// (Arne Halvorsen)
struct halvorsenFlow {
  static constexpr long double start[3] = {-1.12L, -4.64L, -0.06L};
  flowCoefficients k;
  template <class Check>
  static long double part(long double a, long double u, long double v, long double w, Check check) {
    long double s = -a * u;
    check();
    long double t = 4 * v;
    check();
    s = s - t;
    check();
    t = 4 * w;
    check();
    s = s - t;
    check();
    t = v * v;
    check();
    s = s - t;
    check();
    return s;
  }
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double dx = part(k.a, x, y, z, check);
    const long double dy = part(k.a, y, z, x, check);
    const long double dz = part(k.a, z, x, y, check);
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

// dx = a(y - x), dy = (c - a) x - x z + c y, dz = x y - b z.
// (Guanrong Chen and Tetsushi Ueta, 1999)
struct chenFlow {
  static constexpr long double start[3] = {15.61L, 15.01L, 29.01L};
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    long double t = y - x;
    check();
    const long double dx = k.a * t;
    check();
    t = k.c - k.a;
    check();
    t = t * x;
    check();
    long double u = x * z;
    check();
    t = t - u;
    check();
    u = k.c * y;
    check();
    const long double dy = t + u;
    check();
    t = x * y;
    check();
    u = k.b * z;
    check();
    const long double dz = t - u;
    check();
    eulerStep(x, y, z, dx, dy, dz, k.dt, check);
  }
};

} // namespace kaleidra
