// What assistive technology sees of the windows: every interactive control has an
// accessible name and description, and the captions of the fields are their buddies.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "widgets/spin_button.h"
#include "window/about_box.h"
#include "window/file_places.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"
#include "window/parameter_frame.h"
#include "window_fixture.h"

using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// Controls the user acts on with the mouse or the keyboard.
bool interactive(QWidget *w) {
  if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
      qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
      qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w) ||
      qobject_cast<QTabBar *>(w) || qobject_cast<RepeatingArrowButton *>(w) ||
      qobject_cast<SpinButtonPair *>(w) || qobject_cast<ImageView *>(w))
    return true;
  // A label that opens something when clicked.
  auto *label = qobject_cast<QLabel *>(w);
  return label && label->cursor().shape() == Qt::PointingHandCursor;
}

// "objectName (Class)" of every interactive control under root without a name or a
// description, as the accessibility interface reports them.
QStringList unnamedControls(QWidget *root, int *count) {
  QStringList unnamed;
  for (QWidget *w : root->findChildren<QWidget *>()) {
    // Qt's own parts (the menu bar's extension button, a spin box's line edit, the scroll
    // bars in their containers, a table's select-all corner) stand for their owner.
    if (w->objectName().startsWith("qt_") || w->parentWidget()->objectName().startsWith("qt_") ||
        qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || w->inherits("QTableCornerButton"))
      continue;
    if (!interactive(w)) continue;
    ++*count;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    const bool named = face && !face->text(QAccessible::Name).trimmed().isEmpty();
    const bool described = face && !face->text(QAccessible::Description).trimmed().isEmpty();
    if (!named || !described)
      unnamed << QString("%1 (%2)%3%4")
                     .arg(w->objectName(), w->metaObject()->className(), named ? "" : " no name",
                          described ? "" : " no description");
  }
  return unnamed;
}

} // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

  PrivateHome home;

private slots:
  void initTestCase() { QVERIFY(home.enter()); }
  void cleanupTestCase() { home.leave(); }

  void everyInteractiveControlIsNamedAndDescribed() {
    auto form = startWindow();
    QVERIFY(form);
    // A frame with the angle buttons (Lorenz) and one with nine fields (Icon).
    for (const char *item : {"twolobe1", "Icon1", "Hopalong1"}) {
      form->onEquationChosen(kaleidra::procedureIndexOf(item));
      QVERIFY(waitIdle(*form));
      int count = 0;
      QStringList unnamed;
      for (QWidget *root :
           {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(form->optionsDialog),
            static_cast<QWidget *>(form->paletteEditor), static_cast<QWidget *>(form->aboutBox)})
        unnamed << unnamedControls(root, &count);
      QVERIFY(count > 40);
      for (const QString &control : unnamed) qWarning("%s", qPrintable(control));
      QVERIFY2(unnamed.isEmpty(), "the controls above lack a name or a description");
    }
  }

  // A caption names its field, and its mnemonic or a click on it reaches the field.
  void theCaptionsAreTheBuddiesOfTheirFields() {
    auto form = startWindow();
    QVERIFY(form);
    QVERIFY(form->currentFrame);
    int captions = 0;
    for (QLabel *label : form->currentFrame->findChildren<QLabel *>()) {
      if (!label->text().endsWith(" =")) continue;
      ++captions;
      QVERIFY(qobject_cast<DecimalSpinEdit *>(label->buddy()));
      QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label->buddy());
      QVERIFY(face->text(QAccessible::Name).startsWith(label->text().chopped(2)));
    }
    QCOMPARE(captions, 6); // Hopalong: x, y, a, b, c, exponent
    for (QWidget *field :
         {static_cast<QWidget *>(form->pointsEdit), static_cast<QWidget *>(form->colorCyclesEdit),
          static_cast<QWidget *>(form->stretchEdit),
          static_cast<QWidget *>(form->startPositionBar)}) {
      bool hasBuddy = false;
      for (QLabel *label : field->parentWidget()->findChildren<QLabel *>())
        hasBuddy = hasBuddy || label->buddy() == field;
      QVERIFY2(hasBuddy, qPrintable(field->objectName()));
    }
  }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
