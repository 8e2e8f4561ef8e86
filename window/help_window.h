// Help > Help (F1): the help pages in a window of the program's own, so that they can be
// read where no browser is installed, with "Open in browser" beside them.
#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QPushButton;
class QTextBrowser;

namespace kaleidra::gui {

class HelpWindow : public QWidget {
  Q_OBJECT

public:
  // openInBrowser: hands an address to the desktop's browser, false when none took it.
  HelpWindow(QWidget *owner, std::function<bool(const QUrl &)> openInBrowser);

  // Shows `page` (a local HTML file) beside the main window.
  void showPage(const QUrl &page);
  QUrl shownPage() const;

  QTextBrowser *browser = nullptr;
  QPushButton *backButton = nullptr, *forwardButton = nullptr, *homeButton = nullptr,
              *browserButton = nullptr;

private:
  void openShownPageInBrowser();
  void followLink(const QUrl &link);

  std::function<bool(const QUrl &)> openInBrowser_;
  QUrl home_;
};

} // namespace kaleidra::gui
