// Every procedure declared once: its names, family and formula, the parameters its frame
// shows with their defaults, its preview, animation, hit counts and draw-limit rule. The
// menu, the parameter frames, the draw limit and the drivers' choice of formula all come
// from here; adding a procedure means one row of the table plus its formula.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kaleidra {

inline constexpr int procedureCount = 18;

// The driver that iterates a procedure, and with it the buffer it fills.
enum class procedureFamily { planar, kamTorus, spatialFlow, spatialMap, symmetricIcon };

// The step formula the driver runs.
enum class formulaId {
  chip,
  hopalong,
  martin,
  quadruptwo,
  threeply,
  kamTorus,
  lorenzTwoLobe,
  lorenzThreeLobe,
  lorenzFourLobe,
  lorenzOneLobe,
  rossler,
  latoocarfian,
  mutationAlpha,
  mutationBeta,
  mutationGamma,
  pickover,
  icon,
  icon2
};

// What one tick of the animation timer does for a procedure.
enum class animateAction { none, cyclePalette, advanceTheta, rotateView };

// How the auto draw limit counts a procedure's work: its points (16 times with
// oversampling), or for the KAM torus its points over the orbit step.
enum class drawLimitRule { countPoints, countPerTorusStep };

// One parameter of a procedure's frame, top to bottom (the edit named CustomSpinEdit<k>).
struct parameterField {
  const char *label = nullptr;       // "x =", "theta =", ...
  const char *defaultText = nullptr; // nullptr: no default, the row keeps its text
  bool integerOnly = false;
  int editWidth = 160; // design pixels
};

struct procedureDefinition {
  int index;                  // row 1 ... 18
  const char *name;           // "Lorenz two lobe": status bar, configuration "name"
  const char *menuCaption;    // "two lobe"
  const char *menuItemName;   // "twolobe1": the Equation menu item, "procedureName"
  const char *submenuCaption; // "Lorenz", or nullptr for a top-level item
  const char *submenuName;    // "Lorenz1", or nullptr
  procedureFamily family;
  formulaId formula;
  animateAction animate;
  int frameClass; // rows with the same class share one frame layout (1 ... 9)
  int frameWidth, frameHeight; // design size of the parameter frame
  int warningField;            // 1-based field with a red "!" beside it, 0 for none
  int fieldCount;              // fields 1 ... fieldCount exist
  std::array<parameterField, 9> fields;
  const char *points; // default number of points
  float rotation;     // planar maps: the turn of the picture
  float scrollPosition; // default half-range of the parameter preview
  bool previewOriginAtBottom; // origin at (W/2, W - 1) instead of (W/2, W/2)
  bool joyButtons;            // the arrow buttons that turn the view
  bool hitCounts;             // counts hits: oversampling and equalization apply
  drawLimitRule limitRule;
};

// Rows 1 ... procedureCount in menu order.
std::span<const procedureDefinition> procedureDefinitions();

inline bool isProcedureIndex(int index) { return index >= 1 && index <= procedureCount; }

// Row `index` (1 ... procedureCount); behaviour is undefined for other values.
const procedureDefinition &procedureAt(int index);

// ---- The procedure table: each row's values as the user left them ----------------------

struct procedureRow {
  std::array<std::string, 9> params; // x, y, a, b, c, d, e, f, g
  std::string points;
  float rotation = 0;
  float scrollPosition = 0;
  std::int16_t previewCenterX = 0, previewCenterY = 0;

  // Parameter text k (1 ... 9): x, y, a, b, c, d, e, f, g.
  std::string &param(int k) { return params[static_cast<std::size_t>(k - 1)]; }
  const std::string &param(int k) const { return params[static_cast<std::size_t>(k - 1)]; }
};

// Element 0 is unused so that indexes read as they do everywhere else.
using procedureTable = std::array<procedureRow, procedureCount + 1>;

// The defaults of row `index` into `row`; parameters without a default keep their text.
// previewWidth is the width of the parameter preview in pixels (160 at design size).
void setRowDefaults(procedureRow &row, int index, int previewWidth = 160);

// 0 fills every row with its defaults, 1 ... 18 that row only, anything else nothing.
void setDefaultParameters(procedureTable &table, int which, int previewWidth = 160);

} // namespace kaleidra
