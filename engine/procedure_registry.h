// Every procedure declared once: its names and menu group, the driver that draws it (the
// driver instantiated for its formula), its family, the roles and defaults of the fields its
// frame shows, its preview, animation, hit counts and draw-limit rule, where the attractor
// search looks and the model its measures run. The menu, the parameter frames, the draw
// limit, the paint, the drivers and the search all ask the row; adding a procedure means one
// row of the table plus its formula.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flow_integrators.h"
#include "engine/search_ranges.h"
#include "engine/step_routines.h"

namespace kaleidra {

struct drawRequest;
struct drawOutcome;
struct drawContext;
struct orbitMeasures;
struct measureOptions;
struct draftStep;

// The number of rows, counted from the table.
extern const int procedureCount;

// Draws a request of the row into the outcome: the driver of the row's family,
// instantiated for its formula, so the step inlines into the hot loops.
using drawDriver = void (*)(const drawRequest &request, drawOutcome &outcome,
                            const drawContext &context);

// Measures a configuration of the row from its frame's texts and number of points, in double
// precision, following its driver (engine/orbit_models.h); `rotation` is the row's planar
// turn. Throws where a text does not convert as the driver would convert it.
using measureRoutine = orbitMeasures (*)(const std::array<std::string, 9> &params,
                                         const std::string &points, const measureOptions &options,
                                         double rotation);

// What a procedure's buffer holds and so how it is painted: a value per pixel (the planar
// maps and the KAM torus), the last visit with its depth shade (the flows), or hits per
// cell with their mean shade (oversampling and histogram equalization apply).
enum class procedureFamily { valueGrid, depthShading, hitCounts };

// What one tick of the animation timer does for a procedure.
enum class animateAction { none, cyclePalette, advanceTheta, rotateView };

// How the auto draw limit counts a procedure's work: its points (16 times with
// oversampling), or its points over the value of its step field (the KAM torus).
enum class drawLimitRule { countPoints, countPerTorusStep };

// What a field means to the driver: the start of the orbit, the viewing angles, one of the
// formula's coefficients (in field order), the step of a flow or torus, or a text code
// that the formula reads itself.
enum class fieldRole { startX, startY, theta, phi, coefficient, step, code };

// One parameter of a procedure's frame, top to bottom (the edit named CustomSpinEdit<k>).
struct parameterField {
  const char *label = nullptr;       // "x =", "theta =", ...
  const char *defaultText = nullptr; // nullptr: no default, the row keeps its text
  bool integerOnly = false;
  int editWidth = 160; // design pixels
  fieldRole role = fieldRole::coefficient;
};

// What a row's formula is drawn and judged with, each instantiated for it by its family
// (procedure_registry.cpp): the exact driver, the draft shown while exploring
// (engine/draft_driver.h; nullptr: none, a draft of it is its exact draw) and the model the
// search measures (nullptr: none).
struct procedureFormula {
  drawDriver driver = nullptr;
  const draftStep *draft = nullptr;
  measureRoutine measure = nullptr;
};

// A parameter frame's design size in pixels.
struct frameSize {
  int width = 0, height = 0;
};

// The design size of a frame of `fields` parameters, as most frames are laid out.
constexpr frameSize frameSizeFor(int fields) { return {247, 26 + 29 * fields}; }

// A row names what it has, in this order; what it leaves out takes the default most rows
// share. The table fills in the last three from the fields.
struct procedureDefinition {
  int index = 0;                      // row 1 ... procedureCount
  const char *name = nullptr;         // "Lorenz two lobe": status bar, configuration "name"
  const char *menuCaption = nullptr;  // "two lobe"
  const char *menuItemName = nullptr; // "twolobe1": the Equation menu item, "procedureName"
  // The submenu the item sits in, wherever the row stands in the table: "Lorenz" with the
  // object name "Lorenz1", or nullptr for a top-level item.
  const char *submenuCaption = nullptr;
  const char *submenuName = nullptr;
  procedureFormula formula;
  stepRoutine step = nullptr; // one step on its own, for code outside the drivers
  procedureFamily family = procedureFamily::hitCounts;
  animateAction animate = animateAction::rotateView;
  std::array<parameterField, 9> fields{}; // top to bottom; the first without a label ends them
  int warningField = 0;                   // 1-based field with a red "!" beside it, 0 for none
  const char *points = "10000";           // default number of points
  // A flow's step when the row is chosen from the menu (a file without the key: Euler).
  flowIntegrator integrator = flowIntegrator::euler;
  float rotation = 0;                 // planar maps: the turn of the picture
  float scrollPosition = 4;           // default half-range of the parameter preview
  bool previewOriginAtBottom = false; // origin at (W/2, W - 1) instead of (W/2, W/2)
  bool joyButtons = true;             // the arrow buttons that turn the view
  drawLimitRule limitRule = drawLimitRule::countPoints;
  bool keepsOrbitPoints = false; // a threaded draw may keep the rotated orbit (8 bytes a point)
  // The fields the attractor search varies (none: not searched).
  searchRanges search{};
  // The frame's design size where it is not frameSizeFor(fieldCount): the frames of the
  // original procedures keep their own.
  frameSize frame{};

