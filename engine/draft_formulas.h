// The step formulas of every procedure in double precision, for draft pictures: the same
// maps and flows as the exact drivers run, without their fault checks and extended
// rounding, so that the compiler may keep several orbits in flight at once.
#pragma once

#include <cmath>
#include <cstdint>

namespace kaleidra::draft {

// Advances one orbit point by one iteration of a planar, torus, spatial, plane or icon map in
// plain doubles. The caller owns the point and runs the loop; the step methods are const, so one
// struct can serve several orbits. Most steps change the point in place, holding a new coordinate
// in a local while the old one is still needed, whereas the icon step returns its result. The
// spatial flows work out their derivatives first and pass them to a shared Euler update. Apart
// from the torus map's bailout test, infinities and NaN simply travel on in the point.
inline double signOf(double x) { return double(int(x > 0) - int(x < 0)); }

// ---- Planar maps: (x, y) -> (y - F(x), a - x) -----------------------------------------------

struct planarCoefficients {
  double a = 0, b = 0, c = 0, d = 0;
};

// The roles of b and c are swapped against the logarithm in the steps that call this. Where k.c *
// x equals k.b the logarithm is minus infinity, its square plus infinity, and the arctangent still
// a finite pi/2.
inline double arcTanOfSquaredLog(const planarCoefficients &k, double x) {
  const double v = std::log(std::fabs(k.c * x - k.b));
  return std::atan(v * v);
}

struct chipMap {
  planarCoefficients k;
  static constexpr bool hasExponent = false;
  static chipMap of(const planarCoefficients &c) { return {c}; }
  void step(double &x, double &y) const {
    double u = std::log(std::fabs(k.b * x - k.c));
    u = u * u;
    const double f = signOf(x) * std::cos(u) * arcTanOfSquaredLog(k, x);
    const double nx = y - f;
    // x must still be the old value here, which is why the new one waits in nx.
    y = k.a - x;
    x = nx;
  }
};

// The exponent decides once how the power is formed: a square root, a short product, or
// the general power.
struct hopalongMap {
  planarCoefficients k;
  // Of the planar maps only this one reads k.d; the others leave it unused.
  static constexpr bool hasExponent = true;
  enum { one, squareRoot, product, general } form = general;
  int factors = 0;

  // Build the map through here: a bare hopalongMap keeps the general form whatever d is. An
  // exponent such as 17, 2.5 or -1 matches no test and stays general too.
  static hopalongMap of(const planarCoefficients &c) {
    hopalongMap m{c};
    if (c.d == 0)
      m.form = one;
    else if (c.d == 0.5)
      m.form = squareRoot;
    else if (c.d == std::trunc(c.d) && c.d > 0 && c.d <= 16) {
      m.form = product;
      m.factors = static_cast<int>(c.d);
    }
    return m;
  }

  double power(double base) const {
    switch (form) {
    case one: return 1;
    case squareRoot: return std::sqrt(base);
    case product: {
      // Starts from one factor, so d = 3 multiplies twice and d = 1 returns the base itself.
      double w = base;
      for (int i = 1; i < factors; ++i) w *= base;
      return w;
    }
    case general: break;
    }
    // A zero base with a positive exponent gives 0 without calling pow; with a negative exponent
    // pow returns infinity.
    return base == 0 && k.d > 0 ? 0 : std::pow(base, k.d);
  }

