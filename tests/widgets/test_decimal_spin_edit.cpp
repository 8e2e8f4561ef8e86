// The decimal spin edit: stepping through its buttons, the repeat timer, the keys it takes,
// read-only and editor-disabled edits, and where the button pair goes.
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

#include "control_test_support.h"
#include "numbers/number_text.h"
#include "widgets/decimal_spin_edit.h"

using namespace kaleidra::gui;

using namespace controltest;

namespace {

// The main window's step handler: one unit of the last written decimal.
void spinEditStep(DecimalSpinEdit *sender, std::int8_t direction) {
  // The direction is passed on unchanged, and the result replaces the whole text, even when it is
  // empty: "1.2.3" cannot be stepped, so the edit ends up empty with one beep.
  sender->setText(QString::fromStdString(
      kaleidra::incrementLastDigit(sender->text().toStdString(), direction)));
}

// Shared by every test through collectError(); init() clears it, so the sizes the tests compare
// count from zero.
QStringList reportedErrors;
void collectError(QWidget *, const std::exception &error) {
  reportedErrors << QString::fromUtf8(error.what());
}

// Sends one mouse event straight to the widget, so a position outside it, such as (-5, -5), still
// arrives, as it does for a button that has grabbed the mouse. The held buttons describe the state
// after the event: none after a release, the left one during a move. A move itself is caused by no
// button.
void mouseAt(QWidget *widget, QEvent::Type type, QPoint pos) {
  const Qt::MouseButtons buttons =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Leaves the button down, and with it the hold. The test has to end that hold again, by a release
// or otherwise, because cleanup() checks it.
void pressButton(QWidget *button) {
  QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void releaseButton(QWidget *button) {
  QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

} // namespace

// Works on a fresh edit for each test and each data row: init() builds it in a shown window with
// both step handlers set, and cleanup() destroys it. The tests press the real arrow buttons and
// then look at the text, the beeps, the reported errors and the hold state. Time is not waited
// for: a test gets the hold or throttle timer from the control and delivers its tick by hand. The
// step handlers, the error report and the beep hook are replaceable, and some tests swap the
// handlers for their own or for none.
class TestCustomSpinEdit : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void buttonsStepByTheLastDecimal_data();
  void buttonsStepByTheLastDecimal();
  void pressAndReleaseStepsOnce();
  void doubleClickStepsTwice_data();
  void doubleClickStepsTwice();
  void holdingRepeatsAfterTheFirstPause_data();
  void holdingRepeatsAfterTheFirstPause();
  void holdingPausesOffTheButton();
  void holdEndsWhenTheWindowLosesActivation();
  void incrementWithoutHandler_data();
  void incrementWithoutHandler();
  void failedStepIsReportedAndEndsTheHold();
  void arrowKeysInTheEditDoNotStep();
  void focusRectangleMovesOnlyWithTabStop();
  void keyFilter_data();
  void keyFilter();
  void pasteIsNotFiltered();
  void heldKeyIsThrottled_data();
  void heldKeyIsThrottled();
  void readOnlyBeepsOnSteps();
  void disabledEditorStillSteps();
  void pairIsPlacedBesideTheEdit_data();
  void pairIsPlacedBesideTheEdit();
  void pairScalesWithTheEdit();
  void pairFollowsTheEdit();
  void pairGoesWithTheEdit();
  void arrowGlyphs();

private:
  std::unique_ptr<QWidget> host;
  // Owned by host, which deletes it in cleanup(). A test that deletes it earlier sets this to
  // null.
  DecimalSpinEdit *edit = nullptr;
  // Looks the button up through the edit on each call, so it needs both a living edit and a living
  // pair; spinButtonPair() is null once the pair has been deleted.
  RepeatingArrowButton *up() const { return edit->spinButtonPair()->topButton(); }
  RepeatingArrowButton *down() const { return edit->spinButtonPair()->bottomButton(); }
};

// Qt Test runs this before each test and each data row. The geometry set here is the base of the
// numbers in the placement tests: the edit ends at 25 + 160 = 185, and the pair starts one pixel
// further, at 186.
void TestCustomSpinEdit::init() {
  countBeeps();
  reportedErrors.clear();
  setStepErrorReport(collectError);
  host = std::make_unique<QWidget>();
  host->resize(400, 120);
  edit = new DecimalSpinEdit(host.get());
  edit->setGeometry(25, 0, 160, 24);
  edit->setOnUpClick(spinEditStep);
  edit->setOnDownClick(spinEditStep);
  host->show();
  // The tests check visibility and the window's focus widget, so the window has to be on the
  // screen first. If this fails, Qt Test skips the test function.
  QVERIFY(QTest::qWaitForWindowExposed(host.get()));
}

void TestCustomSpinEdit::cleanup() {
  setStepErrorReport(nullptr);
  // The flag lies outside the edit and outlives it, so a hold left over here would reach into the
  // next test.
  QVERIFY(!spinButtonHeld);
  host.reset();
}

// The step is one unit of the last written digit, and the number keeps its form: "0.020" has three
// decimals and grows by 0.001, "9.99" carries into "10.00", and "1.5e-3" steps its mantissa while
// the exponent stays. Going up from "-0.01" must give "0.00" without a minus sign. Text that is no
// number becomes empty and beeps.
void TestCustomSpinEdit::buttonsStepByTheLastDecimal_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("upwards");
  QTest::addColumn<QString>("result");
  QTest::addColumn<int>("beepCount");
  QTest::newRow("0.020 up") << "0.020" << true << "0.021" << 0;
  QTest::newRow("9.99 up") << "9.99" << true << "10.00" << 0;
  QTest::newRow("0.55 up") << "0.55" << true << "0.56" << 0;
  QTest::newRow("1.5e-3 up") << "1.5e-3" << true << "1.6e-3" << 0;
  QTest::newRow("0 down") << "0" << false << "-1" << 0;
  QTest::newRow("-0.02 down") << "-0.02" << false << "-0.03" << 0;
  QTest::newRow("-0.01 up") << "-0.01" << true << "0.00" << 0;
  QTest::newRow("not a number") << "1.2.3" << true << "" << 1;
  QTest::newRow("empty") << "" << false << "" << 1;
}

void TestCustomSpinEdit::buttonsStepByTheLastDecimal() {
  QFETCH(QString, value);
  QFETCH(bool, upwards);
  QFETCH(QString, result);
  QFETCH(int, beepCount);
  edit->setText(value);
  // Created after the starting text is set, so that only the change made by the step is counted.
  QSignalSpy changes(edit, &QLineEdit::textChanged);
  RepeatingArrowButton *button = upwards ? up() : down();
  pressButton(button);
  QCOMPARE(edit->text(), result);
  QCOMPARE(beeps, beepCount);
  // QLineEdit emits textChanged only when the text differs. In the "empty" row the step writes ""
  // over "", so no signal is expected there.
  QCOMPARE(changes.count(), value == result ? 0 : 1);
  // The press has made the edit the window's focused control before it stepped.
  QCOMPARE(host->focusWidget(), edit);
  releaseButton(button);
  QCOMPARE(edit->text(), result);
}

// The step belongs to the press, and the release only ends the hold: 0.55 becomes 0.56 at once and
// is still 0.56 afterwards.
void TestCustomSpinEdit::pressAndReleaseStepsOnce() {
  edit->setText("0.55");
  QVERIFY(!spinButtonHeld);
  pressButton(up());
  QVERIFY(spinButtonHeld);
  QVERIFY(up()->isDown());
  QCOMPARE(edit->text(), QString("0.56"));
  releaseButton(up());
  QVERIFY(!spinButtonHeld);
  QVERIFY(!up()->isDown());
  QCOMPARE(edit->text(), QString("0.56"));
  // The press has created the timer and the release stops it without deleting it, so it can be
  // looked at here.
  QVERIFY(!up()->holdTimer()->isActive());
}

void TestCustomSpinEdit::doubleClickStepsTwice_data() {
  // Systems deliver the second press of a double click as a press followed by the
  // double click, or as the double click alone.
  QTest::addColumn<bool>("secondPressToo");
  QTest::newRow("press and double click") << true;
  QTest::newRow("double click only") << false;
}

void TestCustomSpinEdit::doubleClickStepsTwice() {
  QFETCH(bool, secondPressToo);
  edit->setText("5");
  const QPoint at = down()->rect().center();
  mouseAt(down(), QEvent::MouseButtonPress, at);
  mouseAt(down(), QEvent::MouseButtonRelease, at);
  // With this extra press the button gets three events that could each count as a press, yet the
  // value may go only from 5 to 4 to 3. Without it the double click has to make the second step
  // alone.
  if (secondPressToo) mouseAt(down(), QEvent::MouseButtonPress, at);
  mouseAt(down(), QEvent::MouseButtonDblClick, at);
  mouseAt(down(), QEvent::MouseButtonRelease, at);
  QCOMPARE(edit->text(), QString("3"));
}

void TestCustomSpinEdit::holdingRepeatsAfterTheFirstPause_data() {
  QTest::addColumn<int>("repeatInterval");
  // The interval the timer must have once the first pause is over. A repeat interval of 0 does not
  // mean ticks without a pause: the hold then falls back to 100 ms.
  QTest::addColumn<int>("holdInterval");
  QTest::newRow("repeat interval 200") << 200 << 200;
  QTest::newRow("repeat interval 0") << 0 << 100;
}

void TestCustomSpinEdit::holdingRepeatsAfterTheFirstPause() {
  QFETCH(int, repeatInterval);
  QFETCH(int, holdInterval);
  edit->setRepeatInterval(repeatInterval);
  edit->setText("0.55");
  QVERIFY(!up()->holdTimer()); // created by the first press
  pressButton(up());
  QCOMPARE(edit->text(), QString("0.56"));
  QTimer *timer = up()->holdTimer();
  QVERIFY(timer && timer->isActive());
  // The first pause is 400 ms in both rows, whatever the repeat interval is.
  QCOMPARE(timer->interval(), 400);

  // Held a little over a second at 200 ms: steps at 0, 400, 600, 800 and 1000 ms.
  const char *expected[] = {"0.57", "0.58", "0.59", "0.60"};
  for (const char *value : expected) {
    // The first tick ends the long pause: it switches the timer to the hold interval and steps as
    // well. As fire() refuses a stopped timer, each round also shows that the previous tick left
    // it running.
    QVERIFY(fire(timer));
    QCOMPARE(timer->interval(), holdInterval);
    QCOMPARE(edit->text(), QString(value));
  }
  releaseButton(up());
  QVERIFY(!timer->isActive());
  // Sent directly, because fire() would refuse the stopped timer. The tick must be ignored since
  // the button is no longer held, not just because the timer has stopped.
  QMetaObject::invokeMethod(timer, "timeout"); // a tick already queued at the release
  QCOMPARE(edit->text(), QString("0.60"));

  // The timer stays for the next press, which starts with the first pause again.
  pressButton(down());
  // This pair of strokes takes 0.60 down to 0.59, and the press that follows brings it back to
  // 0.60.
  releaseButton(down());
  pressButton(up());
  QCOMPARE(up()->holdTimer(), timer);
  QCOMPARE(timer->interval(), 400);
  releaseButton(up());
  QCOMPARE(edit->text(), QString("0.60"));
}

// Leaving the button with the mouse still down suspends the steps but not the hold. The press
// makes 7 into 8, two ticks outside change nothing, and the first tick after the return makes 9.
void TestCustomSpinEdit::holdingPausesOffTheButton() {
  edit->setText("7");
  pressButton(up());
  QTimer *timer = up()->holdTimer();
  mouseAt(up(), QEvent::MouseMove, QPoint(-5, -5));
  QVERIFY(!up()->isDown());
  // True only while the timer is active, so the timer keeps ticking while the pointer is outside.
  QVERIFY(fire(timer));
  QVERIFY(fire(timer));
  QCOMPARE(edit->text(), QString("8"));
  mouseAt(up(), QEvent::MouseMove, up()->rect().center());
  QVERIFY(up()->isDown());
  QVERIFY(fire(timer));
  QCOMPARE(edit->text(), QString("9"));
  // The release comes while the pointer is outside, and it has to end the hold all the same.
  mouseAt(up(), QEvent::MouseButtonRelease, QPoint(-5, -5));
  QVERIFY(!spinButtonHeld);
  QVERIFY(!timer->isActive());
}

void TestCustomSpinEdit::holdEndsWhenTheWindowLosesActivation() {
  // A message box opened by a step takes the mouse release away from the button.
  pressButton(up());
  QEvent deactivate(QEvent::WindowDeactivate);
  // No release follows in this test, so the deactivation alone has to clear the held flag, raise
  // the button and stop the timer; cleanup() would fail otherwise.
  QApplication::sendEvent(up(), &deactivate);
  QVERIFY(!spinButtonHeld);
  QVERIFY(!up()->isDown());
  QVERIFY(!up()->holdTimer()->isActive());
  QCOMPARE(edit->text(), QString("1"));
}

// Without a handler the edit adds or subtracts its step increment and writes the result in general
// form, so the notation of the old text is lost: "1e3" plus 1 gives "1001", and "0.020" minus 1
// gives "-0.98" with no trailing zero.
void TestCustomSpinEdit::incrementWithoutHandler_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<double>("increment");
  QTest::addColumn<bool>("upwards");
  QTest::addColumn<QString>("result");
  QTest::newRow("default increment") << "1" << 1.0 << true << "2";
  QTest::newRow("quarter up") << "0.5" << 0.25 << true << "0.75";
  QTest::newRow("below zero") << "0.1" << 0.2 << false << "-0.1";
  QTest::newRow("exponent form") << "1e3" << 1.0 << true << "1001";
  QTest::newRow("general form") << "0.020" << 1.0 << false << "-0.98";
}

