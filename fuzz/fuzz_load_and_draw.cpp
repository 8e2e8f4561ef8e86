// Load and draw: any configuration the document loads is drawn and painted, with the points
// and the image kept small so that each input stays quick.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "files/configuration_file.h"
#include "fuzz_support.h"
#include "fuzz_support_document.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "render/draw_picture.h"

using namespace kaleidra;

namespace {

// Parameters far beyond a picture's (a degree near 2^31 multiplies billions of times per
// point) are left to the draw's own tests until every loop answers the cancel.
bool moderate(const std::string &text) {
  try {
    return text.empty() || std::fabs(textToNumber(text)) <= 4096;
  } catch (const ConversionError &) {
    return true; // the draw refuses it at once
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = fuzz::scratchFile("in.cfg", fuzz::inputText(data, size));
  fuzz::recordingHost host;
  Document document(host);
  if (!document.loadConfiguration(path, false, std::string(), 96)) return 0;
  pictureRequest request = document.makeRequest(true);
  drawRequest &draw = request.draw;
  if (!std::all_of(draw.params.begin(), draw.params.end(), moderate)) return 0;
  try {
    if (textToInteger(draw.points) > 3000) draw.points = "3000";
  } catch (const ConversionError &) {
  }
  draw.geometry.imageWidth = std::min<std::uint16_t>(draw.geometry.imageWidth, 96);
  draw.geometry.imageHeight = std::min<std::uint16_t>(draw.geometry.imageHeight, 96);
  const std::atomic<bool> cancel{false};
  pictureResult result = drawPicture(request, drawContext{&cancel, nullptr});
  document.finishDraw(std::move(result));
  return 0;
}
