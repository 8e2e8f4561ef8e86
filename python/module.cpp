// The extension module kaleidra._kaleidra: configurations, draws into numpy arrays, hit
// counts and their colouring. Draws release the GIL and stop at Ctrl+C.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/procedure_registry.h"
#include "palette/palette_model.h"
#include "python/session.h"

namespace py = pybind11;
using namespace kaleidra;
using namespace kaleidra::python;

namespace {

// Binds the core's sessions to Python as Configuration and PosterFile objects plus a few module
// functions. A drawing or shading call turns its Python arguments into plain C++ values while it
// holds the GIL, works with the GIL released, and takes it back to build the numpy result. Draws
// go through interruptibly(), so Ctrl+C can stop them; shading, the census and poster writes just
// release the GIL. Pictures are drawn from a clone made by prepared(), hit counts from the
// configuration's own session. The exception classes held here are filled in by the module's
// initialisation, before the translator that raises them is registered.
py::object errorClass, readErrorClass, drawErrorClass;

// Runs work(cancel) on a thread of its own while the caller waits without the GIL, looking
// at Python's signals every tenth of a second: Ctrl+C sets the cancel flag, the draw stops
// at its next progress check, and the KeyboardInterrupt is raised once it has unwound.
template <class Work>
auto interruptibly(Work work) -> decltype(work(std::declval<std::atomic<bool> &>())) {
  using Result = decltype(work(std::declval<std::atomic<bool> &>()));
  // These locals are shared with the runner by reference, so the function must not leave before
  // the join below.
  std::atomic<bool> cancel{false};
  // Optional because the result is made on the runner thread, and so that Result needs no default
  // constructor. It stays empty when work throws.
  std::optional<Result> result;
  std::exception_ptr failure;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  // The Python exception taken from the signal check, kept as raw references until the GIL is held
  // for good again. A non-null type also records that cancelling has already been asked for.
  PyObject *type = nullptr, *value = nullptr, *trace = nullptr;
  {
    // Other Python threads can run during the draw. The scope ends after the join, so everything
    // below it runs with the GIL held again.
    py::gil_scoped_release release;
    std::thread runner([&] {
      try {
        result.emplace(work(cancel));
      } catch (...) {
        // An exception that left the thread's function would end the process, so it is carried
        // over and rethrown on the calling thread.
        failure = std::current_exception();
      }
      // done is set under the mutex the waiter holds while testing it, so the notification cannot
      // fall between its test and its sleep. result and failure are written before this, and the
      // join makes them visible to the caller.
      std::lock_guard<std::mutex> lock(m);
      done = true;
      cv.notify_all();
    });
    for (;;) {
      std::unique_lock<std::mutex> lock(m);
      // The wait ends at once when the runner finishes, and otherwise after 100 ms to look at the
      // signals. The predicate makes a spurious wake-up harmless.
      if (cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) break;
      // Dropped before the GIL is asked for: waiting for the GIL or running a Python signal
      // handler may take long, and the runner needs this mutex to report that it is done.
      lock.unlock();
      // Once cancelled, just wait for the runner to unwind. Checking again could fetch a second
      // exception over the first and lose its references.
      if (type) continue;
      py::gil_scoped_acquire acquire;
      if (PyErr_CheckSignals() != 0) {
        // Fetching clears the interpreter's error indicator, so no exception is pending while the
        // GIL is given up again. It is whatever the signal handler raised, which for the default
        // Ctrl+C handler is KeyboardInterrupt.
        PyErr_Fetch(&type, &value, &trace);
        cancel.store(true);
      }
    }
    runner.join();
  }
  // The interrupt is looked at first: it wins over the abort the cancelled work throws, and over a
  // result that was finished just before the flag was seen.
  if (type) {
    // Hands the three references back to the interpreter; error_already_set then picks up that
    // pending error and carries it through C++ to Python.
    PyErr_Restore(type, value, trace);
    throw py::error_already_set();
  }
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

// The result of work that returns nothing: interruptibly() keeps results in a std::optional, which
// cannot hold void.
struct empty {};

// Sets the Python error for a session's failure by its kind. Only read and draw failures become
// subclasses of kaleidra.Error; aborts, bad values and file errors use Python's built-in classes,
// so a handler for kaleidra.Error does not catch them.
void translate(const sessionError &e) {
  switch (e.which) {
  case sessionError::kind::read: PyErr_SetString(readErrorClass.ptr(), e.what()); return;
  case sessionError::kind::draw: PyErr_SetString(drawErrorClass.ptr(), e.what()); return;
  case sessionError::kind::abort: PyErr_SetString(PyExc_KeyboardInterrupt, e.what()); return;
  case sessionError::kind::value: PyErr_SetString(PyExc_ValueError, e.what()); return;
  case sessionError::kind::file: PyErr_SetString(PyExc_OSError, e.what()); return;
  }
}

// A configuration as Python sees it.
struct Configuration {
  // Sole owner of the session, which makes a Configuration movable but not copyable. Copies for
  // Python are made by clone().
  std::unique_ptr<session> held = std::make_unique<session>();
  // Const applies to the pointer and not to the session behind it: a function taking a const
  // Configuration can still change the session through s(). Where the configuration must stay as
  // it is, work on a clone, as prepared() does.
  session &s() const { return *held; }
};

// Reads a size argument: one int n gives n x n, a pair gives width and height. None gives {0, 0},
// which a real size can never be because of the range check, so callers test for a width of 0 to
// see that no size was given.
std::pair<int, int> sizeOf(const py::object &size) {
  if (size.is_none()) return {0, 0};
  int w, h;
  if (py::isinstance<py::int_>(size)) {
    w = h = size.cast<int>();
  } else {
    auto pair = size.cast<std::pair<int, int>>();
    w = pair.first;
    h = pair.second;
  }
  // Checked before anything is multiplied or allocated. Later code relies on this range, such as
  // the 64-bit cell count in hit_blocks.
  if (w < 1 || h < 1 || w > 65535 || h > 65535)
    throw py::value_error("size: 1 ... 65535 pixels a side");
  return {w, h};
}

// The text of a number for the document, which keeps its fields as texts. A string passes through
// unchanged and is not checked here.
std::string textOf(const py::handle &value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // Python's bool is a subclass of int, so this test has to come before the int test; otherwise
  // True would be taken as a number.
  if (py::isinstance<py::bool_>(value)) throw py::type_error("a number or its text");
  if (py::isinstance<py::int_>(value)) return py::str(value).cast<std::string>();
  // The repr of a Python float is the shortest text that reads back as the same double, so 0.1
  // becomes "0.1" and no digits are lost.
  if (py::isinstance<py::float_>(value)) return py::repr(value).cast<std::string>();
  throw py::type_error("a number or its text");
}

// "x =" -> "x": the names fields go by.
std::string fieldName(const char *label) {
  // A null label gives an empty name, since a std::string must not be built from a null pointer.
  std::string name = label ? label : "";
  while (!name.empty() && (name.back() == '=' || name.back() == ' ')) name.pop_back();
  return name;
}

// The options of a draw of c, on a copy so that c stays as it is.
std::unique_ptr<session> prepared(const Configuration &c, const py::object &size,
                                  const py::object &points, const py::object &threads,
                                  std::uint64_t ticks) {
  // Python values are converted here, with the GIL held; the clone that is returned can then be
  // drawn without it.
  drawOptions options;
  auto [w, h] = sizeOf(size);
  options.width = w;
  options.height = h;
  if (!points.is_none()) options.points = textOf(points);
  // None and 0 mean the same, every core.
  options.threads = threads.is_none() ? 0 : threads.cast<int>();
  options.ticks = ticks;
  auto copy = c.s().clone();
  applyOptions(*copy, options);
  return copy;
}

// Copies a picture into a new array of shape (height, width, 3). Rows are copied one at a time
// through image.row(), so the picture's rows need not lie next to each other, while those of the
// array do.
py::array_t<std::uint8_t> toArray(const RgbImage &image) {
  py::array_t<std::uint8_t> out({image.height(), image.width(), 3});
  auto *bytes = out.mutable_data();
  const std::size_t row = std::size_t(image.width()) * 3;
  for (int y = 0; y < image.height(); ++y) std::memcpy(bytes + y * row, image.row(y), row);
  return out;
}

// Hands the counts to numpy without copying them: the vector moves to the heap and the array
// points into it. cells must hold width * height values, row by row.
py::array_t<std::uint32_t> toArray(std::vector<std::uint32_t> &&cells, int width, int height) {
  auto *held = new std::vector<std::uint32_t>(std::move(cells));
  // The capsule is the array's base object, so the vector is deleted when the last array or numpy
  // view that refers to it goes. Without a base, numpy would copy the data.
  py::capsule owner(held, [](void *p) { delete static_cast<std::vector<std::uint32_t> *>(p); });
  return py::array_t<std::uint32_t>({height, width}, held->data(), owner);
}

// The size a hit count is made at: the one asked for, or the configuration's own image size when
// none is given.
std::pair<int, int> drawnSize(const session &s, const py::object &size) {
  auto [w, h] = sizeOf(size);
  if (w == 0) {
    w = s.document.view().geometry.imageWidth;
    h = s.document.view().geometry.imageHeight;
  }
  return {w, h};
}

// (left, top, width, height) within a w x h grid, cut to it.
std::optional<cellWindow> windowOf(const py::object &window, int w, int h) {
  if (window.is_none()) return std::nullopt;
  const auto [left, top, columns, rows] = window.cast<std::tuple<long, long, long, long>>();
  // Negative numbers are refused before the casts to unsigned below, which would turn them into
  // huge ones.
  if (left < 0 || top < 0 || columns < 0 || rows < 0)
    throw py::value_error("window: (left, top, width, height), none of them negative");
  cellWindow cut;
  // The corner is cut first, so the room left for columns and rows cannot be negative. On a grid
  // 100 wide, left 90 with 20 columns becomes 90 with 10; left 120 becomes 100 with 0 columns, an
  // empty window rather than an error.
  cut.left = std::uint32_t(std::min<long>(left, w));
  cut.top = std::uint32_t(std::min<long>(top, h));
  cut.columns = std::uint32_t(std::min<long>(columns, w - long(cut.left)));
  cut.rows = std::uint32_t(std::min<long>(rows, h - long(cut.top)));
  return cut;
}

// (imageScale, xOffset, yOffset) as hit_view gives them: single values, exact as doubles.
std::optional<hitView> viewOf(const py::object &view) {
  if (view.is_none()) return std::nullopt;
  const auto [scale, x, y] = view.cast<std::tuple<double, double, double>>();
  // The values came from single precision through hit_view, so narrowing them again gives back the
  // same bits.
  return hitView{float(scale), float(x), float(y)};
}

// The common path of hits() and hits_of_blocks(): counts the orbit blocks first ... last, last
// excluded, at the given size or the configuration's own.
py::array_t<std::uint32_t> hitsOf(const Configuration &c, std::uint64_t points,
                                  const py::object &size, std::uint64_t seed, std::uint64_t first,
                                  std::uint64_t last, const py::object &threads,
                                  const py::object &window, const py::object &view) {
  auto [w, h] = drawnSize(c.s(), size);
  // The Python arguments are all converted before interruptibly(), because its work runs on a
  // thread without the GIL and must not touch Python objects.
  const int t = threads.is_none() ? 0 : threads.cast<int>();
  const std::optional<cellWindow> cut = windowOf(window, w, h);
  const std::optional<hitView> fixed = viewOf(view);
  std::vector<std::uint32_t> cells = interruptibly([&](std::atomic<bool> &cancel) {
    return hitCounts(c.s(), w, h, points, seed, first, last, t, cancel, cut, fixed);
  });
  // The shape comes from the window after cutting, which may be smaller than the one asked for.
  if (cut) return toArray(std::move(cells), int(cut->columns), int(cut->rows));
  return toArray(std::move(cells), w, h);
}

using censusArrays = std::pair<py::array_t<std::uint32_t>, py::array_t<std::uint64_t>>;

// Splits the census into two arrays of one length: element i of the second is the number of cells
// that hold the hit count in element i of the first.
censusArrays toArrays(const hitCensus &census) {
  const py::ssize_t n = py::ssize_t(census.counts.size());
  py::array_t<std::uint32_t> values(n);
  py::array_t<std::uint64_t> cells(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    values.mutable_at(i) = census.counts[std::size_t(i)].hits;
    cells.mutable_at(i) = census.counts[std::size_t(i)].cells;
  }
  return {values, cells};
}

// The inverse of toArrays(), for a census given from Python, perhaps added up from several
// windows. forcecast accepts other number types, such as the int64 that numpy sums often give.
hitCensus censusOf(const py::object &given) {
  const auto arrays = given.cast<std::pair<py::array_t<std::uint32_t, py::array::forcecast>,
                                           py::array_t<std::uint64_t, py::array::forcecast>>>();
  const auto &values = arrays.first;
  const auto &cells = arrays.second;
  if (values.ndim() != 1 || cells.ndim() != 1 || values.shape(0) != cells.shape(0))
    throw py::value_error("census: (hit counts, cells of each), two arrays of one length");
  hitCensus census;
  for (py::ssize_t i = 0; i < values.shape(0); ++i) {
    // Hit counts that no cell has are dropped before the order is checked. Values (0, 3, 5) with
    // cells (10, 0, 2) give the entries 0: 10 and 5: 2.
    if (cells.at(i) == 0) continue;
    // Strictly increasing, so a repeated hit count is refused as well: equal values must be added
    // up before the census is passed in.
    if (!census.counts.empty() && values.at(i) <= census.counts.back().hits)
      throw py::value_error("census: hit counts in increasing order, each once");
    census.counts.push_back({values.at(i), cells.at(i)});
  }
  return census;
}

// A poster's file as Python holds it: dropped without commit(), nothing is left.
struct PosterFile {
  // Null once the poster has been committed or its with block has ended.
  std::unique_ptr<posterFile> file;
  // Access for write, commit and rows_written, which turns use after closing into a ValueError
  // instead of a null dereference.
  posterFile &open() const {
    if (!file) throw py::value_error("the poster file is closed");
    return *file;
  }
};

using hitArray = py::array_t<std::uint32_t, py::array::c_style | py::array::forcecast>;

// For the shading functions. hitArray has already made the data one contiguous block of uint32 in
// row order, copying if needed, so after this check hits.data() can be read as height * width
// cells.
void checkHits(const hitArray &hits) {
  if (hits.ndim() != 2) throw py::value_error("hits: an array of shape (height, width)");
  if (hits.shape(0) < 1 || hits.shape(1) < 1 || hits.shape(0) > 65535 || hits.shape(1) > 65535)
    throw py::value_error("hits: 1 ... 65535 cells a side");
}

} // namespace

PYBIND11_MODULE(_kaleidra, m) {
  m.doc() = "Kaleidra's core: configurations, exact pictures and hit counts.";
  // PyErr_NewExceptionWithDoc returns a new reference, which reinterpret_steal takes over without
  // counting it again. Error comes first because the two classes below derive from it.
  errorClass = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "kaleidra.Error", "A failure of Kaleidra, with its message.", PyExc_RuntimeError, nullptr));
  readErrorClass = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "kaleidra.ReadError", "A file Kaleidra cannot load (\"Unable to read file.\").",
      errorClass.ptr(), nullptr));
  drawErrorClass = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "kaleidra.DrawError",
      "A draw that failed, with the status message the program shows (\"Invalid parameter.\", "
      "\"Overflow.\", \"Zero division during iteration.\", ...).",
      errorClass.ptr(), nullptr));
  m.attr("Error") = errorClass;
  m.attr("ReadError") = readErrorClass;
  m.attr("DrawError") = drawErrorClass;
  // An exception that neither handler takes leaves the lambda again, and pybind11 passes it on to
  // its other translators. That is how py::value_error and the standard exceptions still get their
  // usual Python types.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const sessionError &e) {
      translate(e);
    } catch (const kaleidra::FileError &e) {
      PyErr_SetString(PyExc_OSError, e.what());
    }
  });

  py::class_<Configuration>(
      m, "Configuration",
      R"(A Kaleidra configuration: procedure, fields, points, colouring, palette, size and view.

Configuration() holds the program's defaults (Hopalong); kaleidra.load(path) reads a
".cfg", ".ini" or a PNG written by Kaleidra. Configurations pickle as their ".cfg" text, so
they travel to Dask workers.)")
      .def(py::init([] {
        // The program's defaults as the window shows them at its first start: Hopalong.
        Configuration c;
        // Only a configuration made from nothing selects the start procedure; load, from_text and
        // unpickling fill a new session from their own input instead.
        c.s().document.selectEquation(procedureIndexOf(startProcedureItem), false);
        return c;
      }))
      .def_static(
          "load",
          [](const std::string &path) {
            Configuration c;
            c.s().load(path);
            return c;
          },
          py::arg("path"), "Reads a .cfg, .ini or Kaleidra PNG; raises ReadError.")
      .def_static(
          "from_text",
          [](const std::string &text) {
            Configuration c;
            c.s().loadText(text);
            return c;
          },
          py::arg("text"), "A configuration from the text of a .cfg file.")
      .def_property_readonly(
          "text", [](const Configuration &c) { return c.s().text(); },
          "The text File > Save Configuration writes.")
      .def(
          "save",
          [](const Configuration &c, const std::string &path) {
            c.s().document.saveConfiguration(path, std::string());
          },
          py::arg("path"),
          "Writes the configuration to a .cfg file (safely: a temporary file, then renamed).")
      .def(
          "copy",
          [](const Configuration &c) {
            Configuration copy;
            // Replaces the session the new Configuration was made with by a clone, so later
            // changes to either object do not reach the other.
            copy.held = c.s().clone();
            return copy;
          },
          "An independent copy.")
      .def("__copy__",
           [](const Configuration &c) {
             Configuration copy;
             copy.held = c.s().clone();
             return copy;
           })
      .def("__deepcopy__",
           [](const Configuration &c, py::dict) {
             Configuration copy;
             copy.held = c.s().clone();
             return copy;
           })
      // The text, and the height, which a file does not hold.
      .def(py::pickle(
          [](const Configuration &c) {
            // The pickled state is (text, width, height). The unpickling function below reads it
            // by position, so the two must change together.
            const auto &g = c.s().document.view().geometry;
            return py::make_tuple(c.s().text(), int(g.imageWidth), int(g.imageHeight));
          },
          [](const py::tuple &state) {
            Configuration c;
            c.s().loadText(state[0].cast<std::string>());
            const int w = state[1].cast<int>(), h = state[2].cast<int>();
            const auto &g = c.s().document.view().geometry;
            // The size is set after the text, because loading the text brings a size of its own.
            // When that already matches, the document is left alone.
            if (w != g.imageWidth || h != g.imageHeight) c.s().document.setImageSize(w, h);
            return c;
          }))
      .def_property(
          "procedure", [](const Configuration &c) { return c.s().document.currentName(); },
          [](Configuration &c, const std::string &name) {
            const int index = procedureIndexNamed(name);
            // Index 0 means that no procedure has this name. The check comes before the selection,
            // so a wrong name leaves the configuration as it was.
            if (index == 0) throw py::value_error("no procedure is named \"" + name + "\"");
            c.s().document.selectEquation(index, false);
          },
          "The procedure's name (\"Clifford\", \"Lorenz two lobe\"); set it by name or menu item "
          "name.")
      .def_property(
          "fields",
          [](const Configuration &c) {
            py::dict out;
            const procedureDefinition *row = c.s().document.current();
            // Without a selected procedure the dict is empty; the setter raises an error in that
            // case.
            if (!row) return out;
            // Fields are numbered from 1 and the texts from 0: field(1) goes with
            // parameterTexts[0].
            for (int k = 1; k <= row->fieldCount; ++k)
              out[py::str(fieldName(row->field(k).label))] =
                  c.s().document.view().parameterTexts[std::size_t(k - 1)];
            return out;
          },
          [](Configuration &c, const py::dict &values) {
            const procedureDefinition *row = c.s().document.current();
            if (!row) throw py::value_error("no procedure is selected");
            // Changes are collected first and applied after the loop, so an unknown field name or
            // a value of the wrong type raises before any field has been changed.
            std::vector<std::pair<int, std::string>> changes;
            for (auto [key, value] : values) {
              const std::string name = key.cast<std::string>();
              int found = 0;
              // Stops at the first field whose trimmed label matches; found stays 0, which is no
              // field's number, when none does.
              for (int k = 1; k <= row->fieldCount && !found; ++k)
                if (fieldName(row->field(k).label) == name) found = k;
              if (!found) throw py::key_error(name);
              changes.emplace_back(found, textOf(value));
            }
            for (auto &[k, text] : changes) c.s().document.setParameterText(k, text);
          },
          "The procedure's fields as texts, by their labels ({'x': '0.1', 'a': '-1.4', ...});\n"
          "assigning a dict changes the fields it names (numbers or texts).")
      .def_property(
          "points",
          [](const Configuration &c) -> py::object {
            const std::string &text = c.s().document.view().pointsText;
            try {
              std::size_t used = 0;
              const long long v = std::stoll(text, &used);
              // An int is returned only when the whole text was read as one. For "1e6" stoll stops
              // after the "1", so used is 1 of 3 characters and the text itself is returned.
              // Empty, non-numeric or too large texts make stoll throw and end up there too.
              if (used == text.size()) return py::int_(v);
            } catch (const std::exception &) {
            }
            return py::str(text);
          },
          [](Configuration &c, const py::object &value) {
            c.s().document.setPointsText(textOf(value));
          },
          "The number of points.")
      .def_property(
          "size",
          [](const Configuration &c) {
            const auto &g = c.s().document.view().geometry;
            return std::make_pair(int(g.imageWidth), int(g.imageHeight));
          },
          [](Configuration &c, const py::object &size) {
            auto [w, h] = sizeOf(size);
            c.s().document.setImageSize(w, h);
          },
          "(width, height) in pixels; set an int for a square.")
      .def_property(
          "palette",
          [](const Configuration &c) {
            return c.s().document.view().coloring.palette->paletteText;
          },
          [](Configuration &c, const std::string &text) {
            // Parsed and expanded in full before the document is touched, so a bad palette text
            // leaves the current palette in place. Errors from the palette code are raised as
            // ValueError with their message.
            appliedPalette applied;
            try {
              applied = applyPaletteText(text);
            } catch (const std::exception &e) {
              throw py::value_error(std::string("palette: ") + e.what());
            }
            c.s().document.applyPalette(std::move(applied));
          },
          "The palette in its text form (\"100030, 0|6000C0, 1|...\", the background last).")
      .def(
          "render",
          [](const Configuration &c, const py::object &size, const py::object &points,
             const py::object &threads) {
            // The clone lives in this frame, and interruptibly() joins its thread before
            // returning, so the work may refer to it. Options given for one render therefore never
            // change the caller's configuration.
            auto copy = prepared(c, size, points, threads, 0);
            RgbImage image = interruptibly(
                [&](std::atomic<bool> &cancel) { return renderPicture(*copy, cancel); });
            // Built here rather than inside the work, because making an array needs the GIL.
            return toArray(image);
          },
          py::arg("size") = py::none(), py::arg("points") = py::none(),
          py::arg("threads") = py::none(),
          R"(The exact picture, as kaleidra-render draws it: a numpy uint8 array (H, W, 3).

size: an int (square) or (width, height), as --size; points: replaces the number of
points; threads: 0 or None every core (any count gives the same pixels).)")
      .def(
          "write",
          [](const Configuration &c, const std::string &path, const py::object &size,
             const py::object &points, const py::object &threads, std::uint64_t frame) {
            // frame is passed as the number of animation ticks to advance the copy by; render()
            // always passes 0.
            auto copy = prepared(c, size, points, threads, frame);
            interruptibly([&](std::atomic<bool> &cancel) {
              renderFile(*copy, path, cancel);
              return empty{};
            });
          },
          py::arg("path"), py::arg("size") = py::none(), py::arg("points") = py::none(),
          py::arg("threads") = py::none(), py::arg("frame") = 0,
          R"(Draws the picture into path exactly as kaleidra-render writes OUTPUT: a PNG carrying
the configuration when the name ends in ".png", otherwise a bitmap, written to a temporary
file and renamed. frame: the animation frame (kaleidra-render --frames draws frame k after
k ticks of the animation).)")
      .def(
          "hits",
          [](const Configuration &c, std::uint64_t points, const py::object &size,
             std::uint64_t seed, const py::object &threads, const py::object &window,
             const py::object &view) {
            // 0 and the largest 64-bit number stand for the whole range of blocks, so the caller
            // need not know how many there are.
            return hitsOf(c, points, size, seed, 0, UINT64_MAX, threads, window, view);
          },
          py::arg("points"), py::arg("size") = py::none(), py::arg("seed") = 0,
          py::arg("threads") = py::none(), py::arg("window") = py::none(),
          py::arg("view") = py::none(),
          R"(The density of independent orbits: a numpy uint32 array (H, W) of hit counts.

The points are cut into blocks that depend on `points` and the size alone; each block holds
the draft engine's independent orbits of a seed drawn from (seed, block).
The array is the same for a seed at any thread count, and kaleidra.distributed.hits
gives the same array at any chunk or worker count. The view is the one the
configuration's own orbits fit at that size, without oversampling.

window: (left, top, width, height) counts only those cells (cut to the grid), rows top to
bottom: exactly that window of the whole array, in the window's memory alone, so that a
poster too large to hold is counted tile by tile. Each window costs all the points'
orbits, for any point may land in it.

view: hit_view(size) of this configuration, which then is not fitted again (the same
counts; a poster's tiles save the fit).)")
      .def(
          "hit_view",
          [](const Configuration &c, const py::object &size) {
            auto [w, h] = drawnSize(c.s(), size);
            const hitView v = interruptibly(
                [&](std::atomic<bool> &cancel) { return hitViewOf(c.s(), w, h, cancel); });
            // Widened to double, which holds every single-precision value exactly; viewOf() relies
            // on this when the tuple comes back as the view argument.
            return py::make_tuple(double(v.imageScale), double(v.xOffset), double(v.yOffset));
          },
          py::arg("size") = py::none(),
          R"(The view hits() places its counts in at that size: (imageScale, xOffset, yOffset),
as the configuration's own orbits fit it.)");

  m.def(
      "load",
      [](const std::string &path) {
        Configuration c;
        c.s().load(path);
        return c;
      },
      py::arg("path"),
      "Reads a .cfg, .ini or a PNG written by Kaleidra into a Configuration; raises ReadError "
      "(\"Unable to read file.\").");
  m.def(
      "procedures",
      [] {
        // Position 0 of this list is the first definition, whereas procedureIndexNamed() keeps 0
        // for a name it does not find.
        std::vector<std::string> names;
        for (const procedureDefinition &row : procedureDefinitions()) names.push_back(row.name);
        return names;
      },
      "The procedures' names, in the order of their indices.");
  m.def(
      "shade",
      [](const hitArray &hits, const Configuration &c, const py::object &threads,
         const py::object &census, const py::object &pictureHeightOf) {
        // Both branches below use the raw pointer and the int sizes, so the shape is checked
        // first. An empty window, which hits() can return, is refused here.
        checkHits(hits);
        const int h = int(hits.shape(0)), w = int(hits.shape(1));
        const int t = threads.is_none() ? 0 : threads.cast<int>();
        RgbImage image;
        if (census.is_none()) {
          // Lasts to the end of the branch, so the GIL is held again when the array is built
          // below.
          py::gil_scoped_release release;
          image = shadeHits(c.s(), hits.data(), w, h, t);
        } else {
          // Reads numpy arrays, so it has to come before the GIL is released.
          const hitCensus whole = censusOf(census);
          // Without a height the picture is taken to have more than one row: 2 is the smallest
          // height that avoids the special case of a one-row picture.
          const int pictureHeight = pictureHeightOf.is_none() ? 2 : pictureHeightOf.cast<int>();
          py::gil_scoped_release release;
          image = shadeHitWindow(c.s(), hits.data(), w, h, whole, pictureHeight, t);
        }
        return toArray(image);
      },
      py::arg("hits"), py::arg("configuration"), py::arg("threads") = py::none(),
      py::arg("census") = py::none(), py::arg("picture_height") = py::none(),
      R"(Colours hit counts (H, W) as the program paints a hit-count picture: the
configuration's palette, colour cycles, start position, stretch and histogram equalization
(or its density colouring). Returns a numpy uint8 array (H, W, 3).

census: the hit_census() of a whole picture these hits are a window of (a poster's tile);
the window is then coloured with that picture's ranks and curve, giving exactly its pixels
of shade() of the whole picture. picture_height: that picture's height (a picture of one
row is left in the background, as shade() leaves it).)");
  m.def(
      "write_shaded",
      [](const hitArray &hits, const Configuration &c, const std::string &path,
         const py::object &threads) {
        checkHits(hits);
        const int h = int(hits.shape(0)), w = int(hits.shape(1));
        const int t = threads.is_none() ? 0 : threads.cast<int>();
        // Nothing Python is built afterwards, so the release can last to the end of the function.
        // The hits argument keeps the data alive meanwhile.
        py::gil_scoped_release release;
        writeShadedHits(c.s(), hits.data(), w, h, path, t);
      },
      py::arg("hits"), py::arg("configuration"), py::arg("path"), py::arg("threads") = py::none(),
      "Colours hit counts as shade() does, straight into a PNG carrying the configuration.");
  m.def(
      "hit_blocks",
      [](std::uint64_t points, const py::object &size) {
        auto [w, h] = sizeOf(size);
        // Multiplied in 64 bits: at the largest size, 65535 x 65535 = 4294836225 cells, the
        // product would overflow an int.
        return hitPlanFor(points, std::uint64_t(w) * std::uint64_t(h)).blocks;
      },
      py::arg("points"), py::arg("size"),
      "How many orbit blocks hits() cuts `points` points at `size` into (they depend on "
      "nothing else).");
  m.def(
      "hits_of_blocks",
      [](const Configuration &c, std::uint64_t points, const py::object &size, std::uint64_t seed,
         std::uint64_t first, std::uint64_t last, const py::object &threads,
         const py::object &window, const py::object &view) {
        // The same call as hits() with a part of the block range. threads defaults to 1 here
        // instead of every core, as many such calls may run side by side in workers.
        return hitsOf(c, points, size, seed, first, last, threads, window, view);
      },
      py::arg("configuration"), py::arg("points"), py::arg("size"), py::arg("seed"),
      py::arg("first"), py::arg("last"), py::arg("threads") = 1, py::arg("window") = py::none(),
      py::arg("view") = py::none(),
      "The hit counts of orbit blocks [first, last) of hits(points, size, seed, window=window): "
      "the part one chunk of kaleidra.distributed.hits (or of a poster's tile) draws.");
  m.def(
      "hit_census",
      [](const hitArray &hits) {
        // Only the number of dimensions is checked, not the sizes as in checkHits(), so the census
        // of an empty window can be taken too.
        if (hits.ndim() != 2) throw py::value_error("hits: an array of shape (height, width)");
        hitCensus census;
        {
          // The inner scope gives the GIL back before toArrays() creates its arrays; census is
          // declared outside it to outlive the scope.
          py::gil_scoped_release release;
          census = hitCensus::of(hits.data(), std::size_t(hits.size()));
        }
        return toArrays(census);
      },
      py::arg("hits"),
      R"(How many cells hold each hit count: (values, cells), values uint32 in increasing order
(0 among them when a cell is empty), cells uint64. The censuses of a picture's windows add
up to the whole picture's (sum the cells of equal values); shade(window, c, census=...)
then colours each window as the whole picture.)");

  py::class_<PosterFile>(m, "PosterFile", R"(A PNG poster written band by band, top to bottom.

PosterFile(path, configuration, size) opens it for a picture of size (an int or (width,
height)) carrying the configuration at that size; write(rows) takes the next rows, a
uint8 array (n, width, 3); commit() puts the file in place once every row is there. The
file goes through a temporary one beside it: a poster dropped before commit() (or left by
an exception in a with block) leaves nothing. Its bytes are those write_shaded() writes of
the same pixels, and no more than a band is ever held.)")
      .def(py::init([](const std::string &path, const Configuration &c, const py::object &size,
                       const py::object &threads) {
             auto [w, h] = sizeOf(size);
             // sizeOf() gives a width of 0 for None. Other functions then use the configuration's
             // size, but a poster has to be told its own.
             if (w == 0) throw py::value_error("size: the poster's size");
             const int t = threads.is_none() ? 0 : threads.cast<int>();
             PosterFile p;
             p.file = std::make_unique<posterFile>(c.s(), w, h, path, t);
             return p;
           }),
           py::arg("path"), py::arg("configuration"), py::arg("size"),
           py::arg("threads") = py::none())
      .def(
          "write",
          [](PosterFile &p,
             const py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast> &rows) {
            // Raises at once when the file has been closed, before the rows are looked at.
            posterFile &f = p.open();
            // The width must match exactly, since the row stride passed below is computed from the
            // file's width and not from the array. The number of rows in a band is free.
            if (rows.ndim() != 3 || rows.shape(1) != f.width() || rows.shape(2) != 3)
              throw py::value_error("rows: a uint8 array (n, width, 3)");
            py::gil_scoped_release release;
            f.write(rows.data(), int(rows.shape(0)), std::size_t(f.width()) * 3);
          },
          py::arg("rows"), "Writes the next rows, top to bottom.")
      .def_property_readonly(
          "rows_written", [](const PosterFile &p) { return p.open().rowsWritten(); },
          "The rows written so far.")
      .def(
          "commit",
          [](PosterFile &p) {
            {
              py::gil_scoped_release release;
              // If this throws, the reset below is not reached and the object keeps its file.
              p.open().commit();
            }
            // Closes the object: a later write, commit or rows_written raises ValueError, and the
            // end of a with block finds nothing left to do.
            p.file.reset();
          },
          "Ends the file and puts it in place; raises ValueError while rows are missing.")
      .def("__enter__", [](PosterFile &p) -> PosterFile & { return p; })
      .def("__exit__",
           [](PosterFile &p, const py::object &type, const py::object &, const py::object &) {
             // commit() was already called inside the with block, so leaving it must not commit
             // again.
             if (!p.file) return;
             // type is None when the block ended without an exception; the poster is then
             // committed as by commit(). The function returns None in either case, so Python goes
             // on raising an exception from the block.
             if (type.is_none()) {
               {
                 py::gil_scoped_release release;
                 p.file->commit();
               }
               p.file.reset();
             } else {
               p.file.reset(); // the temporary file goes, the target stays as it was
             }
           });
}