void TestCustomSpinEdit::incrementWithoutHandler() {
  QFETCH(QString, value);
  QFETCH(double, increment);
  QFETCH(bool, upwards);
  QFETCH(QString, result);
  // Both handlers come from init() and have to be removed, or they would step by the last digit
  // and the increment would play no part.
  edit->setOnUpClick(nullptr);
  edit->setOnDownClick(nullptr);
  edit->setStepIncrement(increment);
  edit->setText(value);
  RepeatingArrowButton *button = upwards ? up() : down();
  pressButton(button);
  releaseButton(button);
  QCOMPARE(edit->text(), result);
}

void TestCustomSpinEdit::failedStepIsReportedAndEndsTheHold() {
  edit->setOnUpClick(nullptr);
  edit->setText("abc");
  // Without a handler, text that is no number raises an error instead of emptying the edit. The
  // error must reach collectError() with the offending text in its message, and the edit keeps
  // that text.
  pressButton(up());
  QCOMPARE(reportedErrors.size(), 1);
  QVERIFY(reportedErrors[0].contains("abc"));
  QCOMPARE(edit->text(), QString("abc"));
  // No repeat starts, and the edit is no longer stepped by the keyboard.
  QVERIFY(!spinButtonHeld);
  QVERIFY(!up()->isDown());
  // Either outcome is accepted: no timer was created, or there is one that does not run.
  QVERIFY(!up()->holdTimer() || !up()->holdTimer()->isActive());
  // The release after a failed press finds no hold to end and must not report a second error.
  releaseButton(up());
  QCOMPARE(reportedErrors.size(), 1);

  // A tick that fails stops the timer the same way.
  edit->setText("1");
  pressButton(up());
  QCOMPARE(edit->text(), QString("2"));
  // Changes the text in the middle of a hold, so that the next tick, not a press, is the step that
  // fails.
  edit->setText("x");
  QVERIFY(fire(up()->holdTimer()));
  QCOMPARE(reportedErrors.size(), 2);
  QVERIFY(!up()->holdTimer()->isActive());
  QVERIFY(!spinButtonHeld);
  releaseButton(up());
}

