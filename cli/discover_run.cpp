// The renderer's attractor search: search, then draw each kept configuration as a fresh
// document draws it, then the contact sheet.
#include "cli/discover_run.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "cli/draw_progress.h"
#include "cli/progress_bar.h"
#include "cli/render_job.h"
#include "cli/render_session.h"
#include "engine/attractor_search.h"
#include "engine/failure.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "files/safe_file.h"
#include "numbers/name_folding.h"

namespace kaleidra::cli {

namespace {

std::string lowered(const std::string &text) {
  std::string s = text;
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "Lorenz two lobe" -> "lorenz-two-lobe", "Hénon" -> "henon": ASCII, for any file system
// and any shell.
std::string slug(const std::string &name) {
  std::string s;
  for (char c : lowered(asciiFolded(name))) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += c;
    else if (!s.empty() && s.back() != '-')
      s += '-';
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s;
}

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

std::string figure(const char *format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// The varying fields with their frame labels: "a = 1.234, b = -0.5".
std::string valuesText(const searchConfiguration &c) {
  const procedureDefinition &row = procedureAt(c.procedureIndex);
  std::string text;
  for (int k = 1; k <= row.fieldCount; ++k) {
    const parameterField &f = row.fields[static_cast<std::size_t>(k - 1)];
    if (!text.empty()) text += ", ";
    text += std::string(f.label) + " " + c.params[static_cast<std::size_t>(k - 1)];
  }
  return text;
}

std::string exponentText(const orbitMeasures &m) {
  return figure("%.3f", m.lyapunov) + (m.perUnitTime ? " per unit time" : " per step");
}

std::string contactSheet(const std::vector<discovery> &found, const std::vector<std::string> &files,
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
      std::to_string(seed) + ", " + std::to_string(found.size()) +
      " pictures. Each PNG carries its configuration: open it in Kaleidra or give it to "
      "kaleidra-render.</p>\n<main>\n";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const discovery &d = found[i];
    html += "<figure>\n<a href=\"" + escaped(files[i]) + "\"><img src=\"" + escaped(files[i]) +
            "\" alt=\"" + escaped(procedureAt(d.configuration.procedureIndex).name) +
            "\"></a>\n<figcaption><b>" + escaped(procedureAt(d.configuration.procedureIndex).name) +
            "</b><br>" + escaped(valuesText(d.configuration)) + "<br>points " +
            escaped(d.configuration.points) + "<br>exponent " + escaped(exponentText(d.measures)) +
            "<br>dimension " + figure("%.2f", d.measures.dimension) + "</figcaption>\n</figure>\n";
  }
  html += "</main>\n</body>\n</html>\n";
  return html;
}

// Draws one found configuration into `path` as a fresh renderer draws its file.
std::string drawDiscovery(const discovery &d, const renderArguments &a, const std::string &path) {
  renderSession session;
  Document &doc = session.document;
  doc.selectEquation(d.configuration.procedureIndex, false);
  for (int k = 1; k <= 9; ++k)
    doc.setParameterText(k, d.configuration.params[static_cast<std::size_t>(k - 1)]);
  doc.setPointsText(d.configuration.points);
  doc.setImageSize(a.width.value_or(320), a.height.value_or(320));
  if (a.noRotate) doc.setDoNotRotate(true);
  doc.setDrawThreads(a.threads);
  imageFileSink file(
      path,
      [&doc](const drawOutcome &outcome) {
        return doc.configurationTextAfterDraw(outcome, std::string());
      },
      drawThreads(a.threads));
  ProgressBar quiet(stderr, false);
  const std::string failure = session.drawPicture(quiet, &file);
  if (!failure.empty()) return failure;
  if (wasInterrupted()) return failureMessage(FailureKind::Abort, true);
  try {
    if (file.started()) {
      file.commit();
    } else {
      doc.fillImage();
      writeImageFile(path, doc.view().mainImage, doc.configurationText(std::string()),
                     &interruptFlag());
    }
  } catch (const std::exception &e) {
    return e.what();
  }
  return {};
}

} // namespace

int runDiscover(const renderArguments &a) {
  searchRequest request;
  request.wanted = static_cast<int>(*a.discover);
  request.threads = a.threads;
  request.seed = a.seed ? *a.seed
                        : static_cast<std::uint64_t>(
                              std::chrono::system_clock::now().time_since_epoch().count()) %
                              1000000000ull;
  if (!a.procedure.empty()) {
    const int row = procedureIndexNamed(a.procedure);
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
    if (!near.loadInput(a.near)) {
      std::fprintf(stderr, "%s\n", unableToReadFile);
      return usageOrInput;
    }
    const documentState &doc = near.document.view();
    request.near = searchConfiguration{doc.currentIndex, doc.parameterTexts, doc.pointsText};
    request.procedures = {doc.currentIndex};
  }
  for (int row : request.procedures)
    if (!procedureAt(row).searched()) {
      std::fprintf(stderr, "kaleidra-render: %s is not searched\n", procedureAt(row).name);
      return usageOrInput;
    }

  listenForInterrupt();
  const bool terminal = !a.quiet && ::isatty(STDERR_FILENO);
  if (!a.quiet) std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(request.seed));
  ProgressBar bar(stderr, terminal);
  bar.begin(static_cast<std::uint64_t>(request.wanted), "searching ");
  std::vector<discovery> found;
  const searchStatistics stats = runSearch(
      request,
      [&](const discovery &d) {
        found.push_back(d);
        bar.update(found.size());
      },
      &interruptFlag());
  bar.end(found.size() == static_cast<std::size_t>(request.wanted));
  if (wasInterrupted()) {
    std::fprintf(stderr, "%s\n", failureMessage(FailureKind::Abort, true).c_str());
    return drawFailed;
  }

  const std::filesystem::path dir = *a.outDir;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  std::vector<std::string> files;
  int failed = 0;
  bar.begin(found.size(), "drawing ");
  for (std::size_t i = 0; i < found.size(); ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%03zu-", i + 1);
    const std::string name =
        number + slug(procedureAt(found[i].configuration.procedureIndex).name) + ".png";
    const std::string failure = drawDiscovery(found[i], a, (dir / name).string());
    if (!failure.empty()) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), failure.c_str());
      ++failed;
    }
    files.push_back(name);
    bar.update(i + 1);
    if (wasInterrupted()) break;
  }
  bar.end(!failed);
  try {
    writeFileSafely((dir / "index.html").string(),
                    contactSheet(found, files, request.seed, a.width.value_or(320)));
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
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
  return failed || wasInterrupted() ? drawFailed : success;
}

} // namespace kaleidra::cli
