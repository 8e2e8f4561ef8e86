// The delayed-change edit: its key filter, the change event per accepted key, and the
// throttle of held-down keys.
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "control_test_support.h"
#include "widgets/delayed_edit.h"

using namespace kaleidra::gui;

using namespace controltest;

// Sends single key, input method and focus events to an edit that each test creates for itself,
// then compares its text, the number of textChanged signals and the beeps. Most edits are never
// shown, because the events go straight to the widget; the dialog and focus tests need a real
// window. The difference between a new stroke and an auto-repeated one matters throughout, as only
// repeats are throttled. The throttle timer is ticked by hand rather than waited for.
class TestSlowEdit : public QObject {
  Q_OBJECT

private slots:
  // Runs before each data row too, so a beep count never carries over.
  void init() { countBeeps(); }

  void keyFilter_data();
  void keyFilter();
  void commandStrokesAndPasteAreNotFiltered();
  void inputMethodTextIsFiltered();
  void enterBelongsToTheDialogsDefaultButton();
  void everyAcceptedKeyChangesAtOnce();
  void heldKeyRepeatsOncePerInterval();
  void newStrokesAreNeverThrottled();
  void noThrottleWithoutInterval();
  void autoSelectOnEntry_data();
  void autoSelectOnEntry();
};

void TestSlowEdit::keyFilter_data() {
  QTest::addColumn<bool>("integerOnly");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("result"); // of typing at the end of "12"
  QTest::addColumn<int>("beepCount");

  // One key with its expected text in either mode, "number" for the normal filter and "integer"
  // for integers only. Null means the key is refused: the text stays "12" and one beep is due.
  // "12" written out, as for Escape, means the key is accepted without changing anything, so no
  // beep is due.
  struct Row {
    const char *name;
    int key;
    const char *text;
    const char *number, *integer;
  };
  const Row rows[] = {
      {"digit", Qt::Key_5, "5", "125", "125"},
      {"minus", Qt::Key_Minus, "-", "12-", nullptr},
      {"plus", Qt::Key_Plus, "+", "12+", nullptr},
      {"point", Qt::Key_Period, ".", "12.", nullptr},
      {"small e", Qt::Key_E, "e", "12e", nullptr},
      {"capital E", Qt::Key_E, "E", "12E", nullptr},
      {"letter", Qt::Key_A, "a", nullptr, nullptr},
      {"comma", Qt::Key_Comma, ",", nullptr, nullptr},
      {"space", Qt::Key_Space, " ", nullptr, nullptr},
      {"enter", Qt::Key_Return, "\r", nullptr, nullptr},
      {"keypad enter", Qt::Key_Enter, "\r", nullptr, nullptr},
      {"backspace", Qt::Key_Backspace, "\b", "1", "1"},
      {"escape", Qt::Key_Escape, "\x1b", "12", "12"},
      {"delete at the end", Qt::Key_Delete, "\x7f", "12", "12"},
  };
  // Each key gives two rows. "minus" expects "12-" and no beep, and "minus, integers only" expects
  // "12" and one beep.
  for (const Row &row : rows) {
    for (bool integerOnly : {false, true}) {
      const char *result = integerOnly ? row.integer : row.number;
      QTest::addRow("%s%s", row.name, integerOnly ? ", integers only" : "")
          << integerOnly << row.key << QString::fromLatin1(row.text)
          << QString::fromLatin1(result ? result : "12") << (result ? 0 : 1);
    }
  }
}

void TestSlowEdit::keyFilter() {
  QFETCH(bool, integerOnly);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(QString, result);
  QFETCH(int, beepCount);
  DelayedEdit edit;
  edit.setIntegerOnly(integerOnly);
  edit.setText("12");
  // The edit has no parent here, so there is no default button that Enter could go to, and Enter
  // beeps.
  press(&edit, Qt::Key(key), text);
  release(&edit, Qt::Key(key), text);
  QCOMPARE(edit.text(), result);
  QCOMPARE(beeps, beepCount);
}