// An editable edit ignores the arrow keys silently; a read-only one beeps for them. Neither
// changes the text.
void TestCustomSpinEdit::arrowKeysInTheEditDoNotStep() {
  edit->setText("0.55");
  QTest::keyClick(edit, Qt::Key_Up);
  QTest::keyClick(edit, Qt::Key_Down);
  QCOMPARE(edit->text(), QString("0.55"));
  QCOMPARE(beeps, 0);
  edit->setReadOnly(true);
  QTest::keyClick(edit, Qt::Key_Up);
  QCOMPARE(beeps, 1);
  QCOMPARE(edit->text(), QString("0.55"));
}

// The pair remembers which half has its focus rectangle, at first the upper one. A press moves it
// only after setTabStop(true); before that the pair takes no focus and a press on the lower button
// leaves the rectangle above.
void TestCustomSpinEdit::focusRectangleMovesOnlyWithTabStop() {
  SpinButtonPair *pair = edit->spinButtonPair();
  QCOMPARE(pair->focusButton(), up());
  pressButton(down());
  releaseButton(down());
  QCOMPARE(pair->focusButton(), up());
  QCOMPARE(pair->focusPolicy(), Qt::NoFocus);
  pair->setTabStop(true);
  pressButton(down());
  releaseButton(down());
  QCOMPARE(pair->focusButton(), down());
  // The pair's own keys step only while a button is held, which the keyboard never does.
  edit->setText("4");
  QTest::keyClick(pair, Qt::Key_Up);
  QCOMPARE(pair->focusButton(), up());
  QTest::keyClick(pair, Qt::Key_Space);
  QCOMPARE(edit->text(), QString("4"));
}

