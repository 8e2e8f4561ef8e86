// The core's texts that the window shows through its translator: status messages and the
// Equation menu's captions. Read by lupdate only (scripts/update_translations.sh), so that
// the translation files carry them; nothing compiles this file.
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
                      "Draft: over the auto draw limit. Press F5 or click \"redraw image\" for "
                      "the exact picture."),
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
