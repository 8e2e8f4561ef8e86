// The core's texts that the window shows through its translator: status messages, the
// Equation menu's captions and the parameter fields' captions. Read by lupdate only
// (scripts/update_translations.sh), so that the translation files carry them; nothing
// compiles this file.
#include <QtGlobal>

static const char *const statusTexts[] = {
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Invalid parameter."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Overflow."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Zero division during iteration."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Aborted."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Not enough memory."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Unable to complete iteration."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Unable to read file."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow",
                      "Not drawn: over the auto draw limit. Click \"redraw image\" to draw it."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow",
                      "Draft: F5 or \"redraw image\" draws it exactly (over the auto draw limit)."),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow",
                      "Not enough memory to load the file: close other programs or lower its "
                      "image size."),
};

// Why a file could not be opened, as the message at start-up gives it: the system's usual
// reasons and the configuration reader's.
static const char *const loadFailureReasons[] = {
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "No such file or directory"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Permission denied"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "Is a directory"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "not a configuration Kaleidra can load"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow",
                      "not a Kaleidra configuration: it has none of the sections [Name], "
                      "[Parameters], [Display] and [Size&Position]"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow",
                      "a picture that carries no Kaleidra configuration"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "it cannot be read"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "it is too large to be a configuration"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "the file is too large to be a configuration"),
    QT_TRANSLATE_NOOP("kaleidra::gui::MainWindow", "the file is too large"),
};

static const char *const menuCaptions[] = {
    QT_TRANSLATE_NOOP("procedure", "Simple Orbits"),
    QT_TRANSLATE_NOOP("procedure", "KAM Torus"),
    QT_TRANSLATE_NOOP("procedure", "two lobe"),
    QT_TRANSLATE_NOOP("procedure", "three lobe"),
    QT_TRANSLATE_NOOP("procedure", "four lobe"),
    QT_TRANSLATE_NOOP("procedure", "one lobe"),
    QT_TRANSLATE_NOOP("procedure", "original"),
    QT_TRANSLATE_NOOP("procedure", "mutation alpha"),
    QT_TRANSLATE_NOOP("procedure", "mutation beta"),
    QT_TRANSLATE_NOOP("procedure", "mutation gamma"),
    QT_TRANSLATE_NOOP("procedure", "Icons"),
    QT_TRANSLATE_NOOP("procedure", "Classic Maps"),
    QT_TRANSLATE_NOOP("procedure", "Sprott quadratic"),
    QT_TRANSLATE_NOOP("procedure", "Classic Flows"),
};

// The parameter fields' captions that are words; letters and Greek names stay as they are.
static const char *const fieldLabels[] = {
    QT_TRANSLATE_NOOP("procedure", "exponent ="),
    QT_TRANSLATE_NOOP("procedure", "degree ="),
};