// Each row types one key behind "12". A refused key leaves "12" and beeps once, so the two last
// columns belong together, with one exception: Escape changes nothing but is no error and stays
// silent, even with the editor off. With the editor off, Backspace is refused just as a digit is.
void TestCustomSpinEdit::keyFilter_data() {
  QTest::addColumn<bool>("integerOnly");
  QTest::addColumn<bool>("editorEnabled");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("result"); // of typing at the end of "12"
  QTest::addColumn<int>("beepCount");
  QTest::newRow("digit") << false << true << int(Qt::Key_3) << "3"
                         << "123" << 0;
  QTest::newRow("minus") << false << true << int(Qt::Key_Minus) << "-"
                         << "12-" << 0;
  QTest::newRow("exponent") << false << true << int(Qt::Key_E) << "E"
                            << "12E" << 0;
  QTest::newRow("letter") << false << true << int(Qt::Key_X) << "x"
                          << "12" << 1;
  QTest::newRow("enter") << false << true << int(Qt::Key_Return) << "\r"
                         << "12" << 1;
  QTest::newRow("minus, integers only") << true << true << int(Qt::Key_Minus) << "-"
                                        << "12" << 1;
  QTest::newRow("point, integers only") << true << true << int(Qt::Key_Period) << "."
                                        << "12" << 1;
  QTest::newRow("digit, integers only") << true << true << int(Qt::Key_9) << "9"
                                        << "129" << 0;
  QTest::newRow("digit, editor off") << false << false << int(Qt::Key_3) << "3"
                                     << "12" << 1;
  QTest::newRow("backspace") << false << true << int(Qt::Key_Backspace) << "\b"
                             << "1" << 0;
  QTest::newRow("backspace, editor off") << false << false << int(Qt::Key_Backspace) << "\b"
                                         << "12" << 1;
  QTest::newRow("escape, editor off") << false << false << int(Qt::Key_Escape) << "\x1b"
                                      << "12" << 0;
}

