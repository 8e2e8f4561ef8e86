// The document: what the main window's controls show (the current row, each row's stored
// values, the points, the switches, the draw limit, the colouring, the palette, the view)
// and the rules that tie them together, once, without a window. The window shows the state
// (view()) and reports its controls' changes through the members, which apply the rules;
// kaleidra-render drives the same document. A method that names a window handler behaves as that
// handler does, including the handlers that a control changed by it would run in turn.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "document/animation.h"
#include "engine/draw_request.h"
#include "engine/procedure_registry.h"
#include "files/config_model.h"
#include "palette/palette_model.h"
#include "render/coloring.h"
#include "render/draw_picture.h"
#include "render/rgb_image.h"

namespace kaleidra {

// Where a document's draws run: the window's draw controller (a worker thread) or the
// renderer (at once). The host hands the result of the newest draw back through
// Document::finishDraw; a superseded or cancelled draw's result is dropped.
class drawHost {
public:
  virtual ~drawHost() = default;
  // Starts a draw; one still running is abandoned silently (the newest request wins).
  virtual void startDraw(pictureRequest request) = 0;
  // The user's abort: the running draw stops at its next progress report and its result,
  // failing as aborted, is handed back.
  virtual void abortDraw() = 0;
  // Abandons the running draw silently; its result is dropped.
  virtual void cancelDraw() = 0;
  // The newest draw is shown as a draft while its exact draw waits or runs: a gesture's
  // next step need not wait for it.
  virtual bool drawShownAsDraft() const { return false; }
  // A draft of `request` alone, standing in for the picture the auto draw limit holds back
  // after a load: shown until a draw or a change of the picture replaces it; no exact draw
  // follows. Where nothing is shown (the renderer), nothing.
  virtual void showDraft(pictureRequest request) { (void)request; }
  // The same stand-in in new colours: the one shown stays until its replacement is ready.
  virtual void recolorDraft(pictureRequest request) { showDraft(std::move(request)); }
};

// The "hitMax = " and "median = " readouts of the palette tab.
struct hitReadouts {
  bool visible = false; // the current row counts hits
  std::uint32_t hitMax = 0, median = 0;
};

// What the controls show and the state of the draws: the document's fields, which a front
// end reads through Document::view() and changes only through the document's members.
struct documentState {
  // ---- The procedure table and the current row -----------------------------------------
  procedureTable rows;
  int currentIndex = 0; // 0 until an equation is selected

  // ---- Parameters tab ---------------------------------------------------------------------
  std::array<std::string, 9> parameterTexts; // the frame's edits; "" beyond its fields
  int previewSize = 160;
  int previewPosition = 30;           // the range track bar, 0 ... 300
  std::string previewRangeText = "2"; // its readout: the range as rounded
  long double previewRange = 2;       // the range the preview's scale is computed from
  std::int16_t previewCenterX = 80, previewCenterY = 80;
  float rotation = 0; // the current row's
  // Counts selections: a new value means the window builds the current row's frame anew.
  int frameGeneration = 0;

  // ---- Display tab ------------------------------------------------------------------------
  std::string pointsText = "0";
  std::string oversampleCountText = "\xc3\x97"
                                    "16"; // "×16 = N", shown while oversampling
  bool autoRedrawBox = true, autoRedrawBoxEnabled = true, autoRedrawMenuChecked = true;
  bool autoResizeBox = true, autoCenterBox = true;
  bool oversampleBox = false, oversampleBoxEnabled = false;
  // The "integrator" choice, offered for the flows only.
  flowIntegrator integrator = flowIntegrator::euler;
  bool integratorEnabled = false;
  std::string iterationText = "0"; // the count a draw last showed

  // ---- Palette tab ------------------------------------------------------------------------
  // The colour controls, "histogram equalization" and the applied palette, as one value.
  pictureColoring coloring;
  bool histogramBoxEnabled = false;
  hitReadouts hits;

