/*
 * Builds a frameless tool window with four centred lines of text and a Close button. The
 * constructor does all the work: one local helper makes the labels, another tints them, and a
 * layout sets the window's size. A click on Close goes through the window registry, which hides
 * the window and deletes it later, so no click handler is needed here.
 */
#include "ui/frmAbout.h"

#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/KeyboardWays.h"
#include "ui/Named.h"
#include "ui/TextScale.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Filled in by position: {24, false, true, true} is 24 points, italic and underlined, while {13.5,
// true} is 13.5 points and bold.
struct Look {
  qreal points;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const Look& look) {
  auto* widget = new QLabel(caption, parent);
  widget->setObjectName(name);
  widget->setTextFormat(Qt::PlainText);
  widget->setAlignment(Qt::AlignCenter);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setBold(look.bold);
  font.setItalic(look.italic);
  font.setUnderline(look.underline);
  TextScale::SetFont(*widget, font, look.points);
  return widget;
}

// A label draws its text in the WindowText role. The change is made on a copy, as palette() gives
// only a const reference.
void colour(QLabel& label, const QColor& text) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, text);
  label.setPalette(palette);
}

}  // namespace

frmAbout::frmAbout()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      Label1(label(this, QStringLiteral("Label1"), QStringLiteral("Vintrel"), {24, false, true, true})),
      Label2(label(this, QStringLiteral("Label2"), QStringLiteral("Made by the Vintrel team"), {13.5, true})),
      Label3(label(this, QStringLiteral("Label3"), QStringLiteral("Vintrel Website"), {9.75})),
      Label4(label(this, QStringLiteral("Label4"), QStringLiteral("Questions? Ask the Vintrel team in the lobby."),
                   {9.75})),
      cmdClose(Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose")) {
  setWindowTitle(QStringLiteral("About Vintrel"));
  setBackgroundRole(QPalette::ButtonText);  // the system's button-text colour: black in the standard scheme
  // Without this the background role would have no effect.
  setAutoFillBackground(true);

  // A lighter blue than the classic dark blue (0, 0, 192), which cannot be
  // read on the black ground.
  const QColor blue(96, 128, 255);
  colour(*Label1, blue);
  colour(*Label2, blue);
  for (QLabel* link : {Label3, Label4}) {
    colour(*link, palette().color(QPalette::HighlightedText));
    link->setCursor(Qt::CrossCursor);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  for (QLabel* line : {Label1, Label2, Label3, Label4}) layout->addWidget(line);
  layout->addSpacing(8);
  layout->addWidget(cmdClose, 0, Qt::AlignHCenter);
  // The window is held at the layout's size hint, so the user cannot resize it and longer text
  // widens it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  FitLayoutAboutCentre(*this);

  UnloadOnClick(*cmdClose, *this);
  CentreWhenShown(*this);
  NameControls(*this, frmAboutNames());
  CloseOnEscape(*this, *cmdClose);
}

}  // namespace ui