void TestCustomSpinEdit::keyFilter() {
  QFETCH(bool, integerOnly);
  QFETCH(bool, editorEnabled);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(QString, result);
  QFETCH(int, beepCount);
  edit->setIntegerOnly(integerOnly);
  edit->setEditorEnabled(editorEnabled);
  // Set from code, the text is accepted even with the editor off. The cursor ends up behind it,
  // which is why a digit is appended and Backspace removes the 2.
  edit->setText("12");
  press(edit, Qt::Key(key), text);
  // Sent before the beeps are counted, so a release that beeped a second time would show.
  release(edit, Qt::Key(key), text);
  QCOMPARE(edit->text(), result);
  QCOMPARE(beeps, beepCount);
}

void TestCustomSpinEdit::pasteIsNotFiltered() {
  edit->setIntegerOnly(true);
  // Whatever the edit holds at the start is replaced by the paste, so the result is exactly the
  // clipboard's text. Typed one by one, its minus and point would both be refused with integers
  // only.
  edit->selectAll();
  QGuiApplication::clipboard()->setText("-2.5");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit->text(), QString("-2.5"));
  QCOMPARE(beeps, 0);
}

// One press and three repeats follow each other at once. At 200 ms all three repeats fall into the
// first interval and only one "5" stays; at 0 there is no throttle and all four arrive.
void TestCustomSpinEdit::heldKeyIsThrottled_data() {
  QTest::addColumn<int>("repeatInterval");
  QTest::addColumn<QString>("afterRepeats");
  QTest::newRow("repeat interval 200") << 200 << "5";
  QTest::newRow("repeat interval 0") << 0 << "5555";
}

