// Batches and frames: the jobs are listed first, drawn side by side into their own
// results, and reported in the order of the list, so a run on one core and a run on many
// write the same files and print the same lines.
#include "cli/picture_runs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "cli/draw_progress.h"
#include "cli/frame_pattern.h"
#include "cli/render_job.h"
#include "cli/render_session.h"
#include "cli/side_by_side.h"
#include "cli/video.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "files/safe_file.h"
#include "render/draw_memory.h"

namespace fs = std::filesystem;

namespace kaleidra::cli {

namespace {

pictureOptions optionsOf(const renderArguments &a) {
  return {a.width, a.height, a.noRotate, a.info, a.threads, a.format, a.draft, a.refineSeconds};
}

struct labelledJob {
  std::string label; // how reports name the job: the input, or "frame K"
  pictureJob job;
};

// Draws the jobs -j at a time with one bar counting finished pictures, then reports each
// failure as "LABEL: message" and each --info block after a "LABEL" line, in list order.
bool runJobs(const std::vector<labelledJob> &jobs, const renderArguments &a) {
  pictureOptions options = optionsOf(a);
  memoryBudget budget(availableMemory());
  std::vector<pictureOutcome> outcomes(jobs.size(), {drawFailed, "Aborted.", {}});
  ProgressBar bar(stderr, !a.quiet && ::isatty(STDERR_FILENO));
  std::mutex barMutex;
  std::size_t done = 0;
  bar.begin(jobs.size());
  listenForInterrupt();
  const int sideBySide = a.jobs ? *a.jobs : defaultJobs();
  // Pictures drawn side by side share the cores rather than each taking all of them.
  if (options.threads == 0 && sideBySide > 1)
    options.threads = std::max(1, defaultJobs() / sideBySide);
  runSideBySide(jobs.size(), sideBySide, [&](std::size_t i) {
    ProgressBar silent(stderr, false);
    outcomes[i] = runPictureJob(jobs[i].job, options, silent, budget);
    std::lock_guard lock(barMutex);
    bar.update(++done);
  });
  bool allDrawn = true;
  for (const pictureOutcome &o : outcomes) allDrawn = allDrawn && o.exitCode == success;
  bar.end(allDrawn);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const pictureOutcome &o = outcomes[i];
    if (o.exitCode != success) {
      if (!o.reason.empty()) std::fprintf(stderr, "kaleidra-render: %s\n", o.reason.c_str());
      std::fprintf(stderr, "%s: %s\n", jobs[i].label.c_str(), o.message.c_str());
    } else if (a.info)
      std::printf("%s\n%s", jobs[i].label.c_str(), o.info.c_str());
  }
  // The pictures' own lines say which were stopped; the run as a whole ends on the abort.
  if (wasInterrupted()) std::fprintf(stderr, "Aborted.\n");
  return allDrawn;
}

// A folder of our own for frames that are not kept, removed however the run ends.
struct scratchFolder {
  std::string path;
  explicit scratchFolder(bool wanted) {
    if (!wanted) return;
    std::string pattern = (fs::temp_directory_path() / "kaleidra-frames-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
    // A second signal, which ends the run at once, removes it too.
    setPendingTemporaryFolder(path);
  }
  ~scratchFolder() {
    setPendingTemporaryFolder(std::string());
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  scratchFolder(const scratchFolder &) = delete;
  scratchFolder &operator=(const scratchFolder &) = delete;
};

} // namespace

int runBatch(const renderArguments &a) {
  std::vector<labelledJob> jobs;
  std::map<std::string, std::string> inputOfOutput;
  for (std::size_t i = 0; i < a.inputs.size(); ++i) {
    if (a.shardCount &&
        static_cast<int>(i % static_cast<std::size_t>(*a.shardCount)) != *a.shardIndex - 1)
      continue;
    const std::string &input = a.inputs[i];
    const std::string output = (fs::path(*a.outDir) / fs::path(input).stem()).string() + ".png";
    auto [at, added] = inputOfOutput.emplace(output, input);
    if (!added) {
      std::fprintf(stderr, "kaleidra-render: %s and %s would both write %s\n%s", at->second.c_str(),
                   input.c_str(), output.c_str(), tryHelpText);
      return usageOrInput;
    }
    jobs.push_back({input, {input, output, 0}});
  }
  std::error_code error;
  fs::create_directories(*a.outDir, error);
  if (error) {
    std::fprintf(stderr, "Cannot create the folder \"%s\": %s\n", a.outDir->c_str(),
                 error.message().c_str());
    return drawFailed;
  }
  return runJobs(jobs, a) ? success : drawFailed;
}

int runFrames(const renderArguments &a) {
  // Standard input may be waited for here: an interrupt then ends the run as an abort.
  listenForInterrupt();
  // An unreadable input is reported once, not once a frame.
  {
    renderSession probe;
    std::string problem;
    if (!probe.loadInput(a.input, &problem)) {
      if (wasInterrupted()) {
        std::fprintf(stderr, "%s\n", failureMessage(FailureKind::Abort, true).c_str());
        return drawFailed;
      }
      // A file that was read but did not fit in memory is no bad input.
      if (probe.document.view().statusMessage == notEnoughMemoryToLoad) {
        std::fprintf(stderr, "%s\n", notEnoughMemoryToLoad);
        return drawFailed;
      }
      std::fprintf(stderr, "kaleidra-render: %s: %s\n%s\n", inputNameOf(a.input).c_str(),
                   problem.c_str(), unableToReadFile);
      return usageOrInput;
    }
  }
  std::optional<std::string> ffmpeg;
  scratchFolder scratch(!a.video.empty());
  std::optional<SafeFileWriter> videoFile;
  if (!a.video.empty()) {
    ffmpeg = findOnPath("ffmpeg");
    if (!ffmpeg) {
      std::fprintf(stderr, "--video needs ffmpeg, which is not installed (not found on PATH; "
                           "the Debian package is \"ffmpeg\").\n");
      return drawFailed;
    }
    if (scratch.path.empty()) {
      std::fprintf(stderr, "Cannot create a temporary folder for the frames.\n");
      return drawFailed;
    }
    // A destination that cannot be written is refused before any frame is drawn.
    try {
      videoFile.emplace(a.video);
    } catch (const std::exception &e) {
      std::fprintf(stderr, "%s\n", e.what());
      return drawFailed;
    }
  }
  const std::optional<framePattern> pattern =
      a.output.empty() ? std::nullopt : parseFramePattern(a.output);
  // The frames ffmpeg reads: links to the kept frames, or the frames themselves.
  // Frames that are not kept are bitmaps, the quickest to write, unless --format says.
  const bool png = pattern ? outputFormat(framePath(*pattern, 0), a.format) == imageFormat::png
                           : a.format == imageFormat::png;
  const std::string extension = png ? ".png" : ".bmp";
  // TMPDIR may hold a '%', which the pattern must not read as a conversion.
  const std::string scratchPattern =
      escapeForFramePattern(scratch.path) + "/frame-%012d" + extension;
  const framePattern scratchNames = *parseFramePattern("/frame-%012d" + extension);

  std::vector<labelledJob> jobs;
  for (std::uint64_t k = a.from; k < a.from + *a.frames; ++k) {
    const std::string scratchPath = scratch.path + framePath(scratchNames, k);
    const std::string output = pattern ? framePath(*pattern, k) : scratchPath;
    jobs.push_back({"frame " + std::to_string(k), {a.input, output, k}});
  }
  if (!runJobs(jobs, a)) return drawFailed;
  if (!ffmpeg) return success;
  if (pattern) {
    for (std::uint64_t k = a.from; k < a.from + *a.frames; ++k) {
      std::error_code error;
      fs::create_symlink(fs::absolute(framePath(*pattern, k)),
                         scratch.path + framePath(scratchNames, k), error);
      if (error) {
        std::fprintf(stderr, "Cannot link the frames for ffmpeg: %s\n", error.message().c_str());
        return drawFailed;
      }
    }
  }
  const std::string failure = encodeVideo(*ffmpeg, scratchPattern, a.from, a.video, *videoFile);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return drawFailed;
  }
  return success;
}

} // namespace kaleidra::cli
