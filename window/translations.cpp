// Translators for the program's texts (kaleidra_<language>.qm in the translations folder
// beside the program in its build folder, or in share/kaleidra/translations once
// installed) and for Qt's own.
#include "window/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "files/install_layout.h"

namespace kaleidra::gui {

void installTranslations(QCoreApplication &app) {
  const QLocale locale;
  const std::string program = executableFolder();
  const std::string data = installedDataFolder(program);
  const std::string base = data.empty() ? program : data;
  if (!base.empty()) {
    const QString folder = QDir(QString::fromStdString(base)).filePath("translations");
    auto *own = new QTranslator(&app);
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
