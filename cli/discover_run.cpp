// The renderer's attractor search: search, then draw each kept configuration as a fresh
// document draws it, then the contact sheet.
#include "cli/discover_run.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "cli/draw_progress.h"
#include "cli/progress_bar.h"
#include "cli/render_job.h"
#include "cli/render_session.h"
#include "engine/attractor_search.h"
#include "engine/failure.h"
#include "engine/picture_judge.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "files/safe_file.h"
#include "numbers/name_folding.h"
#include "palette/shipped_palettes.h"

namespace kaleidra::cli {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// of UTF-8 text can be.
std::string lowered(const std::string &text) {
  std::string s = text;
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "Lorenz two lobe" -> "lorenz-two-lobe", "Hénon" -> "henon": ASCII, for any file system
// and any shell.
std::string slug(const std::string &name) {
  std::string s;
  // Folding to ASCII comes first, so an accented letter survives as its base letter instead of
  // turning into a hyphen. A run of other characters gives a single hyphen, and none at the start,
  // because one is added only after a letter or digit.
  for (char c : lowered(asciiFolded(name))) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += c;
    else if (!s.empty() && s.back() != '-')
      s += '-';
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  // A name without a letter or digit gives an empty slug; the number that runDiscover puts in
  // front still makes a usable name, "001-.png".
  return s;
}

// Makes text fit for HTML content and for attribute values in double quotes; a single quote passes
// unchanged, so attributes must not be delimited by one. The single pass keeps the ampersands it
// writes from being escaped again.
std::string escaped(const std::string &text) {
  std::string s;
  for (char c : text) {
    switch (c) {
    case '<': s += "&lt;"; break;
    case '>': s += "&gt;"; break;
    case '&': s += "&amp;"; break;
    case '"': s += "&quot;"; break;
    default: s += c;
    }
  }
  return s;
}

// `format` must take exactly one double: "%.2f" with 1.256 gives "1.26". A result over 63
// characters is cut off, not overrun.
std::string figure(const char *format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// The varying fields with their frame labels: "a = 1.234, b = -0.5".
std::string valuesText(const searchConfiguration &c) {
  const procedureDefinition &row = procedureAt(c.procedureIndex);
  std::string text;
  // Fields count from 1 and the arrays from 0. Only the first fieldCount parameter texts belong to
  // the procedure, so the rest stay out of the caption. Just a space is added between label and
  // value, so an equals sign has to come from the label.
  for (int k = 1; k <= row.fieldCount; ++k) {
    const parameterField &f = row.fields[static_cast<std::size_t>(k - 1)];
    if (!text.empty()) text += ", ";
    text += std::string(f.label) + " " + c.params[static_cast<std::size_t>(k - 1)];
  }
  return text;
}

// An index outside the shipped palettes means that none was chosen. drawDiscovery makes the same
// test before it applies a palette, so the two must change together or the caption will no longer
// match the picture.
std::string paletteName(const searchConfiguration &c) {
  const auto palettes = shippedPalettes();
  if (c.palette < 0 || static_cast<std::size_t>(c.palette) >= palettes.size()) return "default";
  return std::string(palettes[static_cast<std::size_t>(c.palette)].name) + ", color cycles " +
         c.colorCycles + ", start position " + std::to_string(c.startPosition);
}

// The number means little without its unit, which differs between procedures, so perUnitTime picks
// the wording: "0.906 per unit time" or "0.906 per step".
std::string exponentText(const orbitMeasures &m) {
  return figure("%.3f", m.lyapunov) + (m.perUnitTime ? " per unit time" : " per step");
}

// A picture written, with the file it went into.
struct drawnDiscovery {
  // Points into the vector of found configurations in runDiscover, which must not grow or go away
  // while this is in use.
  const discovery *found;
  std::string file;
};

// Builds the whole page as one string. Pictures are linked by bare file name, so the page works
// wherever the folder is moved as a whole. `foundCount` shows only when some pictures are absent:
// 7 written out of 9 reads "7 pictures of 9 found".
std::string contactSheet(const std::vector<drawnDiscovery> &pictures, std::size_t foundCount,
                         std::uint64_t seed, int side) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Kaleidra: discovered attractors</title>\n<style>\n"
      "body { background: #111; color: #ddd; font: 13px sans-serif; }\n"
      "main { display: flex; flex-wrap: wrap; gap: 12px; }\n"
      "figure { margin: 0; width: " +
      std::to_string(side) +
      "px; }\n"
      "img { display: block; width: 100%; }\n"
      "figcaption { padding: 4px 0; line-height: 1.35; }\n"
      "</style>\n</head>\n<body>\n<h1>Discovered attractors</h1>\n<p>Seed " +
      std::to_string(seed) + ", " + std::to_string(pictures.size()) + " pictures" +
      (pictures.size() < foundCount ? " of " + std::to_string(foundCount) + " found" : "") +
      ". Each PNG carries its configuration: open it in Kaleidra or give it to "
      "kaleidra-render.</p>\n<main>\n";
  for (const drawnDiscovery &picture : pictures) {
    const discovery &d = *picture.found;
    const std::string &file = picture.file;
    // Every text goes through escaped(), parameter texts included, since they are kept as text and
    // not as numbers. The dimension needs no escaping, being formatted from a double.
    html += "<figure>\n<a href=\"" + escaped(file) + "\"><img src=\"" + escaped(file) +
            "\" alt=\"" + escaped(procedureAt(d.configuration.procedureIndex).name) +
            "\"></a>\n<figcaption><b>" + escaped(procedureAt(d.configuration.procedureIndex).name) +
            "</b><br>" + escaped(valuesText(d.configuration)) + "<br>points " +
            escaped(d.configuration.points) + "<br>exponent " + escaped(exponentText(d.measures)) +
            "<br>dimension " + figure("%.2f", d.measures.dimension) + "<br>palette " +
            escaped(paletteName(d.configuration)) + "</figcaption>\n</figure>\n";
  }
  html += "</main>\n</body>\n</html>\n";
  return html;
}

// Draws one found configuration into `path` as a fresh renderer draws its file.
std::string drawDiscovery(const discovery &d, const renderArguments &a, const std::string &path) {
  // A new session for each picture, so no setting of the one before carries over.
  renderSession session;
  Document &doc = session.document;
  doc.selectEquation(d.configuration.procedureIndex, false);
  // All nine texts are set, also those beyond the procedure's own fields, so the document holds
  // the complete found configuration.
  for (int k = 1; k <= 9; ++k)
    doc.setParameterText(k, d.configuration.params[static_cast<std::size_t>(k - 1)]);
  doc.setPointsText(d.configuration.points);
  const auto palettes = shippedPalettes();
  // Color cycles and start position belong to the palette: without a valid index all three stay as
  // the new document has them.
  if (d.configuration.palette >= 0 &&
      static_cast<std::size_t>(d.configuration.palette) < palettes.size()) {
    doc.applyPalette(
        applyPaletteText(palettes[static_cast<std::size_t>(d.configuration.palette)].text));
    doc.setColorCyclesText(d.configuration.colorCycles);
    doc.setStartPosition(d.configuration.startPosition);
  }
  // The same fallback of 320 as in runDiscover, so the picture has the size it was searched at;
  // change both together.
  doc.setImageSize(a.width.value_or(320), a.height.value_or(320));
  if (d.configuration.zoom) {
    // At the view it was found and judged at, as adopting it in the window draws it.
    const imageGeometry &now = doc.view().geometry;
    bool autoFit = true;
    doc.setView(discoveryGeometry(d.configuration, now.imageWidth, now.imageHeight, autoFit));
    // Fitting goes off so that the view just set is the one drawn.
    doc.setAutoFitQuietly(false, false);
  }
  if (a.noRotate) doc.setDoNotRotate(true);
  doc.setDrawThreads(a.threads);
  // The search drew it exactly to judge it: the same orbit request gives the same buffers,
  // so they are painted rather than drawn again.
  if (const std::shared_ptr<const exactDrawing> drawn = d.exactDraw)
    session.driver = [drawn](const drawRequest &r, drawOutcome &outcome, const drawContext &c) {
      // The lambda holds its own shared_ptr, so the buffers live as long as the driver does and
      // the raw pointer passed here stays valid.
      driveOrReuse(drawn.get(), r, outcome, c);
    };
  // The sink's callback refers to the session's document, so the sink is declared after the
  // session and destroyed before it. The configuration text is asked for only once there is an
  // outcome to take it from.
  imageFileSink file(
      path,
      [&doc](const drawOutcome &outcome) {
        return doc.configurationTextAfterDraw(outcome, std::string());
      },
      drawThreads(a.threads));
  // A bar that is told it has no terminal, so one picture's progress does not disturb the "drawing
  // " bar of runDiscover.
  ProgressBar quiet(stderr, false);
  const std::string failure = session.drawPicture(quiet, &file);
  if (!failure.empty()) return failure;
  // Looked at before the commit, so an interrupted picture is not put in place as a finished one.
  if (wasInterrupted()) return failureMessage(FailureKind::Abort, true);
  // A sink that was never started has received no picture from the draw; the background is then
  // written in its place.
  try {
    if (file.started())
      file.commit();
    else
      writeBackground(file, doc);
  } catch (const AbortSignal &) {
    return failureMessage(FailureKind::Abort, true);
  } catch (const std::exception &e) {
    return e.what();
  }
  return {};
}

} // namespace

// The smallest side a found picture is judged and drawn at: below it a picture has no
// shape to judge (a height of 1 is a line of pixels).
constexpr int leastSide = 16;

// Why the folder cannot take the pictures ("" when it can): made if need be, then a file
// made and removed in it, before the search spends its time.
std::string folderProblem(const std::filesystem::path &dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return error.message();
  if (!std::filesystem::is_directory(dir, error)) return "not a folder";
  const std::string probe = (dir / ".kaleidra-discover-probe").string();
  // O_EXCL ensures that the file removed below is one made here. A probe already present, perhaps
  // from another run in the same folder, is no failure and is left alone.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EEXIST) return std::strerror(errno);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  return {};
}

// `discover` and `outDir` must be set, as both are dereferenced unchecked. Everything that can be
// refused is checked before the search, which takes the time; then come the drawing, the contact
// sheet and the exit status.
int runDiscover(const renderArguments &a) {
  searchRequest request;
  request.wanted = static_cast<int>(*a.discover);
  request.threads = a.threads;
  request.pictureWidth = a.width.value_or(320);
  request.pictureHeight = a.height.value_or(320);
  request.paletteCount = static_cast<int>(shippedPalettes().size());
  // Without --seed the clock supplies one, reduced to at most nine digits so that it is easy to
  // type again. It is printed below and written into the contact sheet.
  request.seed = a.seed ? *a.seed
                        : static_cast<std::uint64_t>(
                              std::chrono::system_clock::now().time_since_epoch().count()) %
                              1000000000ull;
  if (request.pictureWidth < leastSide || request.pictureHeight < leastSide) {
    std::fprintf(stderr, "kaleidra-render: --discover draws pictures of at least %d x %d pixels\n",
                 leastSide, leastSide);
    return usageOrInput;
  }
  if (!a.procedure.empty()) {
    const int row = procedureIndexNamed(a.procedure);
    // Rows count from 1, so 0 means no such name. A known procedure that is not searched passes
    // here and is refused by the loop further down.
    if (!row) {
      std::string names;
      for (int r = 1; r <= procedureCount; ++r)
        if (procedureAt(r).searched())
          names += std::string(names.empty() ? "" : ", ") + procedureAt(r).name;
      std::fprintf(stderr, "kaleidra-render: there is no procedure '%s'; Discover searches %s\n",
                   a.procedure.c_str(), names.c_str());
      return usageOrInput;
    }
    request.procedures = {row};
  }
  if (!a.near.empty()) {
    renderSession near;
    std::string problem;
    if (!near.loadInput(a.near, &problem)) {
      if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", a.near.c_str(), problem.c_str());
      std::fprintf(stderr, "%s\n", unableToReadFile);
      return usageOrInput;
    }
    const documentState &doc = near.document.view();
    request.near = searchConfiguration{doc.currentIndex, doc.parameterTexts, doc.pointsText};
    // The file's procedure replaces one given by --procedure, since its parameter values only make
    // sense there.
    request.procedures = {doc.currentIndex};
    // The fields the search leaves as they are must draw: a file that cannot be drawn says
    // why at once, as drawing it would, instead of after a search that keeps nothing.
    if (procedureAt(doc.currentIndex).searched())
      if (const std::optional<FailureKind> failure =
              drawFailure(*request.near, "1", leastSide, leastSide)) {
        std::fprintf(stderr, "%s: its values do not draw\n%s\n", a.near.c_str(),
                     failureMessage(*failure, false).c_str());
        return drawFailed;
      }
  }
  for (int row : request.procedures)
    if (!procedureAt(row).searched()) {
      std::fprintf(stderr, "kaleidra-render: %s is not searched\n", procedureAt(row).name);
      return usageOrInput;
    }
  const std::filesystem::path dir = *a.outDir;
  // The last check, because it may create the folder: a refused input above leaves none behind.
  if (const std::string problem = folderProblem(dir); !problem.empty()) {
    std::fprintf(stderr, "kaleidra-render: %s: %s\n", dir.string().c_str(), problem.c_str());
    return usageOrInput;
  }

  listenForInterrupt();
  const bool terminal = !a.quiet && ::isatty(STDERR_FILENO);
  if (!a.quiet) std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(request.seed));
  ProgressBar bar(stderr, terminal);
  // The total is the pool, not the number wanted: the callback counts kept candidates, and with a
  // factor of 3 a request for 10 would run to 30.
  bar.begin(static_cast<std::uint64_t>(request.wanted * request.poolFactor), "searching ");
  searchStatistics stats;
  std::vector<discovery> found =
      discoverBatch(request, stats, &interruptFlag(),
                    [&](int kept, int) { bar.update(static_cast<std::uint64_t>(kept)); });
  bar.end(found.size() == static_cast<std::size_t>(request.wanted));
  // An interrupt during the search ends the run without any picture or contact sheet; one during
  // the drawing still gets a sheet.
  if (wasInterrupted()) {
    std::fprintf(stderr, "%s\n", failureMessage(FailureKind::Abort, true).c_str());
    return drawFailed;
  }

