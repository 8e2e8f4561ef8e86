// The main menu: every item with its object name. The Equation menu is the registry's:
// captions, submenus and item names. Items of features that are not built yet stay
// disabled. The shortcuts of a desktop program stand beside their items.
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <string_view>

#include "engine/procedure_registry.h"
#include "window/component_names.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// Creates a menu entry and returns the QAction, so that buildMenu can keep it in a member. The
// menu owns the action, so nobody has to delete it.
QAction *addItem(QMenu *menu, const QString &caption, const char *name, bool bold = false) {
  QAction *a = menu->addAction(caption);
  a->setObjectName(name);
  if (bold) {
    // font() returns a copy, so the changed font has to be set back on the action to show.
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
  }
  return a;
}

// Adds a top-level menu to the bar, which owns it. Menus appear in the order of these calls.
QMenu *addMenu(QMenuBar *bar, const QString &caption, const char *name) {
  QMenu *menu = bar->addMenu(caption);
  menu->setObjectName(name);
  return menu;
}

} // namespace

// Creates the menus from left to right and stores their actions in the window's members. It
// connects no action to a handler, so code that uses these members has to run after it.
void MainWindow::buildMenu() {
  namespace name = componentName;
  mainMenu = menuBar();
  mainMenu->setObjectName(name::mainMenu);

  QMenu *file = addMenu(mainMenu, tr("&File"), name::fileMenu);
  saveImageItem = addItem(file, tr("Save Image As..."), name::saveImageItem);
  saveConfigurationItem =
      addItem(file, tr("Save Configuration..."), name::saveConfigurationItem, true);
  loadConfigurationItem = addItem(file, tr("Load Configuration..."), name::loadConfigurationItem);
  defaultParametersItem = addItem(file, tr("Default Parameters"), name::defaultParametersItem);
  file->addSeparator();
  // The submenu starts empty here. It is kept in a member so that its entries can be rebuilt
  // whenever the list of recent files changes.
  recentMenu = file->addMenu(tr("Recent Configurations"));
  recentMenu->setObjectName("recentConfigurationsMenu");
  file->addSeparator();
  exitItem = addItem(file, tr("Exit"), name::exitItem);
  saveImageItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  saveConfigurationItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  loadConfigurationItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  exitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  // Rows of one group share its submenu wherever they stand in the table; the submenu
  // takes the place of the group's first row.
  QMenu *equation = addMenu(mainMenu, tr("&Equation"), name::equationMenu);
  // Slots are addressed by procedure index, so one more than the count is needed: 3 procedures get
  // 4 slots, 0 to 3. A slot that no row fills stays null.
  equationItems.assign(static_cast<std::size_t>(procedureCount) + 1, nullptr);
  for (const procedureDefinition &p : procedureDefinitions()) {
    QMenu *into = equation;
    // A row without a submenu name goes directly into the Equation menu.
    if (p.submenuName) {
      // Groups are matched by object name, not by caption, so translation cannot split them. For
      // rows A (group g), B (no group) and C (group g), the menu shows g and then B, and C joins A
      // inside g.
      into = equation->findChild<QMenu *>(QLatin1String(p.submenuName), Qt::FindDirectChildrenOnly);
      if (!into) {
        into = equation->addMenu(QCoreApplication::translate("procedure", p.submenuCaption));
        // Without this name the lookup for the group's next row would find nothing and add a
        // second submenu.
        into->setObjectName(p.submenuName);
      }
    }
    QAction *item =
        addItem(into, QCoreApplication::translate("procedure", p.menuCaption), p.menuItemName);
    // No action group ties these items together, so checking one does not uncheck the others by
    // itself.
    item->setCheckable(true);
    // The index is not checked here: the table must keep it between 0 and procedureCount.
    equationItems[static_cast<std::size_t>(p.index)] = item;
  }

  QMenu *display = addMenu(mainMenu, tr("&Display"), name::displayMenu);
  animateItem = addItem(display, tr("Animate"), name::animateItem, true);
  animateItem->setCheckable(true);
  redrawItem = addItem(display, tr("Redraw"), name::redrawItem);
  resizeItem = addItem(display, tr("Resize and Redraw"), name::resizeItem);
  redrawItem->setShortcut(QKeySequence(Qt::Key_F5));
  display->addSeparator();
  autoRedrawItem = addItem(display, tr("Auto Redraw"), name::autoRedrawItem);
  autoResizeItem = addItem(display, tr("Auto Resize"), name::autoResizeItem);
  autoCenterItem = addItem(display, tr("Auto Center"), name::autoCenterItem);
  // The three automatic switches start checked.
  for (QAction *a : {autoRedrawItem, autoResizeItem, autoCenterItem}) {
    a->setCheckable(true);
    a->setChecked(true);
  }

  QMenu *view = addMenu(mainMenu, tr("&View"), name::viewMenu);
  simpleViewItem = addItem(view, tr("Simple"), name::simpleViewItem);
  fullScreenItem = addItem(view, tr("Full Screen"), name::fullScreenItem, true);
  view->addSeparator();
  fullScreenItem->setShortcut(QKeySequence(Qt::Key_F11));
  // This entry is only a hint below Full Screen. It is disabled so that it can be read but not
  // chosen.
  escapeNoteItem = addItem(view, tr("(press Esc to restore)"), name::escapeNoteItem);
  escapeNoteItem->setEnabled(false);

  QMenu *tools = addMenu(mainMenu, tr("&Tools"), name::toolsMenu);
  paletteEditorItem = addItem(tools, tr("Palette Editor..."), name::paletteEditorItem);
  optionsItem = addItem(tools, tr("Options..."), name::optionsItem, true);

  QMenu *help = addMenu(mainMenu, tr("&Help"), name::helpMenu);
  helpItem = addItem(help, tr("Help"), name::helpItem, true);
  aboutItem = addItem(help, tr("About..."), name::aboutItem);
  helpItem->setShortcut(QKeySequence(Qt::Key_F1));
}

} // namespace kaleidra::gui