void TestCustomSpinEdit::heldKeyIsThrottled() {
  QFETCH(int, repeatInterval);
  QFETCH(QString, afterRepeats);
  edit->setRepeatInterval(repeatInterval);
  edit->setText("");
  press(edit, Qt::Key_5, "5");
  for (int i = 0; i < 3; ++i) repeatPress(edit, Qt::Key_5, "5");
  QCOMPARE(edit->text(), afterRepeats);
  QCOMPARE(edit->keyThrottle(), repeatInterval > 0);
  if (repeatInterval > 0) {
    QCOMPARE(edit->throttleTimer()->interval(), repeatInterval);
    // The tick lets exactly the next repeat through, which makes "55" without waiting for the
    // interval.
    QVERIFY(fire(edit->throttleTimer()));
    repeatPress(edit, Qt::Key_5, "5");
    QCOMPARE(edit->text(), QString("55"));
  }
  release(edit, Qt::Key_5, "5");
  QVERIFY(!edit->keyThrottle());
  // The release removes the timer altogether; with an interval of 0 there was none to begin with.
  QVERIFY(!edit->throttleTimer());
  QCOMPARE(beeps, 0);
}

void TestCustomSpinEdit::readOnlyBeepsOnSteps() {
  int requests = 0;
  // Replaces the handler of init() with one that only counts. It refers to a local variable, so
  // the button has to be released before this function returns.
  edit->setOnUpClick([&](DecimalSpinEdit *, std::int8_t) { ++requests; });
  edit->setReadOnly(true);
  edit->setText("0.55");
  pressButton(up());
  QCOMPARE(beeps, 1);
  // A read-only edit still enters the hold, and each tick beeps like the press did, without
  // calling the handler.
  QVERIFY(fire(up()->holdTimer()));
  QCOMPARE(beeps, 2);
  releaseButton(up());
  QCOMPARE(requests, 0);

  // Typing and pasting change nothing either.
  QGuiApplication::clipboard()->setText("9");
  QTest::keyClick(edit, '7');
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit->text(), QString("0.55"));
}

void TestCustomSpinEdit::disabledEditorStillSteps() {
  edit->setEditorEnabled(false);
  edit->setText("0.55");
  // With the cursor at the front Delete would have a character to remove, and the selection made
  // below gives the cut something to take. Otherwise the unchanged text would prove nothing.
  edit->setCursorPosition(0);
  QGuiApplication::clipboard()->setText("9");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(edit->text(), QString("0.55"));
  // Only editing by the user is switched off; the buttons still change the text.
  pressButton(up());
  releaseButton(up());
  QCOMPARE(edit->text(), QString("0.56"));
}