  void step(double &x, double &y) const {
    // With a = 1, b = 2, c = -2, d = 0.5 and the point (1, 0), the base is 4, its root 2 and f =
    // 2, so the point moves to (-2, 0). At x = 0 the sign is 0, so a finite power drops out.
    const double f = signOf(x) * power(std::fabs(k.b * x - k.c));
    const double nx = y - f;
    y = k.a - x;
    x = nx;
  }
};

struct martinMap {
  planarCoefficients k;
  static constexpr bool hasExponent = false;
  static martinMap of(const planarCoefficients &c) { return {c}; }
  void step(double &x, double &y) const {
    const double nx = y - std::sin(k.b * x - k.c);
    y = k.a - x;
    x = nx;
  }
};

struct quadruptwoMap {
  planarCoefficients k;
  static constexpr bool hasExponent = false;
  static quadruptwoMap of(const planarCoefficients &c) { return {c}; }
  void step(double &x, double &y) const {
    const double u = std::log(std::fabs(k.b * x - k.c));
    const double f = signOf(x) * std::sin(u) * arcTanOfSquaredLog(k, x);
    const double nx = y - f;
    y = k.a - x;
    x = nx;
  }
};

struct threeplyMap {
  planarCoefficients k;
  static constexpr bool hasExponent = false;
  // Computed once in of() because they depend on the coefficients alone; a later change to k would
  // leave them stale. The defaults are the values for coefficients that are all zero.
  double cosB = 1, sinABC = 0;
  static threeplyMap of(const planarCoefficients &c) {
    return {c, std::cos(c.b), std::sin(c.a + c.b + c.c)};
  }
  void step(double &x, double &y) const {
    const double f = signOf(x) * std::fabs(std::sin(x) * cosB + k.c - x * sinABC);
    const double nx = y - f;
    y = k.a - x;
    x = nx;
  }
};

// ---- The KAM torus map --------------------------------------------------------------------

struct torusMap {
  double cosTheta, sinTheta, bailout;
  // false, (x, y) unchanged, when the new point leaves the bailout square.
  bool next(double &x, double &y) const {
    // For cosTheta = 0, sinTheta = 1 and the point (1, 0.5), u is 0.5 and the new point is (0.5,
    // 1).
    const double u = x * x - y;
    const double nx = x * cosTheta + u * sinTheta;
    const double ny = x * sinTheta - u * cosTheta;
    // Tested before x and y are written, so a rejected step leaves the last accepted point. A
    // coordinate exactly at the bailout is kept: (0.5, 1) passes with a bailout of 1 and fails
    // with 0.75.
    if (std::fabs(nx) > bailout || std::fabs(ny) > bailout) return false;
    x = nx;
    y = ny;
    return true;
  }
};

// ---- Spatial orbits: a point state (x, y, z) and what one step shows -----------------------

struct point3 {
  double x, y, z;
};

struct flowCoefficients {
  double a = 0, b = 0, c = 0, dt = 0;
  double d = 0, e = 0, f = 0; // Aizawa's further coefficients
};

// One explicit Euler step. The derivatives arrive by value, all taken at the old point, so
// updating x first cannot disturb y or z. With dt = 0.01 and dx = 10, x = 1 becomes 1.1.
inline void euler(point3 &s, double dx, double dy, double dz, double dt) {
  s.x += dt * dx;
  s.y += dt * dy;
  s.z += dt * dz;
}

struct lorenzTwoLobeFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double dx = k.a * (s.y - s.x);
    const double dy = s.x * (k.b - s.z) - s.y;
    const double dz = s.x * s.y - k.c * s.z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct lorenzThreeLobeFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double x = s.x, y = s.y, z = s.z;
    const double x2 = x * x, y2 = y * y;
    // A divisor below, so the orbit must stay off the z axis: at x = y = 0 the quotients are 0/0.
    const double r3 = 3 * std::sqrt(x2 + y2);
    const double diff = x2 - y2, xy2 = 2 * x * y, abz = k.a + k.b - z, a1 = k.a + 1;
    const double dx = (diff * (1 - k.a) + xy2 * abz) / r3 + (-a1 * x + (k.a - k.b + z) * y) / 3;
    const double dy = (diff * abz + xy2 * (k.a - 1)) / r3 + ((k.b - k.a - z) * x - a1 * y) / 3;
    // The first term is half the imaginary part of (x + iy) cubed, which a third of a turn about
    // the z axis leaves unchanged. The two- and four-lobe flows use the square and the fourth
    // power in the same way.
    const double dz = (3 * x2 * y - y2 * y) / 2 - k.c * z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct lorenzFourLobeFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double x = s.x, y = s.y, z = s.z;
    const double x2 = x * x, y2 = y * y, x3 = x2 * x, y3 = y2 * y;
    // Zero on the z axis, where dx and dy become 0/0, as in the three-lobe flow.
    const double d = 2 * (x2 + y2), a2 = k.a - 2, twoA = 2 * k.a;
    const double dx = (-k.a * x3 + (twoA + k.b - z) * x2 * y + a2 * x * y2 + (z - k.b) * y3) / d;
    const double dy = ((k.b - z) * x3 + a2 * x2 * y + (z - twoA - k.b) * x * y2 - k.a * y3) / d;
    const double dz = 2 * x3 * y - 2 * x * y3 - k.c * z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct lorenzOneLobeFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double x = s.x, y = s.y, z = s.z;
    // The radius is only multiplied here, never divided by, so points on the z axis are valid.
    const double r = std::sqrt(x * x + y * y), a1 = k.a + 1;
    const double dx = -a1 * x + (k.a - k.b) * y + (1 - k.a) * r + y * z;
    const double dy = (k.b - k.a) * x - a1 * y + (k.a + k.b) * r - x * z - r * z;
    const double dz = y / 2 - k.c * z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct rosslerFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double dx = -(s.y + s.z);
    const double dy = s.x + k.a * s.y;
    const double dz = k.b + s.x * s.z - k.c * s.z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct thomasFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double dx = std::sin(s.y) - k.a * s.x;
    const double dy = std::sin(s.z) - k.a * s.y;
    const double dz = std::sin(s.x) - k.a * s.z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct aizawaFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double x = s.x, y = s.y, z = s.z;
    const double zb = z - k.b;
    const double dx = zb * x - k.d * y;
    const double dy = k.d * x + zb * y;
    const double dz =
        k.c + k.a * z - z * z * z / 3 - (x * x + y * y) * (1 + k.e * z) + k.f * z * (x * x * x);
    euler(s, dx, dy, dz, k.dt);
  }
};

