// The main menu: every item with its object name and its handler. Items of features that
// are not built yet stay disabled.
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "window/main_window.h"
#include "window/equation_items.h"
#include "window/guarded.h"
#include "files/window_names.h"

using namespace kaleidra::gui;

namespace {

QAction *addItem(QMenu *menu, const char *caption, const char *name, bool bold = false) {
  QAction *a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  if (bold) {
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
  }
  return a;
}

} // namespace

void MainWindow::buildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");

  QMenu *file = MainMenu1->addMenu("&File");
  file->setObjectName("File1");
  SaveAs1 = addItem(file, "Save Image As...", "SaveAs1");
  SaveConfiguration1 = addItem(file, "Save Configuration...", "SaveConfiguration1", true);
  LoadConfiguration1 = addItem(file, "Load Configuration...", "LoadConfiguration1");
  DefaultParameters1 = addItem(file, "Default Parameters", "DefaultParameters1");
  file->addSeparator();
  Exit1 = addItem(file, "Exit", "Exit1");
  for (auto [item, handler] : {std::pair{SaveAs1, &MainWindow::SaveAs1Click},
                               std::pair{SaveConfiguration1, &MainWindow::SaveConfiguration1Click},
                               std::pair{LoadConfiguration1, &MainWindow::LoadConfiguration1Click}}) {
    connect(item, &QAction::triggered, this,
            [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
  }

  QMenu *equation = MainMenu1->addMenu("&Equation");
  equation->setObjectName("Equation1");
  QMenu *submenu = nullptr;
  const char *submenuCaption = nullptr;
  for (int row = 1; row <= kaleidra::procedureCount; ++row) {
    const EquationItem &e = equationItemTable[row];
    QMenu *into = equation;
    if (e.submenu) {
      if (!submenuCaption || std::string_view(submenuCaption) != e.submenu) {
        submenu = equation->addMenu(QString::fromUtf8(e.submenu));
        submenu->setObjectName(e.submenuName);
        submenuCaption = e.submenu;
      }
      into = submenu;
    } else {
      submenuCaption = nullptr;
    }
    QAction *item = addItem(into, e.caption, kaleidra::equationItemNames[row].data());
    item->setCheckable(true);
    equationItems[row] = item;
  }

  QMenu *display = MainMenu1->addMenu("&Display");
  display->setObjectName("Display1");
  Animate1 = addItem(display, "Animate", "Animate1", true);
  Animate1->setCheckable(true);
  Animate1->setEnabled(false); // the animation comes with the palette tab's handlers
  Redraw1 = addItem(display, "Redraw", "Redraw1");
  Resize1 = addItem(display, "Resize and Redraw", "Resize1");
  display->addSeparator();
  AutoRedraw1 = addItem(display, "Auto Redraw", "AutoRedraw1");
  AutoResize1 = addItem(display, "Auto Resize", "AutoResize1");
  AutoCenter1 = addItem(display, "Auto Center", "AutoCenter1");
  for (QAction *a : {AutoRedraw1, AutoResize1, AutoCenter1}) {
    a->setCheckable(true);
    a->setChecked(true);
  }

  QMenu *view = MainMenu1->addMenu("&View");
  view->setObjectName("View1");
  Simple1 = addItem(view, "Simple", "Simple1");
  FullScreen1 = addItem(view, "Full Screen", "FullScreen1", true);
  view->addSeparator();
  EscapeNote1 = addItem(view, "(press Esc to restore)", "EscapeNote1");
  EscapeNote1->setEnabled(false);
  Simple1->setEnabled(false); // the view modes are not built yet
  FullScreen1->setEnabled(false);

  QMenu *tools = MainMenu1->addMenu("&Tools");
  tools->setObjectName("Tools1");
  PaletteEditor1 = addItem(tools, "Palette Editor...", "PaletteEditor1");
  PaletteEditor1->setEnabled(false); // the palette editor is not built yet
  Options1 = addItem(tools, "Options...", "Options1", true);

  QMenu *help = MainMenu1->addMenu("&Help");
  help->setObjectName("Help1");
  Help2 = addItem(help, "Help", "Help2", true);
  About1 = addItem(help, "About...", "About1");
  About1->setEnabled(false); // the About box is not built yet
}