// The pair starts one pixel right of the edit and one below its top, both shifted by the offsets,
// and is two pixels lower than the edit plus the height offset. For "offsets" that is 10 + 100 + 1
// - 3 = 108, 30 + 1 + 4 = 35 and 24 - 2 + 2 = 24. Low edits get more than this rule gives, 14
// instead of 13 and 12 instead of 10, and a button width of 10 is widened to 15.
void TestCustomSpinEdit::pairIsPlacedBesideTheEdit_data() {
  QTest::addColumn<QRect>("editBounds");
  QTest::addColumn<int>("buttonWidth");
  QTest::addColumn<int>("heightOffset");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("top");
  QTest::addColumn<QRect>("pairBounds");
  QTest::newRow("design size") << QRect(25, 0, 160, 24) << 20 << 0 << 0 << 0
                               << QRect(186, 1, 20, 22);
  QTest::newRow("offsets") << QRect(10, 30, 100, 24) << 18 << 2 << -3 << 4
                           << QRect(108, 35, 18, 24);
  QTest::newRow("low edit") << QRect(0, 0, 50, 15) << 20 << 0 << 0 << 0 << QRect(51, 1, 20, 14);
  QTest::newRow("very low edit") << QRect(0, 0, 50, 12) << 20 << 0 << 0 << 0
                                 << QRect(51, 1, 20, 12);
  QTest::newRow("narrow pair") << QRect(0, 0, 50, 24) << 10 << 0 << 0 << 0 << QRect(51, 1, 15, 22);
}

void TestCustomSpinEdit::pairIsPlacedBesideTheEdit() {
  QFETCH(QRect, editBounds);
  QFETCH(int, buttonWidth);
  QFETCH(int, heightOffset);
  QFETCH(int, left);
  QFETCH(int, top);
  QFETCH(QRect, pairBounds);
  edit->setGeometry(editBounds);
  edit->setButtonWidth(buttonWidth);
  edit->setButtonHeightOffset(heightOffset);
  edit->setButtonLeft(left);
  edit->setButtonTop(top);
  SpinButtonPair *pair = edit->spinButtonPair();
  // The pair is a sibling of the edit, not its child, so both geometries are in the host's
  // coordinates.
  QCOMPARE(pair->parentWidget(), host.get());
  QCOMPARE(pair->geometry(), pairBounds);
  // The halves overlap by one pixel.
  const int w = pairBounds.width(), h = pairBounds.height();
  // At a height of 22 the upper half covers rows 0 to 10 and the lower one rows 10 to 21, so row
  // 10 belongs to both.
  QCOMPARE(pair->topButton()->geometry(), QRect(0, 0, w, h / 2));
  QCOMPARE(pair->bottomButton()->geometry(), QRect(0, h / 2 - 1, w, h - h / 2 + 1));
}

void TestCustomSpinEdit::pairScalesWithTheEdit() {
  edit->setButtonLeft(3);
  edit->setButtonTop(-1);
  QFont font = edit->font();
  font.setPixelSize(13);
  edit->setFont(font);
  // The factor is 144 / 120 = 1.2. Bounds and font size are rounded, 24 to 28.8 to 29 and 13 to
  // 15.6 to 16, while the button offsets are truncated, 3 to 3.6 to 3. The pair is then placed
  // anew from the scaled values: 30 + 192 + 1 + 3 = 226.
  edit->scaleBy(144, 120);
  QCOMPARE(edit->geometry(), QRect(30, 0, 192, 29));
  QCOMPARE(edit->ButtonWidth(), 24);
  QCOMPARE(edit->ButtonLeft(), 3);
  QCOMPARE(edit->ButtonTop(), -1);
  QCOMPARE(edit->font().pixelSize(), 16);
  QCOMPARE(edit->spinButtonPair()->geometry(), QRect(226, 0, 24, 27));
  // Scales the values already scaled, not the original ones: the height goes from 29 to 19.33 and
  // so to 19, and the left offset from 3 to 2.
  edit->scaleBy(96, 144);
  QCOMPARE(edit->geometry(), QRect(20, 0, 128, 19));
  QCOMPARE(edit->ButtonWidth(), 16);
  QCOMPARE(edit->ButtonLeft(), 2);
  QCOMPARE(edit->ButtonTop(), 0); // -1 * 96 div 144 truncates towards zero
}