void TestSlowEdit::commandStrokesAndPasteAreNotFiltered() {
  DelayedEdit edit;
  edit.setIntegerOnly(true);
  edit.setText("345");
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  // Replaces the selected "345". Had the filter swallowed Ctrl+A, the text would now be "3457".
  QTest::keyClick(&edit, '7');
  QCOMPARE(edit.text(), QString("7"));

  // Pasted text is taken as it is; only the code that converts it notices.
  QGuiApplication::clipboard()->setText("-2.5e");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit.text(), QString("7-2.5e"));
  QCOMPARE(beeps, 0);
}

void TestSlowEdit::inputMethodTextIsFiltered() {
  DelayedEdit edit;
  edit.setIntegerOnly(true);
  // Text committed by an input method is accepted or refused as a whole: the "x" in "1x" also
  // costs the valid "1", and there is one beep for the commit, not one per character.
  QInputMethodEvent rejected;
  rejected.setCommitString("1x");
  QApplication::sendEvent(&edit, &rejected);
  QCOMPARE(edit.text(), QString());
  QCOMPARE(beeps, 1);
  QInputMethodEvent accepted;
  accepted.setCommitString("42");
  QApplication::sendEvent(&edit, &accepted);
  QCOMPARE(edit.text(), QString("42"));
  QCOMPARE(beeps, 1);
}

void TestSlowEdit::enterBelongsToTheDialogsDefaultButton() {
  QDialog dialog;
  auto *ok = new QPushButton("OK", &dialog);
  // As long as the dialog has a default button, Enter passes through the edit and clicks it, with
  // no beep. Once the button is no longer the default, the same key is refused like any other
  // unsuitable one.
  ok->setDefault(true);
  auto *edit = new DelayedEdit(&dialog);
  edit->move(0, 40);
  QSignalSpy clicked(ok, &QPushButton::clicked);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(beeps, 0);

  ok->setDefault(false);
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(beeps, 1);
}

void TestSlowEdit::everyAcceptedKeyChangesAtOnce() {
  DelayedEdit edit;
  edit.setIntegerOnly(true);
  edit.setRepeatInterval(200);
  QSignalSpy changes(&edit, &QLineEdit::textChanged);
  // Five separate strokes: the minus and the "x" are refused with a beep each, and the three
  // digits give one signal each. The interval of 200 ms does not hold them back, as none of them
  // is a repeat.
  QTest::keyClicks(&edit, "1-2x3");
  QCOMPARE(edit.text(), QString("123"));
  QCOMPARE(changes.count(), 3);
  QCOMPARE(changes.last().at(0).toString(), QString("123"));
  QCOMPARE(beeps, 2);
}

void TestSlowEdit::heldKeyRepeatsOncePerInterval() {
  DelayedEdit edit;
  edit.setIntegerOnly(true);
  edit.setRepeatInterval(200);
  QSignalSpy changes(&edit, &QLineEdit::textChanged);

  // The first press is taken at once and starts the throttle for the repeats that follow.
  press(&edit, Qt::Key_0, "0");
  QCOMPARE(edit.text(), QString("0"));
  QVERIFY(edit.keyThrottle());
  QVERIFY(edit.throttleTimer());
  QCOMPARE(edit.throttleTimer()->interval(), 200);
  QVERIFY(edit.throttleTimer()->isActive());

  // Repeats before the interval has passed are dropped silently, including the release
  // that some systems send before each repeat.
  for (int i = 0; i < 3; ++i) {
    // A release marked as auto-repeat must not end the throttle, or the repeat right after it
    // would get through.
    repeatRelease(&edit, Qt::Key_0, "0");
    repeatPress(&edit, Qt::Key_0, "0");
  }
  QCOMPARE(edit.text(), QString("0"));
  QCOMPARE(changes.count(), 1);
  QCOMPARE(beeps, 0);

  QVERIFY(fire(edit.throttleTimer()));
  QVERIFY(!edit.keyThrottle());
  QVERIFY(!edit.throttleTimer()->isActive());
  // After the tick one repeat is accepted, and it starts the throttle again, so the next one is
  // dropped.
  repeatPress(&edit, Qt::Key_0, "0");
  QCOMPARE(edit.text(), QString("00"));
  QCOMPARE(changes.count(), 2);
  QVERIFY(edit.keyThrottle());
  QVERIFY(edit.throttleTimer()->isActive());
  repeatPress(&edit, Qt::Key_0, "0");
  QCOMPARE(edit.text(), QString("00"));

  // Releasing the key ends the throttle and removes its timer.
  release(&edit, Qt::Key_0, "0");
  QVERIFY(!edit.keyThrottle());
  QVERIFY(!edit.throttleTimer());
  // A new press after the real release is taken immediately, without waiting for the rest of the
  // interval.
  press(&edit, Qt::Key_0, "0");
  QCOMPARE(edit.text(), QString("000"));
  QCOMPARE(changes.count(), 3);
}

