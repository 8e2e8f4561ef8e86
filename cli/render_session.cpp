// The renderer's run, through the same document and engine the window uses.
#include "cli/render_session.h"

#include <sys/stat.h>

#include <new>

#include "cli/draw_progress.h"
#include "engine/failure.h"
#include "files/configuration_file.h"
#include "render/draft_picture.h"
#include "render/draw_memory.h"
#include "render/draw_picture.h"

namespace kaleidra::cli {

namespace {

// The equation the program starts with.
constexpr int hopalongRow = 2;

} // namespace

renderSession::renderSession() : document(*this) {
  document.currentIndex = hopalongRow;
  // Each picture's memory is checked against the budget of the run before it is drawn.
  document.checksMemory = false;
  document.loadCancel = &interruptFlag();
}

bool renderSession::loadInput(const std::string &path) {
  // The window reads a missing file as one without keys; the renderer wants a real file.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return document.loadConfiguration(path, isSettingsPath(path), std::string());
}

std::string renderSession::drawPicture(ProgressBar &bar, pictureRowSink *rows, bool draft) {
  if (!rows) try {
      document.fillImage();
    } catch (const std::bad_alloc &) {
      return notEnoughMemoryMessage(document.makeRequest());
    }
  document.drawImage();
  if (!pending_)
    return document.statusMessage.empty() ? failureMessage(FailureKind::Other, true)
                                          : document.statusMessage;
  pictureRequest request = std::move(*pending_);
  pending_.reset();
  request.rowSink = rows;
  bar.begin(progressTotal(request.draw));
  barProgress sink(&bar);
  paintProgress paintSink(bar, request.draw.geometry.imageHeight);
  const drawContext context{&interruptFlag(), &sink, &paintSink};
  pictureResult result = draft ? drawDraftPicture(request, context, rendererDraftLimits()).result
                               : kaleidra::drawPicture(request, context);
  const std::optional<FailureKind> failure = result.failure;
  document.abortRequested = interruptFlag().load();
  document.finishDraw(std::move(result));
  bar.end(!failure);
  return failure ? document.statusMessage : std::string();
}

void renderSession::printInfo(std::FILE *out) const { std::fputs(infoText().c_str(), out); }

std::string renderSession::infoText() const {
  const Document &d = document;
  std::string text;
  auto line = [&](const char *format, auto value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, value);
    text += buf;
  };
  text += "name=" + d.currentName() + "\n";
  line("width=%u\n", static_cast<unsigned>(d.geometry.imageWidth));
  line("height=%u\n", static_cast<unsigned>(d.geometry.imageHeight));
  line("imageScale=%.15g\n", static_cast<double>(d.geometry.imageScale));
  line("xOffset=%.15g\n", static_cast<double>(d.geometry.xOffset));
  line("yOffset=%.15g\n", static_cast<double>(d.geometry.yOffset));
  line("maxValue=%.15g\n", static_cast<double>(d.buffers.maxValue));
  line("hitMax=%u\n", static_cast<unsigned>(d.buffers.hitMax));
  line("median=%u\n", static_cast<unsigned>(d.hits.median));
  line("colorCount=%d\n", static_cast<int>(d.palette->colorCount));
  return text;
}

} // namespace kaleidra::cli