struct halvorsenFlow {
  flowCoefficients k;
  // One derivative serves all three axes because the equations are cyclic: step() passes the
  // coordinates rotated by one place each time. For a = 1 and (1, 2, 3) the first call gives -1 -
  // 8 - 12 - 4 = -25.
  static double part(double a, double u, double v, double w) {
    return -a * u - 4 * v - 4 * w - v * v;
  }
  void step(point3 &s) const {
    const double dx = part(k.a, s.x, s.y, s.z);
    const double dy = part(k.a, s.y, s.z, s.x);
    const double dz = part(k.a, s.z, s.x, s.y);
    euler(s, dx, dy, dz, k.dt);
  }
};

struct chenFlow {
  flowCoefficients k;
  void step(point3 &s) const {
    const double dx = k.a * (s.y - s.x);
    const double dy = (k.c - k.a) * s.x - s.x * s.z + k.c * s.y;
    const double dz = s.x * s.y - k.b * s.z;
    euler(s, dx, dy, dz, k.dt);
  }
};

struct mapCoefficients {
  double a = 0, b = 0, c = 0, d = 0;
};

// The new z of every spatial map is sin x of the incoming point.
struct latoocarfianMap {
  mapCoefficients k;
  void step(point3 &s) const {
    const double nx = std::sin(k.b * s.y) + k.c * std::sin(k.b * s.x);
    const double ny = std::sin(k.a * s.x) + k.d * std::sin(k.a * s.y);
    // The braces are evaluated before the assignment, so the sine takes the old x, not nx. This
    // map and the three mutation maps never read s.z, so their z does not affect the path in x and
    // y.
    s = {nx, ny, std::sin(s.x)};
  }
};

