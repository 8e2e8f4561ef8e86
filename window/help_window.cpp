// The help window: a QTextBrowser on the installed pages, its history buttons, and the
// current page handed to the browser on request.
#include "window/help_window.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "widgets/design_scale.h"
#include "window/window_placement.h"

namespace kaleidra::gui {

// Shows the help pages in a QTextBrowser and passes addresses on the web, or the shown page on
// request, to a callback. showPage loads the start page and keeps it in home_, where the Contents
// button returns; after that the browser's source and history are the state, and its signals drive
// the title and the Back and Forward buttons. The constructor makes these connections before a
// page is loaded, so the first page already sets the title. Links arrive in followLink, which
// chooses between this window and the callback.
HelpWindow::HelpWindow(QWidget *owner, std::function<bool(const QUrl &)> openInBrowser)
    : QWidget(owner, Qt::Window), openInBrowser_(std::move(openInBrowser)) {
  setObjectName("helpWindow");
  setWindowTitle(tr("Kaleidra Help"));
  DesignScale s;
  s.m = screenPixelsPerInch();
  browser = new QTextBrowser(this);
  browser->setObjectName("helpBrowser");
  // Links between the pages stay here; an address on the web goes to the browser.
  browser->setOpenLinks(false);
  connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
  backButton = new QPushButton(tr("&Back"), this);
  backButton->setObjectName("helpBackButton");
  forwardButton = new QPushButton(tr("&Forward"), this);
  forwardButton->setObjectName("helpForwardButton");
  homeButton = new QPushButton(tr("&Contents"), this);
  homeButton->setObjectName("helpHomeButton");
  browserButton = new QPushButton(tr("&Open in browser"), this);
  browserButton->setObjectName("openInBrowserButton");
  browserButton->setToolTip(tr("Show this page in the desktop's web browser"));
  backButton->setEnabled(false);
  forwardButton->setEnabled(false);
  connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
  connect(forwardButton, &QPushButton::clicked, browser, &QTextBrowser::forward);
  connect(homeButton, &QPushButton::clicked, this, [this] { browser->setSource(home_); });
  connect(browser, &QTextBrowser::backwardAvailable, backButton, &QWidget::setEnabled);
  connect(browser, &QTextBrowser::forwardAvailable, forwardButton, &QWidget::setEnabled);
  connect(browserButton, &QPushButton::clicked, this, &HelpWindow::openShownPageInBrowser);
  connect(browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Kaleidra Help") : title);
  });

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(backButton);
  buttons->addWidget(forwardButton);
  buttons->addWidget(homeButton);
  buttons->addStretch();
  buttons->addWidget(browserButton);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser);
  resize(s(760), s(680));
}

void HelpWindow::showPage(const QUrl &page) {
  // Asking for the same start page again leaves the browser alone, so a reader who reopens the
  // help finds the page left last.
  if (home_ != page) {
    home_ = page;
    browser->setSource(page);
    // Clearing after the load keeps Back from leading to pages of an earlier start page.
    browser->clearHistory();
  }
  showBeside(this, parentWidget() ? parentWidget()->window() : nullptr);
}

QUrl HelpWindow::shownPage() const { return browser->source(); }

void HelpWindow::followLink(const QUrl &link) {
  // A link may be relative, such as a file name or "#part", so it is resolved against the shown
  // page before its scheme is tested.
  const QUrl target = browser->source().resolved(link);
  if (target.isLocalFile() || target.isRelative()) {
    browser->setSource(target);
    return;
  }
  if (!openInBrowser_(target))
    QMessageBox::information(this, tr("Kaleidra Help"),
                             tr("No web browser could be started for\n%1").arg(target.toString()));
}

void HelpWindow::openShownPageInBrowser() {
  const QUrl page = shownPage();
  if (!openInBrowser_(page))
    QMessageBox::information(
        this, tr("Kaleidra Help"),
        tr("No web browser could be started. The page is\n%1").arg(page.toLocalFile()));
}

} // namespace kaleidra::gui
