/*
 * Builds the whole profile window in its constructor: the player's name across the top, a caption
 * and value row for each table entry, the avatar and points in a third column, then the message
 * box and the Close button. The value labels start without text and are reached from outside
 * through public fields. The calls that deal with closing, centring and control names come last,
 * once the controls exist.
 */
#include "ui/frmProfile.h"

#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/KeyboardWays.h"
#include "ui/Named.h"
#include "ui/TextScale.h"
#include "ui/Utf16.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

namespace {

// A caption and the label beside it that shows what the server sent.
struct ProfileLine {
  // Pointers to members let the constant table name fields of a window that does not exist yet;
  // the constructor applies them to its own object.
  QLabel* frmProfile::*caption;
  const char16_t* captionName;
  const char16_t* text;
  QLabel* frmProfile::*value;
  const char16_t* valueName;
};
// The order here is the order on screen, from grid row 1 down. Label6 is not listed because the
// points sit in the right-hand column and are placed separately.
constexpr ProfileLine kLines[] = {
    {&frmProfile::Label1, u"Label1", u"Real Name:", &frmProfile::lblRName, u"lblRName"},
    {&frmProfile::Label2, u"Label2", u"Location:", &frmProfile::lblLocation, u"lblLocation"},
    {&frmProfile::Label3, u"Label3", u"E-mail:", &frmProfile::lblEmail, u"lblEmail"},
    {&frmProfile::Label4, u"Label4", u"Website:", &frmProfile::lblWebsite, u"lblWebsite"},
    {&frmProfile::Label5, u"Label5", u"Registered:", &frmProfile::lblRegistered, u"lblRegistered"},
    {&frmProfile::Label7, u"Label7", u"Guild:", &frmProfile::lblGuild, u"lblGuild"},
    {&frmProfile::Label10, u"Label10", u"Guild Access:", &frmProfile::lblGuildAccess, u"lblGuildAccess"},
};

// Every label may hold what the server sent: plain text, never markup.
QLabel* label(QWidget* parent, const char16_t* name, const char16_t* caption = u"") {
  auto* widget = new QLabel(Text(caption), parent);
  widget->setObjectName(Text(name));
  widget->setTextFormat(Qt::PlainText);
  return widget;
}

}  // namespace

frmProfile::frmProfile()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      lblName(label(this, u"lblName")),
      picAvatar(label(this, u"picAvatar")),
      txtMessage(Named(new QPlainTextEdit(this), "txtMessage")),
      cmdClose(Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose")) {
  setWindowTitle(QStringLiteral("Profile"));
  auto* grid = new QGridLayout(this);

  TextScale::SetFont(*lblName, QFont(QStringLiteral("MS Sans Serif")), 18);
  lblName->setAlignment(Qt::AlignCenter);
  grid->addWidget(lblName, 0, 0, 1, 3);

  int row = 1;
  for (const ProfileLine& line : kLines) {
    QLabel* caption = this->*line.caption = label(this, line.captionName, line.text);
    QLabel* value = this->*line.value = label(this, line.valueName);
    // The pointer is captured by value: the local variable ends with this pass of the loop, the
    // label does not.
    TextScale::Follow(*value, [value] { value->setMinimumWidth(TextScale::Scaled(180)); });
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row++, 1);
  }
  // The avatar and the points at the right-hand side, beside the name lines.
  // Nothing fills it; small enough not to stretch the lines beside it.
  TextScale::SetFixedSize(*picAvatar, QSize(48, 48));
  grid->addWidget(picAvatar, 1, 2, 3, 1, Qt::AlignHCenter | Qt::AlignTop);
  Label6 = label(this, u"Label6", u"Points:");
  lblPoints = label(this, u"lblPoints");
  // The caption goes to row 4 and the value to row 5, just under the avatar, which spans rows 1 to
  // 3.
  for (int place = 4; QLabel * points : {Label6, lblPoints}) {
    points->setAlignment(Qt::AlignCenter);
    grid->addWidget(points, place++, 2);
  }

  txtMessage->setReadOnly(true);
  txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TextScale::Follow(*txtMessage, [this] { txtMessage->setFixedHeight(TextScale::Scaled(90)); });
  // After the seven table rows, row is 8 here and 9 for the Close button.
  grid->addWidget(txtMessage, row++, 0, 1, 3);
  grid->addWidget(cmdClose, row, 2);
  // The layout keeps the window at its size hint, so a long value widens the window and the user
  // cannot resize it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  FitLayoutAboutCentre(*this);

  UnloadOnClick(*cmdClose, *this);
  CentreOverLobbyWhenShown(*this);
  NameControls(*this, frmProfileNames());
  CloseOnEscape(*this, *cmdClose);
}

}  // namespace ui