struct mutationAlphaMap {
  mapCoefficients k;
  void step(point3 &s) const {
    // Alpha is the only mutation map that reads k.c, for its cubed term; none of the three reads
    // k.d.
    const double s2 = std::sin(k.b * s.x), s4 = std::sin(k.a * s.y), s5 = std::sin(k.c * s.y);
    const double nx = std::sin(k.b * s.y) + s2 * s2 + s2 * s2 * s2;
    const double ny = std::sin(k.a * s.x) + s4 * s4 + s5 * s5 * s5;
    s = {nx, ny, std::sin(s.x)};
  }
};

struct mutationBetaMap {
  mapCoefficients k;
  void step(point3 &s) const {
    const double s2 = std::sin(k.b * s.x), s4 = std::sin(k.a * s.y);
    const double nx = std::sin(k.b * s.y) + s2 * s2;
    const double ny = std::sin(k.a * s.x) + s4 * s4;
    s = {nx, ny, std::sin(s.x)};
  }
};

struct mutationGammaMap {
  mapCoefficients k;
  void step(point3 &s) const {
    const double s2 = std::sin(k.b * s.x), s4 = std::sin(k.a * s.y);
    // Absolute value and square each lie in 0 to 1, so the new x and y stay within 0 to 2.
    const double nx = std::fabs(std::sin(k.b * s.y)) + s2 * s2;
    const double ny = std::fabs(std::sin(k.a * s.x)) + s4 * s4;
    s = {nx, ny, std::sin(s.x)};
  }
};

struct pickoverMap {
  mapCoefficients k;
  void step(point3 &s) const {
    // Here z feeds back into x and y, so the starting z matters, unlike in the other spatial maps.
    const double nx = std::sin(k.a * s.y) - s.z * std::cos(k.b * s.x);
    const double ny = s.z * std::sin(k.c * s.x) - std::cos(k.d * s.y);
    s = {nx, ny, std::sin(s.x)};
  }
};

// ---- Classic maps of the plane: (x, y) -> (x', y'), seen flat ------------------------------

struct point2 {
  double x, y;
};

struct planeCoefficients {
  double a = 0, b = 0, c = 0, d = 0;
  double q[12] = {}; // the Sprott quadratic's coefficients
};

struct cliffordMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    const double nx = std::sin(k.a * y) + k.c * std::cos(k.a * x);
    y = std::sin(k.b * x) + k.d * std::cos(k.b * y);
    x = nx;
  }
};

struct deJongMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    const double nx = std::sin(k.a * y) - std::cos(k.b * x);
    y = std::sin(k.c * x) - std::cos(k.d * y);
    x = nx;
  }
};

struct henonMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    // With a = 1.4 and b = 0.3, (0, 0) goes to (1, 0) and then to about (-0.4, 0.3).
    const double nx = 1 - k.a * (x * x) + y;
    y = k.b * x;
    x = nx;
  }
};

struct ikedaMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    // The divisor is at least 1. The angle runs from -5.6 at the origin towards 0.4 far out; the
    // point is turned by it, scaled by k.a and shifted by 1 in x.
    const double t = 0.4 - 6 / (1 + x * x + y * y);
    const double c = std::cos(t), s = std::sin(t);
    const double nx = 1 + k.a * (x * c - y * s);
    y = k.a * (x * s + y * c);
    x = nx;
  }
};

struct tinkerbellMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    const double nx = x * x - y * y + k.a * x + k.b * y;
    y = 2 * x * y + k.c * x + k.d * y;
    x = nx;
  }
};

struct gumowskiMiraMap {
  planeCoefficients k;
  double g(double u) const {
    const double sq = u * u;
    return k.a * u + 2 * (1 - k.a) * sq / (1 + sq);
  }
  void step(double &x, double &y) const {
    const double nx = y + k.b * (1 - k.c * (y * y)) * y + g(x);
    // Needs both the new x, inside g, and the old x, subtracted, so x is overwritten last. With y
    // = 0 and x = 1, g gives 1 for any a, up to rounding, and the point stays at (1, 0).
    y = g(nx) - x;
    x = nx;
  }
};

