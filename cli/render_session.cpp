// The renderer's run, through the same document and engine the window uses.
#include "cli/render_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "cli/draw_progress.h"
#include "cli/standard_input.h"
#include "engine/failure.h"
#include "files/configuration_file.h"
#include "files/png_configuration.h"
#include "render/draft_picture.h"
#include "render/draw_memory.h"
#include "render/draw_picture.h"

namespace kaleidra::cli {

// Loads one input into a document and draws it without a window. The document is built on this
// session, and drawPicture relies on document.drawImage() leaving a request in pending_, which it
// takes out, runs and hands back through finishDraw. Call loadInput first and infoText last, since
// infoText reads the figures that the draw left in the document.
renderSession::renderSession() : document(*this) {
  document.setStartingRow(procedureIndexOf(startProcedureItem));
  // Each picture's memory is checked against the budget of the run before it is drawn.
  document.setChecksMemory(false);
  // Sessions share this one flag, so a single signal reaches the loads of pictures drawn side by
  // side.
  document.setLoadCancel(&interruptFlag());
  // Nothing is shown: the picture goes into its file row by row.
  document.setShowsPicture(false);
  document.fillImage();
}

std::string inputNameOf(const std::string &path) { return path == "-" ? "standard input" : path; }

bool renderSession::loadInput(const std::string &path, std::string *problem) {
  std::string why;
  const bool loaded = [&] {
    const std::string file = path == "-" ? standardInputCopy(why) : path;
    // An empty path fails here with `why` still empty, so a caller can get false without a reason.
    if (file.empty()) return false;
    // The window reads a missing file as one without keys; the renderer wants a real file.
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
      why = std::strerror(errno);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      // stat follows links, so a link to a regular file passes, while a pipe or device gets the
      // fixed text.
      why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
      return false;
    }
    if (::access(file.c_str(), R_OK) != 0) {
      why = std::strerror(errno);
      return false;
    }
    // Tests `path`, not `file`, so the copy of standard input is not taken for settings whatever
    // its name.
    if (document.loadConfiguration(file, path != "-" && isSettingsPath(path), std::string()))
      return true;
    why = document.view().loadFailureReason;
    if (why.empty()) why = "not a configuration Kaleidra can load";
    return false;
  }();
  if (!loaded && problem) *problem = why;
  return loaded;
}

std::string renderSession::drawPicture(ProgressBar &bar, pictureRowSink *rows, bool draft,
                                       double refineSeconds) {
  if (!rows) try {
      document.paintBackground();
    } catch (const std::bad_alloc &) {
      return notEnoughMemoryMessage(document.makeRequest());
    }
  document.drawImage();
  // Without a request there is nothing to run. The general text stands in for a missing status
  // message because an empty return means success.
  if (!pending_)
    return document.view().statusMessage.empty() ? failureMessage(FailureKind::Other, true)
                                                 : document.view().statusMessage;
  // A moved-from optional still holds a value; without the reset the next call could take this
  // spent request for a new one.
  pictureRequest request = std::move(*pending_);
  pending_.reset();
  request.rowSink = rows;
  request.refineSeconds = refineSeconds;
  bar.begin(progressTotal(request.draw));
  barProgress sink(&bar);
  paintProgress paintSink(bar, request.draw.geometry.imageHeight);
  const drawContext context{&interruptFlag(), &sink, &paintSink};
  // A draft takes precedence over `driver`. The kaleidra:: is needed because the plain name would
  // find this member function.
  pictureResult result = draft    ? drawDraftPicture(request, context, rendererDraftLimits()).result
                         : driver ? drawPictureWith(request, context, driver)
                                  : kaleidra::drawPicture(request, context);
  // Taken before `result` is moved into finishDraw, as both are still needed for the return value.
  const std::optional<FailureKind> failure = result.failure;
  std::string detail = failureDetail(result);
  if (!detail.empty()) detail += '\n';
  document.setUserAborted(interruptFlag().load());
  document.finishDraw(std::move(result));
  bar.end(!failure);
  return failure ? detail + document.view().statusMessage : std::string();
}

void renderSession::printInfo(std::FILE *out) const { std::fputs(infoText().c_str(), out); }

std::string renderSession::infoText() const {
  const Document &d = document;
  std::string text;
  // The value goes through varargs, so each cast below has to match its conversion. A line is cut
  // at 511 characters, which the name avoids by being appended directly.
  auto line = [&](const char *format, auto value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, value);
    text += buf;
  };
  text += "name=" + d.currentName() + "\n";
  line("width=%u\n", static_cast<unsigned>(d.view().geometry.imageWidth));
  line("height=%u\n", static_cast<unsigned>(d.view().geometry.imageHeight));
  line("imageScale=%.15g\n", static_cast<double>(d.view().geometry.imageScale));
  line("xOffset=%.15g\n", static_cast<double>(d.view().geometry.xOffset));
  line("yOffset=%.15g\n", static_cast<double>(d.view().geometry.yOffset));
  line("maxValue=%.15g\n", static_cast<double>(d.view().buffers.maxValue));
  line("hitMax=%u\n", static_cast<unsigned>(d.view().buffers.hitMax));
  line("median=%u\n", static_cast<unsigned>(d.view().hits.median));
  line("colorCount=%d\n", static_cast<int>(d.view().coloring.palette->colorCount));
  return text;
}

} // namespace kaleidra::cli