  // The palette strip (paintPaletteStrip), at the strip's size.
  RgbImage stripImage;
  int stripWidth = 256, stripHeight = 12;

  // ---- Animation ---------------------------------------------------------------------------
  std::int8_t animationDirection = 1; // the sign of every step
  bool animationLatch = false;        // set when started; the next press clears it
  bool animationRunning = false;      // the animate timer is enabled
  bool animateButtonDown = false;     // the speed button shows pressed
  bool animateMenuChecked = false;    // Display > Animate's check mark
  // Counts changes of the parameters made by the animation: the preview follows.
  int previewGeneration = 0;

  // ---- Options ----------------------------------------------------------------------------
  std::string autoDrawLimitText = "1000000";
  int drawThreads = 0; // the Options dialog's "draw threads"; kept in the settings file
  // The plain options of the option table ("do not rotate simple orbits", "turn off
  // palette editor dialogs", "save settings on exit", ...), in the fields of a record;
  // its other fields are unused.
  configuration options = defaultConfiguration();

  // ---- The switches and state of the draws ------------------------------------------------
  bool autoResize = true, autoCenter = true, oversample = false;
  bool withinDrawLimit = true, autoRedrawInForce = false, loadingParameters = false;
  imageGeometry geometry;
  drawBuffers buffers;
  bool drawRunning = false; // from drawImage until finishDraw or a cancel
  bool abortRequested = false;
  // A draw is refused, before it starts, when it would not fit in the memory available
  // (the renderer checks earlier, against the budget of its pictures drawn at once).
  bool checksMemory = true;
  // Stops the colour table a configuration's load builds (up to 2^24 entries); nullptr:
  // never. The load then fails as any refused file does.
  const std::atomic<bool> *loadCancel = nullptr;
  // False where nothing is shown (the renderer, whose rows go into the file): the
  // background is then not painted at every size a load or a selection passes through,
  // which a file's "imageWidth" makes as large as 65535 x 65535, and fillImage() leaves
  // no picture; paintBackground() paints one at the size finally drawn.
  bool showsPicture = true;

  // ---- Pictures ---------------------------------------------------------------------------
  RgbImage mainImage;  // the picture shown
  RgbImage graphImage; // the histogram graph
  int graphWidth = 280, graphHeight = 100;
  // Counts changes of the pictures, so that a front end repaints only when needed.
  int pictureGeneration = 0;

  // ---- Status bar -------------------------------------------------------------------------
  std::string imageStatus;   // panel 0: name and size
  std::string statusMessage; // panel 1: the outcome of the last operation
  // What the last failed draw said beside its status text (failureDetail), shown after it
  // while panel 1 still shows that status (statusDetailShown).
  std::string statusDetail, statusDetailOf;
  std::string statusDetailShown() const {
    return statusMessage == statusDetailOf ? statusDetail : std::string();
  }
  std::string pendingStatusText;
  // Why the last load was refused ("No such file or directory", "not a Kaleidra
  // configuration: ..."); "" after a load that worked.
  std::string loadFailureReason;

  // Points of independent orbits added to the last draw's hit counts (refining).
  std::uint64_t refinedPoints = 0;

  // Colour changes shown by repainting instead of drawing (for tests and benchmarks).
  int coloringRepaints = 0;
};

class Document : private documentState {
public:
  // previewSize: the parameter preview's side in pixels (160 at design size), which the
  // rows' preview centres follow.
  explicit Document(drawHost &host, int previewSize = 160);

  // Everything the document holds, to read.
  const documentState &view() const { return *this; }

  // The current row's definition, or nullptr before the first selection.
  const procedureDefinition *current() const;
  // "" before the first selection.
  std::string currentName() const;
  static constexpr int maxDrawThreads = 1024;

