// The rules of the document: equation selection, the draw limit, the auto switches and
// the check boxes' knock-on effects, the draw command's bookkeeping, and configuration
// loading and saving in the program's order.
#include "document/document.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <numbers>
#include <optional>
#include <utility>

#include "engine/failure.h"
#include "engine/worker_threads.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "render/draw_memory.h"
#include "render/paint.h"

namespace kaleidra {

namespace {

// 0 for an empty text, else the integer the text reads as (a conversion error otherwise).
std::int32_t integerOrZero(const std::string &text) {
  return text.empty() ? 0 : textToInteger(text);
}

// Sets a flag for the time of a step, and clears it however the step ends: a failure
// part-way must not leave every change handler silenced.
struct loadingScope {
  bool &flag;
  explicit loadingScope(bool &f) : flag(f) { flag = true; }
  ~loadingScope() { flag = false; }
  loadingScope(const loadingScope &) = delete;
  loadingScope &operator=(const loadingScope &) = delete;
};

} // namespace

int startPositionFromFigure(double figure) {
  long double position = std::nearbyintl(figure / 6.0L * startPositionMax);
  if (!(position > 0)) return 0;
  if (position > startPositionMax) return startPositionMax;
  return static_cast<int>(position);
}

std::string startPositionCaption(int position) {
  return roundTo(1, '#', static_cast<long double>(position) / startPositionMax * 6);
}

std::string startPositionFigure(int position) {
  return roundTo(2, '#', static_cast<long double>(position) / startPositionMax * 6);
}

std::string previewRangeCaption(int position) {
  const float v = static_cast<float>(std::pow(10.0L, position / 100.0L));
  return roundTo(v < 10 ? 1 : 0, '#', v);
}

Document::Document(drawHost &host, int previewSide) : host_(host) {
  previewSize = previewSide;
  setDefaultParameters(rows, 0, previewSize);
  coloring.palette = std::make_shared<appliedPalette>(defaultPalette());
  fillImage();
  clearGraph();
  paintPaletteStrip();
}

const procedureDefinition *Document::current() const {
  return isProcedureIndex(currentIndex) ? &procedureAt(currentIndex) : nullptr;
}

std::string Document::currentName() const {
  const procedureDefinition *p = current();
  return p ? p->name : std::string();
}

// ---- Equation selection ---------------------------------------------------------------------

void Document::storeShownValues() {
  procedureRow &old = rows[static_cast<std::size_t>(currentIndex)];
  old.params = parameterTexts;
  old.points = pointsText;
  old.scrollPosition = static_cast<float>(textToNumber(previewRangeText));
  old.integrator = integrator;
}

void Document::selectEquation(int index, bool draw) {
  if (!isProcedureIndex(index)) return;
  autoRedrawInForce = false;
  loadingScope loading(loadingParameters);

  if (index != currentIndex && isProcedureIndex(currentIndex)) storeShownValues();
  currentIndex = index;
  const procedureDefinition &def = procedureAt(index);
  const procedureRow &row = rows[static_cast<std::size_t>(index)];
  ++frameGeneration;

  previewCenterX = row.previewCenterX;
  previewCenterY = row.previewCenterY;
  for (int k = 1; k <= 9; ++k)
    parameterTexts[static_cast<std::size_t>(k - 1)] = k <= def.fieldCount ? row.param(k) : "";
  setPointsText(row.points);
  rotation = row.rotation;
  integrator = row.integrator;
  integratorEnabled = def.family == procedureFamily::depthShading;

  oversampleBoxEnabled = histogramBoxEnabled = def.hitCounts();
  clearGraph();
  hits = {def.hitCounts(), 0, 0};
  oversample = oversampleBoxEnabled && oversampleBox;

  // A range of 0 or less (only a configuration can hold one) keeps the track bar at its
  // lower end instead of reading a logarithm that does not exist; the readout shows the
  // rounded range, the scale follows the row's own value.
  const long double range = row.scrollPosition;
  const long double position = range > 0 ? std::nearbyint(100 * std::log10(range)) : 0;
  previewPosition = static_cast<int>(std::clamp(position, 0.0L, 300.0L));
  previewRangeText = previewRangeCaption(previewPosition);
  previewRange = range;

  // A points text that does not convert is reported once the selection is complete; the
  // equation is then shown but not drawn.
  std::exception_ptr limitFailure;
  try {
    checkDrawLimit();
  } catch (...) {
    limitFailure = std::current_exception();
  }

  autoResize = autoResizeBox;
  autoCenter = autoCenterBox;
  loadingParameters = false;

  if (!limitFailure && withinDrawLimit && draw) {
    fillImage();
    drawImage();
  } else {
    // A draw of the row being left must not show up under this row's name.
    if (drawRunning) {
      host_.cancelDraw();
      drawRunning = false;
    }
    showImageStatus();
  }
  if (limitFailure) std::rethrow_exception(limitFailure);
}

void Document::defaultParameters() {
  if (!current()) return;
  const bool drawAfter = autoRedrawInForce;
  setRowDefaults(rows[static_cast<std::size_t>(currentIndex)], currentIndex, previewSize);
  selectEquation(currentIndex, drawAfter);
}

void Document::parameterEdited(int) {
  if (autoRedrawInForce) drawImage();
}

void Document::stepEdited(int k) {
  const bool wasInForce = autoRedrawInForce;
  if (!loadingParameters) checkDrawLimit();
  noteOverLimit(wasInForce);
  parameterEdited(k);
}

void Document::noteOverLimit(bool wasInForce) {
  // The change that went over the limit is not drawn: the picture shown is of an earlier
  // value, and the status says so (the next draw empties it).
  if (wasInForce && !loadingParameters && !withinDrawLimit && autoRedrawBox)
    statusMessage = notDrawnOverLimit;
}

float Document::previewScale() const {
  return static_cast<float>(previewSize / (2 * previewRange));
}

void Document::previewPicked(int x, int y) {
  if (x < 0 || x > previewSize || y < 0 || y > previewSize) return;
  const float scale = previewScale();
  parameterTexts[0] = formatNumber("0.00", ((long double)x - previewCenterX) / scale);
  parameterTexts[1] = formatNumber("0.00", ((long double)previewCenterY - y) / scale);
  if (autoRedrawInForce) drawImage();
}

void Document::setPreviewPosition(int position) {
  previewPosition = std::clamp(position, 0, 300);
  previewRangeText = previewRangeCaption(previewPosition);
  previewRange = textToNumber(previewRangeText);
}

// ---- Draw limit and switches ------------------------------------------------------------------

void Document::checkDrawLimit() {
  // Computed whole before anything is assigned: a text that does not convert leaves the
  // flags as they were.
  const std::int32_t points = integerOrZero(pointsText);
  long double limit = integerOrZero(autoDrawLimitText);
  // Extended precision: 16 times a large count, or a count over a tiny step, must not wrap
  // round into the limit.
  long double work = points;
  if (oversample) {
    work = 16.0L * points;
  } else if (current() && current()->limitRule == drawLimitRule::countPerTorusStep) {
    const int field = current()->fieldWith(fieldRole::step);
    const long double step = textToNumber(parameterTexts[static_cast<std::size_t>(field - 1)]);
    if (step != 0)
      work = std::ceil(points / std::fabs(step));
    else
      limit = 0;
  }
  withinDrawLimit = limit >= work;
  autoRedrawInForce = autoRedrawBox && withinDrawLimit;
  autoRedrawBoxEnabled = withinDrawLimit;
  autoRedrawMenuChecked = autoRedrawInForce;
}

void Document::setPointsText(const std::string &text) {
  const bool wasInForce = autoRedrawInForce;
  pointsText = text;
  if (!loadingParameters) checkDrawLimit();
  noteOverLimit(wasInForce);
  std::int32_t n = 0;
  try {
    n = integerOrZero(pointsText);
  } catch (const ConversionError &) {
    // While an equation is loaded the draw limit check that follows reports this text.
    if (loadingParameters) return;
    throw;
  }
  oversampleCountText = "\xc3\x97"
                        "16 = " +
                        formatNumber("0,", 16.0L * n);
  if (autoRedrawInForce) drawImage();
}

void Document::setAutoRedrawBox(bool checked) {
  if (autoRedrawBox == checked) return;
  autoRedrawBox = checked;
  if (!loadingParameters) autoRedrawInForce = autoRedrawBox;
  autoRedrawMenuChecked = autoRedrawBox;
  if (autoRedrawInForce) drawImage();
}

void Document::setAutoResizeBox(bool checked) {
  if (autoResizeBox == checked) return;
  autoResizeBox = checked;
  autoResize = checked;
  if (checked) {
    setAutoCenterBox(true);
    autoCenter = true;
    if (autoRedrawInForce) drawImage();
  }
}

void Document::setAutoCenterBox(bool checked) {
  if (autoCenterBox == checked) return;
  autoCenterBox = checked;
  autoCenter = checked;
  if (!checked) {
    setAutoResizeBox(false);
    autoResize = false;
  } else if (autoRedrawInForce) {
    drawImage();
  }
}

void Document::setOversampleBox(bool checked) {
  if (oversampleBox == checked) return;
  oversampleBox = checked;
  oversample = oversampleBoxEnabled && oversampleBox;
  if (!loadingParameters) checkDrawLimit();
  // Oversampling multiplies the work by 16: auto redraw goes off, and nothing is drawn.
  if (oversampleBox && oversampleBoxEnabled) {
    setAutoRedrawBox(false);
    autoRedrawInForce = false;
    autoRedrawMenuChecked = false;
  }
}

void Document::setHistogramBox(bool checked) { coloring.equalize = checked; }

void Document::setIntegrator(flowIntegrator chosen) {
  if (integrator == chosen) return;
  integrator = chosen;
  if (integratorEnabled && autoRedrawInForce) drawImage();
}

void Document::toggleAutoRedrawMenu() {
  autoRedrawMenuChecked = !autoRedrawMenuChecked;
  setAutoRedrawBox(autoRedrawMenuChecked);
  // The box's state without the draw limit: in force until the next limit check.
  if (!loadingParameters) autoRedrawInForce = autoRedrawBox;
  if (autoRedrawInForce) drawImage();
}

// The menu items mirror their boxes: the box takes the new check mark and its handler does
// the rest (the menu's own handler would only repeat it, drawing twice).
void Document::toggleAutoResizeMenu() { setAutoResizeBox(!autoResizeBox); }

void Document::toggleAutoCenterMenu() { setAutoCenterBox(!autoCenterBox); }

void Document::setAutoDrawLimitText(const std::string &text) {
  const bool wasInForce = autoRedrawInForce;
  autoDrawLimitText = text;
  if (!loadingParameters) checkDrawLimit();
  noteOverLimit(wasInForce);
  if (autoRedrawInForce) drawImage();
}

void Document::setDoNotRotate(bool checked) { options.doNotRotate = checked; }

// ---- Draw command -------------------------------------------------------------------------------

pictureRequest Document::makeRequest(bool forceResize) const {
  pictureRequest r;
  r.draw.procedureIndex = currentIndex;
  r.draw.params = parameterTexts;
  r.draw.points = pointsText;
  r.draw.geometry = geometry;
  r.draw.autoResize = forceResize || autoResize;
  r.draw.autoCenter = autoCenter;
  r.draw.oversample = oversample;
  r.draw.rotation = rotation;
  r.draw.doNotRotate = options.doNotRotate;
  r.draw.integrator = integrator;
  r.draw.threads = drawThreads;
  // Shown pictures keep their hit counts, so that density colouring is a repaint.
  r.draw.keepsHitCounts = showsPicture || coloring.options.density;
  r.previous = buffers;
  r.coloring = coloring;
  r.graphWidth = graphWidth;
  r.graphHeight = graphHeight;
  return r;
}

void Document::startDrawing(bool forceResize) {
  showImageStatus();
  statusMessage.clear();
  iterationText = "0";
  abortRequested = false;
  heldBackDraftGeneration_ = -1;
  pictureRequest request = makeRequest(forceResize);
  // A draw that cannot fit is not started: the picture and buffers shown stay.
  if (checksMemory)
    if (std::optional<std::string> refusal = memoryRefusal(request, availableMemory())) {
      if (drawRunning) host_.cancelDraw();
      drawRunning = false;
      statusMessage = std::move(*refusal);
      return;
    }
  drawRunning = true;
  pendingDraw_ = {request.draw.orbit(), true};
  host_.startDraw(std::move(request));
}

void Document::drawImage() { startDrawing(false); }

void Document::showHeldBackDraft() {
  fillImage();
  statusMessage = draftOverLimit;
  if (!showsPicture) return;
  host_.showDraft(makeRequest());
  heldBackDraftGeneration_ = pictureGeneration;
}

void Document::resizeAndRedraw() { startDrawing(true); }

void Document::abortDraw() {
  if (!drawRunning) return;
  abortRequested = true;
  host_.abortDraw();
}

void Document::adoptPicture(paintedPicture &picture) {
  // The histogram graph is drawn before the image: its bars stay even when the image
  // never got painted.
  if (picture.graph) {
    graphImage = std::move(*picture.graph);
    ++pictureGeneration;
  }
  if (!picture.painted) return;
  if (picture.hits) {
    hits.hitMax = picture.hits->hitMax;
    hits.median = picture.hits->median;
  }
  // Rows that went straight into a file leave the picture shown, and its size, alone.
  if (picture.streamed) return;
  mainImage = std::move(picture.image);
  noteImageSize();
  ++pictureGeneration;
}

// A paint gives the image its buffer's size; the status bar follows.
void Document::noteImageSize() {
  const auto w = static_cast<std::uint16_t>(mainImage.width());
  const auto h = static_cast<std::uint16_t>(mainImage.height());
  if (w == geometry.imageWidth && h == geometry.imageHeight) return;
  geometry.imageWidth = w;
  geometry.imageHeight = h;
  showImageStatus();
}

void Document::finishDraw(pictureResult result) {
  drawRunning = false;
  buffers = std::move(result.outcome.buffers);
  refinedPoints = result.outcome.refinedPoints;
  geometry.imageScale = result.outcome.geometry.imageScale;
  geometry.xOffset = result.outcome.geometry.xOffset;
  geometry.yOffset = result.outcome.geometry.yOffset;
  adoptPicture(result.picture);
  // The buffers are those of the request the draw ran when it ended normally; the fitted
  // geometry is what the next draw of the same state starts from and ends with.
  drawnBuffers_ = pendingDraw_;
  drawnBuffers_.valid = pendingDraw_.valid && !result.failure;
  drawnBuffers_.orbit.geometry = geometry;
  pendingDraw_.valid = false;
  if (result.failure) statusMessage = failureStatus(result, abortRequested);
  statusDetail = failureDetail(result);
  statusDetailOf = statusMessage;
  abortRequested = false;
}

bool Document::adoptRefinement(const drawOutcome &refined, const void *drawnGrid) {
  // Only onto the buffers it started from: a draw since has replaced them.
  if (drawRunning || !drawnGrid || drawnGrid != drawnGridOf(buffers)) return false;
  buffers.hitCounts = refined.buffers.hitCounts;
  refinedPoints = refined.refinedPoints;
  repaint();
  return true;
}

const void *Document::drawnGridOf(const drawBuffers &b) {
  return b.valueGrid ? static_cast<const void *>(b.valueGrid.get())
                     : static_cast<const void *>(b.depthGrid.get());
}

void Document::statusTimerTick() {
  if (pendingStatusText.empty()) return;
  // A loaded file's name after a draw that failed or was aborted would hide why, and read as
  // if the file had drawn: the draw's message stays and the name is dropped.
  if (statusMessage.empty()) statusMessage = pendingStatusText;
  pendingStatusText.clear();
}

// ---- Pictures -----------------------------------------------------------------------------------

void Document::showImageStatus() {
  imageStatus = currentName() + ' ' + std::to_string(geometry.imageWidth) + "\xc3\x97" +
                std::to_string(geometry.imageHeight);
}

void Document::fillImage() {
  if (!showsPicture) {
    mainImage = RgbImage();
    ++pictureGeneration;
    return;
  }
  paintBackground();
}

void Document::paintBackground() {
  // The old picture goes first, so that the two are never held at once.
  mainImage = RgbImage();
  mainImage =
      filledPicture(geometry.imageWidth, geometry.imageHeight, coloring.palette->paletteBackground);
  ++pictureGeneration;
}

void Document::clearGraph() {
  graphImage = filledPicture(graphWidth, graphHeight, coloring.palette->paletteBackground);
  ++pictureGeneration;
}

void Document::repaint() {
  if (!current()) return;
  const paintInputs inputs = paintSetup(makeRequest(), readColorSettings(coloring), buffers);
  paintedPicture picture;
  try {
    paintBuffers(inputs, picture);
  } catch (...) {
    // What the paint did before it failed stays on screen, as it would have.
    adoptPicture(picture);
    throw;
  }
  adoptPicture(picture);
}

// ---- Configuration files ------------------------------------------------------------------------

bool Document::loadConfiguration(const std::string &path, bool settingsFile,
                                 const std::string &defaultImageFolder, int maxImageSide,
                                 bool select, configuration *read) {
  autoRedrawInForce = false;
  loadingScope loading(loadingParameters);
  try {
    // The row being left keeps what its frame and the points edit show now: the load
    // changes the points before the equation is selected, and the selection must not store
    // the loaded row's points into the old row.
    // Before the first selection nothing is shown that a row could keep.
    if (frameGeneration > 0 && isProcedureIndex(currentIndex)) storeShownValues();
    // Refuses an unusable file before anything of the program's state changes.
    const configuration record = readConfigurationFile(
        path, defaultImageFolder,
        settingsFile && !select ? sectionRule::lenient : sectionRule::required);
    loadFailureReason.clear();
    if (!settingsFile) pendingStatusText = fileNameOf(path);
    applyConfiguration(record, settingsFile, maxImageSide, select);
    if (read) *read = record;
  } catch (...) {
    pendingStatusText.clear();
    // A file that was read but did not fit is not a bad file.
    try {
      throw;
    } catch (const std::bad_alloc &) {
      statusMessage = notEnoughMemoryToLoad;
      loadFailureReason = notEnoughMemoryToLoad;
    } catch (const ConfigurationReadError &e) {
      statusMessage = unableToReadFile;
      loadFailureReason = e.reason;
    } catch (...) {
      statusMessage = unableToReadFile;
      loadFailureReason = "not a configuration Kaleidra can load";
    }
    try {
      checkDrawLimit();
    } catch (...) {
      // The points text stays as it was; the next draw reports it.
    }
    return false;
  }
  return true;
}

void Document::applyConfiguration(const configuration &record, bool settingsFile, int maxImageSide,
                                  bool select) {
  loadingScope loading(loadingParameters);
  // The only step that can still fail, so it goes first: a refused palette changes nothing.
  coloring.palette = std::make_shared<appliedPalette>(applyPaletteText(record.palette, loadCancel));

  const int k = record.procedureIndex;
  procedureRow &row = rows[static_cast<std::size_t>(k)];
  for (int p = 1; p <= 9; ++p) row.param(p) = record.param(p);
  row.points = record.points;
  row.scrollPosition = static_cast<float>(record.scrollPosition.value);
  row.integrator = integratorNamed(record.integrator);
  const procedureDefinition &def = procedureAt(k);

  coloring.colorCycles = record.colorCycles;
  coloring.startPosition = startPositionFromFigure(record.startPosition.value);
  coloring.stretch = record.stretch;
  coloring.options = record.coloring;
  setAutoResizeBox(record.autoResize);
  setAutoCenterBox(record.autoCenter);
  oversampleBoxEnabled = histogramBoxEnabled = def.hitCounts();
  if (oversampleBoxEnabled) setOversampleBox(record.oversample);

  if (histogramBoxEnabled) setHistogramBox(record.histogram);
  if (settingsFile) {
    // Loading is in force: the box's handler leaves autoRedrawInForce alone, and the
    // limit is checked once the points are in.
    setAutoRedrawBox(record.autoRedraw);
    setAutoDrawLimitText(record.autoDrawLimit);
    drawThreads = std::clamp(record.drawThreads, 0, maxDrawThreads);
    for (const configKey &key : configurationKeys)
      if (key.binding == keyBinding::plainOption) copyKeyValue(key, record, options);
  }
  paintPaletteStrip();

  geometry.imageWidth = geometry.imageHeight = static_cast<std::uint16_t>(record.imageWidth);
  // Scale and centre are taken only when all three are set (above the "unset" mark).
  if (record.imageScale > -32768 && record.xOffset > -32768 && record.yOffset > -32768) {
    geometry.imageScale = static_cast<float>(record.imageScale);
    geometry.xOffset = static_cast<float>(record.xOffset);
    geometry.yOffset = static_cast<float>(record.yOffset);
  }
  // The loaded image must fit beside the control panel; it is shrunk, never grown.
  if (maxImageSide > 0 && std::max(geometry.imageWidth, geometry.imageHeight) > maxImageSide)
    geometry.imageWidth = geometry.imageHeight = static_cast<std::uint16_t>(maxImageSide);
  showImageStatus();

  setPointsText(row.points);
  if (!select) {
    currentIndex = k;
    // The frame comes at the first activation, whose selection checks the limit again; the
    // row's own texts stand in for it here (the KAM torus's limit reads its step).
    for (int p = 1; p <= 9; ++p)
      parameterTexts[static_cast<std::size_t>(p - 1)] = p <= def.fieldCount ? row.param(p) : "";
    try {
      checkDrawLimit();
    } catch (const ConversionError &) {
      // Reported by that selection, once the equation is shown.
    }
    return;
  }
  // With row k current the selection builds the frame from it without a second write-back,
  // and checks the draw limit for the loaded row itself.
  currentIndex = k;
  selectEquation(k, true);
  // Held back by the draw limit: the earlier picture must not stay under the new name and
  // size; a draft shows the file, and the status says how to draw it exactly.
  if (!withinDrawLimit) showHeldBackDraft();
}

configuration Document::captureConfiguration(const std::string &defaultImageFolder) const {
  configuration rec = defaultConfiguration(defaultImageFolder);
  const procedureDefinition *p = current();
  rec.name = currentName();
  rec.procedureIndex = currentIndex;
  rec.procedureName = p ? p->menuItemName : "";
  rec.palette = coloring.palette->paletteText;
  rec.imageWidth = geometry.imageWidth;
  rec.imageScale = geometry.imageScale;
  rec.xOffset = geometry.xOffset;
  rec.yOffset = geometry.yOffset;
  for (int k = 1; k <= 9; ++k) rec.param(k) = parameterTexts[static_cast<std::size_t>(k - 1)];
  rec.scrollPosition.text = previewRangeText;
  // Two decimals where the readout shows one: every track bar position (a multiple of
  // 0.01 on the 0 ... 6 scale) then reads back as itself, so a saved picture is the one on
  // the screen also after cycling (the readout's one decimal would move 12 to 10).
  rec.startPosition.text = startPositionFigure(coloring.startPosition);
  rec.colorCycles = coloring.colorCycles;
  rec.stretch = coloring.stretch;
  rec.points = pointsText;
  rec.autoResize = autoResizeBox;
  rec.autoCenter = autoCenterBox;
  rec.oversample = oversampleBox;
  rec.integrator = integratorName(integrator);
  rec.histogram = coloring.equalize;
  rec.coloring = coloring.options;
  rec.refinedPoints = std::to_string(refinedPoints);
  rec.autoRedraw = autoRedrawBox;
  rec.autoDrawLimit = autoDrawLimitText;
  rec.drawThreads = drawThreads;
  for (const configKey &key : configurationKeys)
    if (key.binding == keyBinding::plainOption) copyKeyValue(key, options, rec);
  return rec;
}

void Document::saveConfiguration(const std::string &path, const std::string &defaultImageFolder) {
  writeConfigurationFile(path, captureConfiguration(defaultImageFolder),
                         {oversampleBoxEnabled, histogramBoxEnabled, integratorEnabled});
  if (!isSettingsPath(path)) statusMessage = "Saved as " + fileNameOf(path) + '.';
}

std::string Document::configurationText(const std::string &defaultImageFolder) const {
  return kaleidra::configurationText(
      captureConfiguration(defaultImageFolder),
      {oversampleBoxEnabled, histogramBoxEnabled, integratorEnabled});
}

std::string Document::configurationTextAfterDraw(const drawOutcome &outcome,
                                                 const std::string &defaultImageFolder) const {
  configuration rec = captureConfiguration(defaultImageFolder);
  rec.imageScale = outcome.geometry.imageScale;
  rec.xOffset = outcome.geometry.xOffset;
  rec.yOffset = outcome.geometry.yOffset;
  rec.refinedPoints = std::to_string(outcome.refinedPoints);
  return kaleidra::configurationText(
      rec, {oversampleBoxEnabled, histogramBoxEnabled, integratorEnabled});
}

// ---- Image files
// ----------------------------------------------------------------------------------

std::string Document::pngWithConfiguration(const std::string &defaultImageFolder) const {
  return encodePng(mainImage, configurationText(defaultImageFolder));
}

void Document::saveImage(const std::string &path, const std::string &defaultImageFolder) {
  writeImageFile(path, mainImage, configurationText(defaultImageFolder));
  statusMessage = "Saved as " + fileNameOf(path) + '.';
}

} // namespace kaleidra