  std::vector<drawnDiscovery> drawn;
  int failed = 0;
  bar.begin(found.size(), "drawing ");
  for (std::size_t i = 0; i < found.size() && !wasInterrupted(); ++i) {
    char number[32];
    // The number is the place in `found`, at least three digits wide: 7 gives "007-". It keeps
    // pictures of the same procedure apart, and a failed picture leaves a gap.
    std::snprintf(number, sizeof number, "%03zu-", i + 1);
    const std::string name =
        number + slug(procedureAt(found[i].configuration.procedureIndex).name) + ".png";
    const std::string failure = drawDiscovery(found[i], a, (dir / name).string());
    found[i].exactDraw.reset(); // written: its buffers are not needed again
    if (failure.empty()) {
      drawn.push_back({&found[i], name});
    } else if (!wasInterrupted()) {
      // A failed picture does not stop the others. An interrupted one is not counted as failed, as
      // the abort is reported once after the sheet.
      std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.c_str());
      ++failed;
    }
    bar.update(i + 1);
  }
  bar.end(!failed && !wasInterrupted());
  // The contact sheet shows the pictures that were written, also after a signal.
  try {
    writeFileSafely((dir / "index.html").string(),
                    contactSheet(drawn, found.size(), request.seed, request.pictureWidth));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return drawFailed;
  }
  if (wasInterrupted()) {
    std::fprintf(stderr, "%s\n", failureMessage(FailureKind::Abort, true).c_str());
    return drawFailed;
  }
  if (found.size() < static_cast<std::size_t>(request.wanted)) {
    std::fprintf(stderr, "Found %zu of %d after %llu candidates.\n", found.size(), request.wanted,
                 static_cast<unsigned long long>(stats.judged));
    return drawFailed;
  }
  if (!a.quiet)
    std::fprintf(stderr, "%zu pictures from %llu candidates in %s\n", found.size(),
                 static_cast<unsigned long long>(stats.judged), dir.string().c_str());
  // Here all the wanted configurations were found, but a single picture that could not be written
  // still makes the run fail.
  return failed ? drawFailed : success;
}

} // namespace kaleidra::cli