  // ---- Equation selection -----------------------------------------------------------------
  // Stores the shown values into the row being left (when the index changes), makes `index`
  // current, fills the parameters and points from its row, follows its hit counts, resets
  // the hit readouts, checks the draw limit and, when it allows and `draw` holds, fills the
  // image and draws. A points text that does not convert is raised once the selection is
  // complete (the equation is then shown but not drawn). An index that is no row: nothing.
  void selectEquation(int index, bool draw);
  // The current row's defaults, then selectEquation(current, autoRedrawInForce).
  void defaultParameters();
  // A frame edit the user changed (the window has already stored its text in
  // parameterTexts): the first two move the preview, and auto redraw draws.
  void parameterEdited(int k);
  // The KAM torus's "step =" edit: the draw limit depends on it.
  void stepEdited(int k);
  // The preview picked at (x, y) with the left button: the first two parameters.
  void previewPicked(int x, int y);
  // The range track bar moved.
  void setPreviewPosition(int position);
  // The preview's scale: pixels per unit of the first two parameters.
  float previewScale() const;

  // ---- Draw command, auto switches ---------------------------------------------------------
  void setPointsText(const std::string &text);
  void setAutoRedrawBox(bool checked);
  void setAutoResizeBox(bool checked);
  void setAutoCenterBox(bool checked);
  void setOversampleBox(bool checked);
  void setIntegrator(flowIntegrator integrator);
  void setHistogramBox(bool checked);
  // The Display menu's items: toggle their check mark, then act as their boxes do.
  void toggleAutoRedrawMenu();
  void toggleAutoResizeMenu();
  void toggleAutoCenterMenu();
  void setAutoDrawLimitText(const std::string &text);
  void setDoNotRotate(bool checked);
  // Recomputes withinDrawLimit and autoRedrawInForce; raises a conversion error (changing
  // nothing) for a points or step text that does not convert.
  void checkDrawLimit();

  // Starts a draw of the current state through the host.
  void drawImage();
  // A loaded or adopted configuration that the auto draw limit keeps from drawing: the
  // image in the background, the status saying how to draw it exactly, and the host asked
  // for a draft of the draw that command would run.
  void showHeldBackDraft();
  // "resize image": one draw with autoResize set, the switch left as it was.
  void resizeAndRedraw();
  // The abort button.
  void abortDraw();
  // The result of the draw last started: buffers, fitted view, picture, readouts, status.
  void finishDraw(pictureResult result);
  // A refinement of the last draw's hit counts (render/refine.h) that started from the
  // buffers whose grid is drawnGrid: adopted and repainted unless a draw has replaced them
  // since (false then).
  bool adoptRefinement(const drawOutcome &refined, const void *drawnGrid);
  // The grid that tells one draw's buffers from another's.
  static const void *drawnGridOf(const drawBuffers &buffers);
  // The status timer's tick, 50 ms after a series of draws.
  void statusTimerTick();

  // The request a draw of the current state would run (forceResize: "resize image").
  pictureRequest makeRequest(bool forceResize = false) const;

  // ---- Pictures ---------------------------------------------------------------------------
  void showImageStatus();
  void fillImage();       // the image in the palette background, at the image size, when shown
  void paintBackground(); // the same, shown or not
  void clearGraph();      // the graph in the palette background
  // Paints the last buffers again with the colouring controls as they stand, through the
  // paint of the current row's family. Raises what the colour settings or the paint raise.
  void repaint();

  // ---- Palette tab (document/palette_tab.cpp) -------------------------------------------------
  // Redraws stripImage from the colouring controls' texts and the applied palette; a text
  // that is no number leaves the strip as it was, silently.
  void paintPaletteStrip();
  // The "color cycles" and "stretch" edits changed: the strip, then under auto redraw the
  // picture.
  void setColorCyclesText(const std::string &text);
  void setStretchText(const std::string &text);
  // The start-position track bar moved (clamped to 0 ... 600): the strip, then under auto
  // redraw or while the animation runs the picture.
  void setStartPosition(int position);
  // The palette editor's apply: the palette becomes the applied one, the strip and (under
  // auto redraw) the picture follow.
  void applyPalette(appliedPalette applied);
  // The picture after a change of colouring alone (the draw command's effect): when the
  // buffers are those a draw of the current state would compute, they are repainted at once,
  // the same pixels without recomputing; otherwise (or when the repaint fails) the draw
  // command runs.
  void showColoringChange();
  // The last buffers are what a draw of the current state would compute.
  bool buffersCurrent() const;
  // A colouring option of the option table now shows `value`: the strip, then the picture
  // repainted (drawn under auto redraw when the buffers are not the current state's).
  void setColoringOption(bool coloringOptions::*option, bool value);
  void setColoringOption(std::string coloringOptions::*option, const std::string &value);

