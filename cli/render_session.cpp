// The renderer's run, through the same core routines the window calls.
#include "cli/render_session.h"

#include <sys/stat.h>

#include "cli/draw_progress.h"
#include "engine/ProcUnit1.h"
#include "engine/failure.h"
#include "numbers/fp_flags.h"
#include "palette/palette_model.h"
#include "files/configuration_file.h"
#include "render/picture.h"

namespace kaleidra::cli {

namespace {

// The median as the palette tab's label shows it: reset when an equation is selected, set
// by the hit-count paint.
std::uint32_t shownMedian = 0;

void onHitLabels(std::uint32_t, std::uint32_t median) { shownMedian = median; }

} // namespace

void startProgram(headlessControls &controls) {
  setHitLabelsHook(onHitLabels);
  setDefaultParameters(0);
  paletteText = defaultPaletteText;
  applyPaletteText();
  imageWidth = imageHeight = 400;
  imageScale = xOffset = yOffset = maxValue = 0;
  autoResize = autoCenter = true;
  oversample = false;
  controls = headlessControls{};
  selectEquationHeadless(2, controls);
}

bool loadInput(const std::string &path, headlessControls &controls) {
  // The window reads a missing file as one without keys; the renderer wants a real file.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  try {
    configuration record = readConfigurationFile(path);
    loadConfigurationHeadless(record, isSettingsPath(path), controls);
  } catch (...) {
    return false;
  }
  return true;
}

std::string drawPicture(const headlessControls &controls, ProgressBar &bar) {
  drawState = drawStateKind::yes;
  autoRedrawInForce = false; // so the draw reports its progress
  try {
    fillImage();
    fillDrawInputs(controls);
    bar.begin(progressTotal());
    if (!currentDriver) throw IterationError("no driver");
    clearFpFlags();
    currentDriver();
  } catch (...) {
    bar.end(false);
    return failureMessage(classifyFailure(std::current_exception()), true);
  }
  bar.end(true);
  return {};
}

void printInfo(std::FILE *out) {
  std::fprintf(out, "name=%s\n", currentName.c_str());
  std::fprintf(out, "width=%u\n", static_cast<unsigned>(imageWidth));
  std::fprintf(out, "height=%u\n", static_cast<unsigned>(imageHeight));
  std::fprintf(out, "imageScale=%.15g\n", static_cast<double>(imageScale));
  std::fprintf(out, "xOffset=%.15g\n", static_cast<double>(xOffset));
  std::fprintf(out, "yOffset=%.15g\n", static_cast<double>(yOffset));
  std::fprintf(out, "maxValue=%.15g\n", static_cast<double>(maxValue));
  std::fprintf(out, "hitMax=%u\n", static_cast<unsigned>(hitMax));
  std::fprintf(out, "median=%u\n", static_cast<unsigned>(shownMedian));
  std::fprintf(out, "colorCount=%d\n", static_cast<int>(colorCount));
}

} // namespace kaleidra::cli