void TestCustomSpinEdit::pairFollowsTheEdit() {
  SpinButtonPair *pair = edit->spinButtonPair();
  QVERIFY(pair->isVisible());
  edit->move(40, 50);
  // 40 + 160 + 1 = 201. After the resize to a width of 100 the left side is 40 + 100 + 1 = 141,
  // and the height is 30 - 2 = 28.
  QCOMPARE(pair->geometry(), QRect(201, 51, 20, 22));
  edit->resize(100, 30);
  QCOMPARE(pair->geometry(), QRect(141, 51, 20, 28));
  // Moved from outside (by a frame scaling all its children, say), it returns.
  pair->setGeometry(0, 0, 40, 40);
  QCOMPARE(pair->geometry(), QRect(141, 51, 20, 28));

  edit->hide();
  QVERIFY(!pair->isVisible());
  edit->show();
  QVERIFY(pair->isVisible());

  edit->setEnabled(false);
  QVERIFY(!pair->isEnabled());
  edit->setEnabled(true);
  QVERIFY(pair->isEnabled());

  QWidget other(host.get());
  other.setGeometry(0, 60, 300, 60);
  other.show();
  // Qt hides a widget when its parent changes, hence the show() below. The pair has to move to the
  // new parent along with the edit.
  edit->setParent(&other);
  QCOMPARE(pair->parentWidget(), &other);
  edit->show();
  QVERIFY(pair->isVisible());
  // The edit must leave before the local widget is destroyed at the end of this function, since a
  // QWidget deletes its children.
  edit->setParent(host.get());
}

void TestCustomSpinEdit::pairGoesWithTheEdit() {
  // A QPointer turns null when its object is destroyed, which shows that deleting the edit deletes
  // the pair too.
  QPointer<SpinButtonPair> pair = edit->spinButtonPair();
  delete edit;
  edit = nullptr;
  QVERIFY(pair.isNull());

  // Destroyed together with their parent, whichever goes first.
  auto *frame = new QWidget(host.get());
  new DecimalSpinEdit(frame);
  auto *lonely = new DecimalSpinEdit(frame);
  // An edit has to outlive its pair: it forgets the pointer, and the placement, interval and
  // scaling calls below must all work without one.
  delete lonely->spinButtonPair();
  QVERIFY(!lonely->spinButtonPair());
  lonely->setGeometry(0, 30, 50, 20);
  lonely->setRepeatInterval(200);
  lonely->scaleBy(2, 1);
  // Deletes one edit that still has its pair and one that has lost it. Edit and pair are both
  // children of the frame, so neither may be deleted twice.
  delete frame;
}

void TestCustomSpinEdit::arrowGlyphs() {
  SpinButtonPair *pair = edit->spinButtonPair();
  const QImage upArrow = pair->UpGlyph().toImage();
  const QImage downArrow = pair->DownGlyph().toImage();
  QCOMPARE(upArrow.size(), QSize(9, 6));
  QCOMPARE(downArrow.size(), QSize(9, 6));
  // The up arrow is narrow at the top and wide at the bottom; the down arrow the reverse.
  QCOMPARE(qAlpha(upArrow.pixel(0, 5)), 255);
  QCOMPARE(qAlpha(upArrow.pixel(0, 1)), 0);
  // Column 4 is the middle of the nine, so the second row is already filled there while its left
  // end is still transparent.
  QCOMPARE(qAlpha(upArrow.pixel(4, 1)), 255);
  QCOMPARE(qAlpha(downArrow.pixel(0, 0)), 255);
  QCOMPARE(qAlpha(downArrow.pixel(0, 4)), 0);

  QPixmap own(18, 6);
  own.fill(Qt::red);
  pair->setUpGlyph(own);
  pair->setUpNumGlyphs(2);
  QCOMPARE(pair->UpGlyph().size(), QSize(18, 6));
  QCOMPARE(pair->UpNumGlyphs(), 2);
  // An empty pixmap brings the built-in arrow back and also resets the glyph count from 2 to 1.
  pair->setUpGlyph(QPixmap());
  QCOMPARE(pair->UpGlyph().toImage(), upArrow);
  QCOMPARE(pair->UpNumGlyphs(), 1);
  // Painting every state must not fail, whatever the glyph count.
  pair->setUpGlyph(own);
  pair->setUpNumGlyphs(3);
  pressButton(up());
  // grab() paints the widget into a pixmap, here in the pressed state. Disabling the edit disables
  // its buttons as well, which gives the disabled state below.
  up()->grab();
  releaseButton(up());
  edit->setEnabled(false);
  up()->grab();
  down()->grab();
}

QTEST_MAIN(TestCustomSpinEdit)
#include "test_decimal_spin_edit.moc"