  // Filled in by the table: fields 1 ... fieldCount exist; the frame's design size.
  int fieldCount = 0;
  int frameWidth = 0, frameHeight = 0;

  // Counts hits: the oversample and histogram boxes apply, hitMax and the median show.
  bool hitCounts() const { return family == procedureFamily::hitCounts; }
  // The search can look at it: it has a model and varies some field.
  bool searched() const { return formula.measure != nullptr && search.fieldCount > 0; }
  const parameterField &field(int k) const { return fields[static_cast<std::size_t>(k - 1)]; }
  // The first field (1 ... fieldCount) with `role`, 0 when there is none.
  int fieldWith(fieldRole role) const;
};

// Rows 1 ... procedureCount in table order. The index is what configuration files store.
std::span<const procedureDefinition> procedureDefinitions();

inline bool isProcedureIndex(int index) { return index >= 1 && index <= procedureCount; }

// The row whose Equation menu item is named `menuItemName` ("Hopalong1"), 0 for none.
int procedureIndexOf(std::string_view menuItemName);

// The row whose `name`, menu caption or menu item name is `text`, compared by nameKey
// (letter case, accents, blanks and dashes aside: "Henon", "HÉNON", "Gumowski-Mira", "two
// lobe", "henon1"), 0 for none: a procedure as a user names it.
int procedureIndexNamed(std::string_view text);

// The equation the program shows when nothing else is chosen.
inline constexpr std::string_view startProcedureItem = "Hopalong1";

// Row `index` (1 ... procedureCount); behaviour is undefined for other values.
const procedureDefinition &procedureAt(int index);

// ---- The procedure table: each row's values as the user left them ----------------------

struct procedureRow {
  std::array<std::string, 9> params; // x, y, a, b, c, d, e, f, g
  std::string points;
  float rotation = 0;
  float scrollPosition = 0;
  std::int16_t previewCenterX = 0, previewCenterY = 0;
  flowIntegrator integrator = flowIntegrator::euler; // the flows' step

  // Parameter text k (1 ... 9): x, y, a, b, c, d, e, f, g.
  std::string &param(int k) { return params[static_cast<std::size_t>(k - 1)]; }
  const std::string &param(int k) const { return params[static_cast<std::size_t>(k - 1)]; }
};

// Row 0 is unused so that indexes read as they do everywhere else.
class procedureTable {
public:
  procedureTable() : rows_(static_cast<std::size_t>(procedureCount) + 1) {}
  procedureRow &operator[](std::size_t index) { return rows_[index]; }
  const procedureRow &operator[](std::size_t index) const { return rows_[index]; }
  std::size_t size() const { return rows_.size(); }

private:
  std::vector<procedureRow> rows_;
};

// The defaults of row `index` into `row`; parameters without a default keep their text.
// previewWidth is the width of the parameter preview in pixels (160 at design size).
void setRowDefaults(procedureRow &row, int index, int previewWidth = 160);

// 0 fills every row with its defaults, 1 ... procedureCount that row only, anything else
// nothing.
void setDefaultParameters(procedureTable &table, int which, int previewWidth = 160);

} // namespace kaleidra