void TestSlowEdit::newStrokesAreNeverThrottled() {
  // Fast typing presses the next key before the previous one is released.
  DelayedEdit edit;
  edit.setRepeatInterval(200);
  press(&edit, Qt::Key_1, "1");
  press(&edit, Qt::Key_2, "2");
  release(&edit, Qt::Key_1, "1");
  press(&edit, Qt::Key_3, "3");
  // This is the only repeat here and the only stroke dropped; otherwise the text would end in
  // "33".
  repeatPress(&edit, Qt::Key_3, "3");
  QCOMPARE(edit.text(), QString("123"));
}

void TestSlowEdit::noThrottleWithoutInterval() {
  DelayedEdit edit;
  edit.setIntegerOnly(true);
  press(&edit, Qt::Key_7, "7");
  // No interval has been set, so the press and all four repeats count, which makes five digits.
  for (int i = 0; i < 4; ++i) repeatPress(&edit, Qt::Key_7, "7");
  QCOMPARE(edit.text(), QString("77777"));
  QVERIFY(!edit.keyThrottle());
  QVERIFY(!edit.throttleTimer());
}

// With auto select on, entering by Tab or from code selects the text, but a mouse press does not.
// The "tab, auto select off" row matters because QLineEdit selects its text on Tab by itself, and
// the edit has to prevent that.
void TestSlowEdit::autoSelectOnEntry_data() {
  QTest::addColumn<bool>("autoSelect");
  QTest::addColumn<int>("reason");
  QTest::addColumn<bool>("selected");
  QTest::newRow("tab") << true << int(Qt::TabFocusReason) << true;
  QTest::newRow("from code") << true << int(Qt::OtherFocusReason) << true;
  QTest::newRow("mouse press in the edit") << true << int(Qt::MouseFocusReason) << false;
  QTest::newRow("tab, auto select off") << false << int(Qt::TabFocusReason) << false;
  QTest::newRow("from code, auto select off") << false << int(Qt::OtherFocusReason) << false;
}

void TestSlowEdit::autoSelectOnEntry() {
  QFETCH(bool, autoSelect);
  QFETCH(int, reason);
  QFETCH(bool, selected);
  QWidget host;
  auto *other = new QLineEdit(&host);
  auto *edit = new DelayedEdit(&host);
  edit->move(0, 40);
  edit->setText("1000000");
  edit->setAutoSelect(autoSelect);
  host.show();
  host.activateWindow();
  // A widget receives the keyboard focus only in the active window, so this has to come before the
  // focus moves.
  QVERIFY(QTest::qWaitForWindowActive(&host));
  // The focus starts in the other field, so that the later setFocus() is a real entry with the
  // row's reason. Deselecting first makes sure that a selection found at the end comes from that
  // entry.
  other->setFocus();
  edit->deselect();
  edit->setFocus(Qt::FocusReason(reason));
  QVERIFY(edit->hasFocus());
  QCOMPARE(edit->hasSelectedText(), selected);
}

QTEST_MAIN(TestSlowEdit)
#include "test_delayed_edit.moc"
