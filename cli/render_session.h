// One run of kaleidra-render: a document in the program's initial state, loading the input
// as File > Load Configuration does, the draw, and the --info report.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "cli/progress_bar.h"
#include "document/document.h"

namespace kaleidra::cli {

// The document's draws run at once on the calling thread, when draw() asks for them.
// How messages name an input: "standard input" for "-".
std::string inputNameOf(const std::string &path);

class renderSession : public drawHost {
public:
  // The state the program starts in, without the window's start-up draw of Hopalong: the
  // default table and palette, Hopalong current, a 400 x 400 image, imageScale, xOffset,
  // yOffset and maxValue 0.
  renderSession();

  Document document;

  // Loads path ("-": standard input) as File > Load Configuration does. False, with
  // nothing changed, for a file that does not exist, cannot be read or is refused; then
  // `problem`, when given, receives the reason ("No such file or directory").
  bool loadInput(const std::string &path, std::string *problem = nullptr);

  // Draws as the redraw button does, always, whatever the number of points. Without a row
  // sink the image is first filled with the background and then painted; with one the
  // painted rows go there and the image is left alone. Returns the failure's status text
  // ("Invalid parameter.", ...), empty on success.
  // draft: a draft picture (drawDraftPicture) in place of the exact one.
  // refineSeconds: density pictures refined that long after the draw.
  std::string drawPicture(ProgressBar &bar, pictureRowSink *rows = nullptr, bool draft = false,
                          double refineSeconds = 0);
  // The exact draws' driver, when set (a found picture's draw that was already made).
  pictureDriver driver;

  // name, width, height, imageScale, xOffset, yOffset, maxValue, hitMax, median and
  // colorCount, one key=value a line; reals as the single value widened, with %.15g.
  void printInfo(std::FILE *out) const;
  // The same lines as a text.
  std::string infoText() const;

  void startDraw(pictureRequest request) override { pending_ = std::move(request); }
  void abortDraw() override {}
  void cancelDraw() override { pending_.reset(); }

private:
  std::optional<pictureRequest> pending_;
};

} // namespace kaleidra::cli
