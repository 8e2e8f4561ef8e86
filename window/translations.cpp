// Translators for the program's texts (share/kaleidra/translations/kaleidra_<language>.qm)
// and for Qt's own.
#include "window/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "files/install_layout.h"

namespace kaleidra::gui {

// Loads two translators for the user's locale, the program's own and Qt's, each independent of the
// other; without a data folder only Qt's is tried.
void installTranslations(QCoreApplication &app) {
  const QLocale locale;
  const std::string data = installedDataFolder(executableFolder());
  if (!data.empty()) {
    const QString folder = QDir(QString::fromStdString(data)).filePath("translations");
    auto *own = new QTranslator(&app);
    // Once loaded, the translator has to live on, and app owns it as its parent; one that found no
    // file is deleted at once.
    if (own->load(locale, "kaleidra", "_", folder))
      app.installTranslator(own);
    else
      delete own;
  }
  auto *qt = new QTranslator(&app);
  if (qt->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qt);
  else
    delete qt;
}

} // namespace kaleidra::gui
