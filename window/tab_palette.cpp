// The "Palette" tab: the colouring controls every draw reads (colour cycles, start
// position, stretch, histogram equalization), the palette strip, the histogram graph and
// its statistics labels, and the animate and repaint buttons.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "widgets/decimal_spin_edit.h"
#include "engine/ProcUnit1.h"
#include "window/main_window.h"
#include "widgets/panels.h"

using namespace kaleidra::gui;

void MainWindow::buildPaletteTab() {
  const DesignScale &s = scale_;
  QWidget *box = ScrollBox3Contents;

  PanelImage3 = new BevelPanel(box);
  PanelImage3->setObjectName("PanelImage3");
  PanelImage3->setBevels(Bevel::lowered, Bevel::none, 1);
  PanelImage3->setGeometry(s(20), s(20), s(256) + 2, s(12) + 2);
  Image3 = new ImageView(PanelImage3);
  Image3->setObjectName("Image3");
  Image3->setGeometry(1, 1, s(256), s(12));

  auto *cyclesLabel = new QLabel("color cycles:", box);
  placeAt(cyclesLabel, s, 20, 56);
  CustomSpinEdit1 = new DecimalSpinEdit(box);
  CustomSpinEdit1->setObjectName("CustomSpinEdit1");
  CustomSpinEdit1->setValue("1.0");
  CustomSpinEdit1->setGeometry(124, 52, 100, 24); // design values, then scaled
  CustomSpinEdit1->ScaleBy(s.m, s.d);

  auto *startLabel = new QLabel("start position:", box);
  placeAt(startLabel, s, 20, 92);
  TrackBar2 = new QSlider(Qt::Horizontal, box);
  TrackBar2->setObjectName("TrackBar2");
  TrackBar2->setRange(0, kaleidra::startPositionMax);
  TrackBar2->setSingleStep(10);
  TrackBar2->setPageStep(100);
  TrackBar2->setTickInterval(100);
  TrackBar2->setTickPosition(QSlider::TicksBelow);
  place(TrackBar2, s, 116, 84, 160, 37);
  Label1 = new QLabel("0", box);
  Label1->setObjectName("Label1");
  placeAt(Label1, s, 282, 96);

  auto *stretchLabel = new QLabel("stretch:", box);
  placeAt(stretchLabel, s, 20, 136);
  CustomSpinEdit2 = new DecimalSpinEdit(box);
  CustomSpinEdit2->setObjectName("CustomSpinEdit2");
  CustomSpinEdit2->setValue("0.0");
  CustomSpinEdit2->setGeometry(124, 132, 100, 24);
  CustomSpinEdit2->ScaleBy(s.m, s.d);

  SpeedButton1 = new QToolButton(box);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setToolTip("animate image");
  SpeedButton1->setCheckable(true);
  place(SpeedButton1, s, 20, 172, 52, 52);
  SpeedButton1->hide();
  BitBtn1 = new QPushButton(box);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setToolTip("repaint image");
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  place(BitBtn1, s, 80, 172, 52, 52);
  Label5 = new QLabel("palette editor...", box);
  Label5->setObjectName("Label5");
  QFont underlined = Label5->font();
  underlined.setUnderline(true);
  Label5->setFont(underlined);
  Label5->setCursor(Qt::PointingHandCursor);
  placeAt(Label5, s, 152, 190);
  // The animation, the repaint button and the palette editor are not built yet.
  BitBtn1->setEnabled(false);
  Label5->setEnabled(false);

  PanelImage4 = new BevelPanel(box);
  PanelImage4->setObjectName("PanelImage4");
  PanelImage4->setBevels(Bevel::lowered, Bevel::none, 1);
  PanelImage4->setGeometry(s(12), s(240), s(280) + 2, s(100) + 2);
  Image4 = new ImageView(PanelImage4);
  Image4->setObjectName("Image4");
  Image4->setGeometry(1, 1, s(280), s(100));

  CheckBox5 = new QCheckBox("histogram equalization", box);
  CheckBox5->setObjectName("CheckBox5");
  CheckBox5->setLayoutDirection(Qt::RightToLeft);
  CheckBox5->setChecked(true);
  placeAt(CheckBox5, s, 20, 352);
  Label3 = new QLabel("hitMax =", box);
  Label3->setObjectName("Label3");
  Label3->setMinimumWidth(s(120));
  placeAt(Label3, s, 20, 380);
  Label4 = new QLabel("median =", box);
  Label4->setObjectName("Label4");
  Label4->setMinimumWidth(s(120));
  placeAt(Label4, s, 160, 380);
}