  // ---- Animation (document/animation.cpp) ---------------------------------------------------
  // One tick of the animate timer: the current row's animate action with direction d.
  // Skipped (false) while the draw it started last still runs.
  bool animationTick(std::int8_t direction);
  // The state one tick moves, without drawing (the renderer's frames draw once after k of
  // them). Raises a conversion error, changing nothing, for a theta that is no number.
  void advanceAnimation(std::int8_t direction);
  // The speed button's mouse-down and mouse-up (overButton: released over the button).
  void animateButtonPressed(mouseButton button);
  void animateButtonReleased(mouseButton button, bool overButton);
  // Display > Animate.
  void toggleAnimateMenu();
  // The "A" key of the view modes: the timer on or off, and the next start the other way.
  void toggleAnimationKey();

  // ---- Configuration files ----------------------------------------------------------------
  // File > Load Configuration: reads `path` and applies it in the program's order, then
  // selects and (within the draw limit) draws its equation. A file that cannot be read or
  // used, or is no configuration (a missing or empty file among them), changes nothing but
  // the status ("Unable to read file.") and loadFailureReason; false then. settingsFile:
  // the record also carries the settings keys ("do not rotate simple orbits").
  // maxImageSide > 0 shrinks a larger image to that side (the room beside the panel).
  // select false (the settings file at start-up): the loaded row becomes current without
  // a selection, which the window's first activation makes; a settings file read so needs
  // no section (what it lacks takes its default). read, when given, receives
  // the record, whose window keys the window applies.
  bool loadConfiguration(const std::string &path, bool settingsFile,
                         const std::string &defaultImageFolder, int maxImageSide = 0,
                         bool select = true, configuration *read = nullptr);
  // Applies a record read by readConfigurationFile (the same order as loadConfiguration).
  // Raises, changing nothing, when its palette is refused.
  void applyConfiguration(const configuration &record, bool settingsFile, int maxImageSide = 0,
                          bool select = true);
  // The record File > Save Configuration writes, with the options of the settings keys
  // (the window adds its own: bounds, image folder, tab).
  configuration captureConfiguration(const std::string &defaultImageFolder) const;
  // Writes the configuration to `path` (raises FileError) and says so in the status bar.
  void saveConfiguration(const std::string &path, const std::string &defaultImageFolder);
  // The text saveConfiguration would write into a new ".cfg" file now: what every PNG of
  // the picture carries, so that loading the PNG draws the picture again.
  std::string configurationText(const std::string &defaultImageFolder) const;
  // The text configurationText will give once the draw that ended with `outcome` is
  // finished (its fitted view taken), for a file written while that draw paints.
  std::string configurationTextAfterDraw(const drawOutcome &outcome,
                                         const std::string &defaultImageFolder) const;

