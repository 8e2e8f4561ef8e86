// Small widgets of the main window that Qt lacks as such: a bevelled panel, an image that
// shows a picture stretched to its size, and a status bar of fixed-width panels.
#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;

namespace kaleidra::gui {

enum class Bevel { none, lowered, raised };

struct DesignScale;

// A red bold "!" at a design position: the field beside it can make a draw take long.
QLabel *makeWarningMark(QWidget *parent, const DesignScale &s, int left, int top);

// A panel with an outer and an inner bevel of a given width and a background colour.
class BevelPanel : public QWidget {
  Q_OBJECT
public:
  explicit BevelPanel(QWidget *parent = nullptr);
  void setBevels(Bevel outer, Bevel inner, int width);
  void setColor(const QColor &color);
  QColor color() const { return color_; }
  // Space the bevels take on each side.
  int borderWidth() const;
  int bevelWidth() const { return width_; }

protected:
  void paintEvent(QPaintEvent *) override;

private:
  Bevel outer_ = Bevel::none, inner_ = Bevel::none;
  int width_ = 1;
  QColor color_;
};

// Shows the picture its source gives, stretched to the widget's size. The source wraps
// memory owned elsewhere, so it is asked afresh at every paint.
class ImageView : public QWidget {
  Q_OBJECT
public:
  explicit ImageView(QWidget *parent = nullptr);
  void setSource(std::function<QImage()> source);
  QImage picture() const { return source_ ? source_() : QImage(); }

signals:
  void mousePressed(QMouseEvent *event);
  void mouseMoved(QMouseEvent *event);
  void mouseReleased(QMouseEvent *event);

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *event) override { emit mousePressed(event); }
  void mouseMoveEvent(QMouseEvent *event) override { emit mouseMoved(event); }
  void mouseReleaseEvent(QMouseEvent *event) override { emit mouseReleased(event); }

private:
  std::function<QImage()> source_;
};

// A status bar of panels of fixed widths; the text of each panel is set by index.
class PanelStatusBar : public QWidget {
  Q_OBJECT
public:
  explicit PanelStatusBar(QWidget *parent = nullptr);
  void setPanelWidths(std::vector<int> widths);
  QString panelText(int index) const;
  void setPanelText(int index, const QString &text);
  // Whether the panel shows its whole text; a longer one ends in "…" and is shown whole
  // as the panel's tooltip.
  bool panelTextFits(int index) const;

protected:
  void paintEvent(QPaintEvent *) override;
  bool event(QEvent *event) override;

private:
  QRect textBox(int index) const;
  std::vector<int> widths_;
  QStringList texts_;
};

} // namespace kaleidra::gui

namespace kaleidra::gui {

// The system's application-workspace colour: behind the image in the normal window.
QColor applicationWorkspaceColor(const QPalette &palette);

// The main window's client area: it lays out its aligned children when it is resized.
class ClientArea : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  std::function<void()> onResize;
  // Painted here rather than set in the palette, which every control inside would inherit;
  // invalid: the application workspace colour of the current palette.
  QColor background;

protected:
  void resizeEvent(QResizeEvent *) override {
    if (onResize) onResize();
  }
  void paintEvent(QPaintEvent *) override;
};

} // namespace kaleidra::gui
