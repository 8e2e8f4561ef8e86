// The renderer's parameter map: load, name the two coefficients, map with a bar over the
// passes, paint and write.
#include "cli/parameter_map_run.h"

#include <cstdio>
#include <unistd.h>

#include "cli/draw_progress.h"
#include "cli/progress_bar.h"
#include "cli/render_job.h"
#include "cli/render_session.h"
#include "engine/failure.h"
#include "engine/parameter_map.h"
#include "files/configuration_file.h"
#include "render/parameter_map_picture.h"

namespace kaleidra::cli {

// Copies the loaded configuration's row, parameter texts and points into a request, maps it, then
// paints and writes the result. The checks of the input, the row and the names come first and
// return usageOrInput; once the map starts, an incomplete map or a failed write returns
// drawFailed. The session only loads: its drawPicture is not called.
int runParameterMap(const renderArguments &a) {
  renderSession session;
  std::string problem;
  if (!session.loadInput(a.input, &problem)) {
    if (!problem.empty())
      std::fprintf(stderr, "kaleidra-render: %s: %s\n", inputNameOf(a.input).c_str(),
                   problem.c_str());
    std::fprintf(stderr, "%s\n", unableToReadFile);
    return usageOrInput;
  }
  const documentState &doc = session.document.view();
  const procedureDefinition &row = procedureAt(doc.currentIndex);
  if (mappableFields(row).size() < 2) {
    std::fprintf(stderr, "kaleidra-render: %s cannot be mapped\n", row.name);
    return usageOrInput;
  }
  parameterMapRequest request;
  request.procedureIndex = doc.currentIndex;
  request.params = doc.parameterTexts;
  request.points = doc.pointsText;
  // "a,b" splits into "a" and "b". Without a comma find gives npos and npos + 1 wraps to 0, so
  // both names are the whole text, and one of the two tests below refuses it.
  const std::size_t comma = a.mapFields.find(',');
  const std::string nameA = a.mapFields.substr(0, comma), nameB = a.mapFields.substr(comma + 1);
  request.fieldA = mapFieldNamed(row, nameA);
  request.fieldB = mapFieldNamed(row, nameB);
  // This has to come before the comparison below, where two names that were not found would count
  // as equal.
  for (const auto &[field, name] : {std::pair{request.fieldA, nameA}, {request.fieldB, nameB}})
    if (!field) {
      std::fprintf(stderr, "kaleidra-render: %s has no coefficient '%s' to map\n", row.name,
                   name.c_str());
      return usageOrInput;
    }
  if (request.fieldA == request.fieldB) {
    std::fprintf(stderr, "kaleidra-render: the map needs two different coefficients\n");
    return usageOrInput;
  }
  const std::array<double, 4> &range = *a.mapRange;
  request.lowA = range[0];
  request.highA = range[1];
  request.lowB = range[2];
  request.highB = range[3];
  request.width = a.width.value_or(256);
  // A width of 400 alone gives 400 x 400; neither gives 256 x 256.
  request.height = a.height.value_or(request.width);
  request.threads = a.threads;

  listenForInterrupt();
  ProgressBar bar(stderr, !a.quiet && ::isatty(STDERR_FILENO));
  bar.begin(5, "mapping ");
  const parameterMap map =
      computeParameterMap(request, &interruptFlag(), [&](const parameterMap &m) {
        bar.update(static_cast<std::uint64_t>(m.passesDone));
      });
  bar.end(map.complete());
  if (!map.complete()) {
    std::fprintf(stderr, "%s\n", failureMessage(FailureKind::Abort, true).c_str());
    return drawFailed;
  }
  try {
    // The painting is inside the try as well, so running out of memory there is reported like a
    // failed write.
    writeImageFile(a.output, outputFormat(a.output, a.format), paintParameterMap(map), {},
                   &interruptFlag());
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return drawFailed;
  }
  return success;
}

} // namespace kaleidra::cli