  // ---- Plain changes (document/front_door.cpp) -----------------------------------------------
  // Frame edit k (1 ... 9) now shows text; what follows is parameterEdited's or stepEdited's.
  void setParameterText(int k, const std::string &text);
  void setDrawThreads(int threads); // kept within 0 ... maxDrawThreads
  // A plain option of the option table (keyBinding::plainOption) now shows `on`.
  void setOption(bool configuration::*option, bool on);
  void setOption(double configuration::*option, double value);
  // The iteration count a running draw shows.
  void showDrawProgress(std::uint32_t count);
  // The image's size in pixels (the view modes, the renderer's --size, the window's room).
  void setImageSize(int width, int height);
  // The view navigation chose (its size, scale and centre).
  void setView(const imageGeometry &view);
  void setGraphSize(int width, int height);
  void setStripSize(int width, int height);
  // The row current before the first selection (an index that is no row: nothing).
  void setStartingRow(int index);
  void setAnimationDirection(std::int8_t direction); // the sign of every step
  // Row index's stored texts as the user left them (another row than the current one).
  void setRow(int index, const procedureRow &row);
  // Shown in status panel 1 once the next draw has finished.
  void setPendingStatusText(const std::string &text);
  // Status panel 1 says text.
  void showStatus(const std::string &text);
  // The picture as it stands, drawn onto the background at the image's size (set before)
  // with its top-left corner at (left, top).
  void keepPictureAt(int left, int top);
  // The colouring as a whole, the start position kept within its range, without the strip
  // or the picture following (a state being set up or brought back).
  void setColoring(pictureColoring value);
  // Navigation: a gesture that sets the view ends the automatic fit (box and switch).
  void stopAutoResize();
  void stopAutoCenter();
  // The auto switches and their boxes as a remembered view had them, with no knock-on.
  void setAutoFitQuietly(bool resize, bool center);
  // Abandons a running draw silently (closing the window).
  void abandonDraw();
  // The draw about to be finished was stopped by the user (the renderer's interrupt).
  void setUserAborted(bool aborted);
  void setChecksMemory(bool checks);
  // False where nothing is shown (the renderer): no background at the sizes a load passes.
  void setShowsPicture(bool shows);
  void setLoadCancel(const std::atomic<bool> *cancel);

  // ---- Image files --------------------------------------------------------------------------
  // The picture as PNG bytes carrying configurationText.
  std::string pngWithConfiguration(const std::string &defaultImageFolder) const;
  // File > Save Image As: the picture into `path`, PNG with the configuration when the name
  // ends in ".png", otherwise a bitmap; says so in the status bar. Raises FileError.
  void saveImage(const std::string &path, const std::string &defaultImageFolder);

private:
  void storeShownValues();
  // After a change re-checked the draw limit: a change that put auto redraw out of force
  // by going over the limit leaves notDrawnOverLimit in the status.
  void noteOverLimit(bool wasInForce);
  void noteImageSize();
  void adoptPicture(paintedPicture &picture);
  void startDrawing(bool forceResize);
  // A colouring control changed: the strip, and a held-back load's draft in the new colours.
  void showColoringEdit();

  drawHost &host_;
  // The pictureGeneration a held-back load's draft stands in for (-1: none).
  int heldBackDraftGeneration_ = -1;
  // What the running draw computes, and what the buffers hold (see buffersCurrent).
  // The orbit request of a draw; once it has ended, with the geometry it fitted.
  struct drawnState {
    orbitRequest orbit;
    bool valid = false;
  };
  drawnState pendingDraw_, drawnBuffers_;
};

// The animation timer's interval in milliseconds; palette cycling's step follows it.
inline constexpr int animationInterval = 40;
// Status panel 1 after a change that the auto draw limit kept from drawing.
inline constexpr const char *notDrawnOverLimit =
    "Not drawn: over the auto draw limit. Click \"redraw image\" to draw it.";
// Status panel 1 after a load that the auto draw limit kept from drawing: a draft shows it.
inline constexpr const char *draftOverLimit =
    "Draft: F5 or \"redraw image\" draws it exactly (over the auto draw limit).";

// The start-position track bar's position for the figure 0 ... 6 a file holds.
int startPositionFromFigure(double figure);
// The start position readout for a track bar position: 0 ... 6 to one optional decimal.
std::string startPositionCaption(int position);
// The start position as configuration files store it: 0 ... 6 to two optional decimals,
// enough for every position to read back as itself.
std::string startPositionFigure(int position);
// The preview range readout for the range track bar's position.
std::string previewRangeCaption(int position);

} // namespace kaleidra