struct bedheadMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    // k.b divides here and in the next line, so it must not be zero.
    const double nx = std::sin(x * y / k.b) * y + std::cos(k.a * x - y);
    y = x + std::sin(y) / k.b;
    x = nx;
  }
};

struct svenssonMap {
  planeCoefficients k;
  void step(double &x, double &y) const {
    const double nx = k.d * std::sin(k.a * x) - std::sin(k.b * y);
    y = k.c * std::cos(k.a * x) + std::cos(k.b * y);
    x = nx;
  }
};

struct sprottQuadraticMap {
  planeCoefficients k;
  // Reads six coefficients in the order constant, x, x squared, xy, y, y squared. The first six of
  // k.q give the new x and the last six the new y; a to d play no part in this map.
  static double quadratic(const double *q, double x, double y) {
    return q[0] + q[1] * x + q[2] * (x * x) + q[3] * (x * y) + q[4] * y + q[5] * (y * y);
  }
  void step(double &x, double &y) const {
    const double nx = quadratic(k.q, x, y);
    y = quadratic(k.q + 6, x, y);
    x = nx;
  }
};

// ---- Symmetric icons: z in the complex plane ------------------------------------------------

struct complex2 {
  double re, im;
};

inline complex2 mul(complex2 u, complex2 v) {
  return {u.re * v.re - u.im * v.im, u.re * v.im + u.im * v.re};
}

// z^n: 1 for n = 0, z itself for n < 0 (as the exact power); a long power by squaring,
// which a draft may round differently.
inline complex2 power(complex2 z, std::int64_t n) {
  if (n == 0) return {1, 0};
  if (n < 0) return z;
  if (n <= 32) {
    complex2 w = z;
    for (std::int64_t i = 1; i < n; ++i) w = mul(w, z);
    return w;
  }
  complex2 result{1, 0}, square = z;
  // Each set bit of n multiplies in the matching square: n = 33 takes z and z^32. The final
  // squaring, to z^64, is never used.
  for (std::uint64_t m = static_cast<std::uint64_t>(n); m != 0; m >>= 1) {
    if (m & 1) result = mul(result, square);
    square = mul(square, square);
  }
  return result;
}

struct iconCoefficients {
  double alpha = 0, beta = 0, gamma = 0, lambda = 0, omega = 0, delta = 0;
  // nMinus1 is a separate input that nothing here derives from n, so whoever sets n must set both.
  // np is read only when second is true.
  std::int64_t n = 1, nMinus1 = 0, np = 1;
  bool second = false; // Icon 2: the delta term instead of omega
};

struct iconMap {
  iconCoefficients k;
  complex2 step(complex2 z) const {
    const double m2 = z.re * z.re + z.im * z.im;
    complex2 u{m2 * k.alpha + k.lambda, 0};
    // Only the real part of z^n enters the factor. With alpha = 1, lambda = -2, beta = 0.5, gamma
    // = 0.25, omega = 0 and z = 1, u is -0.5 and the step returns -0.25.
    u.re += k.beta * power(z, k.n).re;
    if (k.second) {
      const double m = std::sqrt(m2);
      // Dividing by m leaves only the direction of z to be raised to np; the length returns once
      // as a factor below. This needs a z other than 0.
      const complex2 v = power({z.re / m, z.im / m}, k.np);
      u.re += k.delta * v.re * m;
    } else {
      u.im += k.omega;
    }
    u = mul(z, u);
    // Power of the conjugate. With nMinus1 = n - 1 and second false, turning z by 1/n of a circle
    // turns the result by the same angle, which gives the icon its symmetry.
    const complex2 w = power({z.re, -z.im}, k.nMinus1);
    return {u.re + k.gamma * w.re, u.im + k.gamma * w.im};
  }
};

} // namespace kaleidra::draft
