// The orbit engine's program-wide state: the procedure table, the accumulation
// buffers, the image geometry, the inputs of a draw, the draw state and progress.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/grid.h"

namespace kaleidra {

// ---- Procedure table -------------------------------------------------------------

using driverRoutine = void (*)();
using stepRoutine = void (*)(long double &x, long double &y, long double &z, long double a,
                             long double b, long double c, long double d);

// What one tick of the animation timer does for a procedure (the window performs it).
enum class animateAction { none, cyclePalette, advanceTheta, rotateView };

struct procedureID {
  std::string name;
  driverRoutine driver = nullptr;
  stepRoutine step = nullptr;
  animateAction animate = animateAction::none;
  std::int16_t previewCenterX = 0;
  std::int16_t previewCenterY = 0;
  int frameClass = 0;  // 1 ... 9: the parameter frame TFrame1 ... TFrame9
  std::string x, y, a, b, c, d, e, f, g;
  std::string points;
  float rotation = 0;
  float scrollPosition = 0;
  bool joyButtons = false;
  bool hitCounts = false;

  // Parameter text k (1 ... 9): x, y, a, b, c, d, e, f, g.
  std::string &param(int k);
  const std::string &param(int k) const;
};

inline constexpr int procedureCount = 18;

// Rows 1 ... 18; element 0 is unused so indexes read as they do everywhere else.
extern std::array<procedureID, procedureCount + 1> procedureTable;
extern std::uint8_t currentIndex;
extern std::string currentName;
extern driverRoutine currentDriver;
extern stepRoutine currentStep;
extern animateAction currentAnimate;

// 0 fills every row with its defaults, 1 ... 18 that row only, anything else nothing.
// previewWidth is the width of the parameter preview in pixels (160 at design size).
void setDefaultParameters(std::uint8_t which, int previewWidth = 160);

// Makes row `index` current: currentIndex and the current* copies of its routines.
void selectProcedure(std::uint8_t index);

// ---- Accumulation buffers and values handed to the paint routines -----------------

// 5 bytes: hits then shade (packed, so an oversampled full-screen grid stays small).
#pragma pack(push, 1)
struct depthCell {
  std::uint32_t hits;
  std::uint8_t shade;
};
#pragma pack(pop)
static_assert(sizeof(depthCell) == 5);

extern Grid<float> valueGrid;
extern Grid<depthCell> depthGrid;
extern float maxValue;
extern std::uint32_t hitMax;
extern std::uint8_t oversampleFactor;

// ---- Image geometry and its switches ---------------------------------------------

extern std::uint16_t imageWidth, imageHeight;
extern float imageScale, xOffset, yOffset;
extern bool autoResize, autoCenter, oversample;

// ---- Inputs of a draw --------------------------------------------------------------

// Filled by the caller just before currentDriver runs (the window from its controls,
// the renderer from a configuration); the drivers convert the texts themselves.
struct drawInputs {
  std::array<std::string, 9> params;  // parameter texts 1 ... 9
  std::string points;                 // "number of points:"
  std::string colorCycles = "1.0";    // "color cycles:"
  int startPosition = 0;              // track bar position 0 ... startPositionMax
  std::string stretch = "0.0";        // "stretch:"
  bool doNotRotate = false;           // "do not rotate simple orbits"
};
inline constexpr int startPositionMax = 600;
extern drawInputs currentInputs;

// ---- Draw state and progress -------------------------------------------------------

enum class drawStateKind { no, yes, aborted };
extern drawStateKind drawState;

// True while automatic redrawing is in force: no label updates, no events, no abort.
extern bool autoRedrawInForce;

// Hooks of the front end: show the iteration count text, and run pending events.
using progressLabelHook = void (*)(const std::string &text);
using processEventsHook = void (*)();
void setProgressHooks(progressLabelHook label, processEventsHook events);

[[noreturn]] void throwAbort();

// Slow path of reportProgress: label, events (with the draw's FP flags kept apart).
void reportProgressSlow(std::uint32_t count);

// Raises the silent abort unless drawState is "yes"; every `interval` counts (and at
// the total) shows the count and lets pending events run, unless auto redraw is in force.
inline void reportProgress(std::uint32_t count, std::uint32_t total, std::uint32_t interval) {
  if (drawState != drawStateKind::yes) [[unlikely]]
    throwAbort();
  if ((count % interval == 0 || count == total) && !autoRedrawInForce) [[unlikely]]
    reportProgressSlow(count);
}

// Hooks for the two statistics labels of the palette tab ("hitMax = ", "median = ").
using hitLabelsHook = void (*)(std::uint32_t hitMax, std::uint32_t median);
void setHitLabelsHook(hitLabelsHook hook);
void showHitLabels(std::uint32_t hitMaxValue, std::uint32_t median);

// ---- Drivers and step formulas -----------------------------------------------------

void planarDriver();
void kamDriver();
void spatialFlowDriver();
void spatialMapDriver();
void iconDriver();

void chipStep(long double &x, long double &y, long double &z, long double a, long double b,
              long double c, long double d);
void hopalongStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d);
void martinStep(long double &x, long double &y, long double &z, long double a, long double b,
                long double c, long double d);
void quadruptwoStep(long double &x, long double &y, long double &z, long double a, long double b,
                    long double c, long double d);
void threeplyStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d);

void lorenzTwoLobeStep(long double &x, long double &y, long double &z, long double a,
                       long double b, long double c, long double d);
void lorenzThreeLobeStep(long double &x, long double &y, long double &z, long double a,
                         long double b, long double c, long double d);
void lorenzFourLobeStep(long double &x, long double &y, long double &z, long double a,
                        long double b, long double c, long double d);
void lorenzOneLobeStep(long double &x, long double &y, long double &z, long double a,
                       long double b, long double c, long double d);
void rosslerStep(long double &x, long double &y, long double &z, long double a, long double b,
                 long double c, long double d);

void latoocarfianStep(long double &x, long double &y, long double &z, long double a,
                      long double b, long double c, long double d);
void mutationAlphaStep(long double &x, long double &y, long double &z, long double a,
                       long double b, long double c, long double d);
void mutationBetaStep(long double &x, long double &y, long double &z, long double a,
                      long double b, long double c, long double d);
void mutationGammaStep(long double &x, long double &y, long double &z, long double a,
                       long double b, long double c, long double d);
void pickoverStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d);

}  // namespace kaleidra
