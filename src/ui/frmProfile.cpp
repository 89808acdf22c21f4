#include "ui/frmProfile.h"

#include "app/Program.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

namespace {

// Every label may hold what the server sent: plain text, never markup.
QLabel* label(QWidget* parent, const QString& name, const QString& caption = {}) {
  auto* widget = new QLabel(caption, parent);
  widget->setObjectName(name);
  widget->setTextFormat(Qt::PlainText);
  return widget;
}

}  // namespace

frmProfile::frmProfile()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      lblName(label(this, QStringLiteral("lblName"))),
      Label1(label(this, QStringLiteral("Label1"), QStringLiteral("Real Name:"))),
      lblRName(label(this, QStringLiteral("lblRName"))),
      Label2(label(this, QStringLiteral("Label2"), QStringLiteral("Location:"))),
      lblLocation(label(this, QStringLiteral("lblLocation"))),
      Label3(label(this, QStringLiteral("Label3"), QStringLiteral("E-mail:"))),
      lblEmail(label(this, QStringLiteral("lblEmail"))),
      Label4(label(this, QStringLiteral("Label4"), QStringLiteral("Website:"))),
      lblWebsite(label(this, QStringLiteral("lblWebsite"))),
      Label5(label(this, QStringLiteral("Label5"), QStringLiteral("Registered:"))),
      lblRegistered(label(this, QStringLiteral("lblRegistered"))),
      Label6(label(this, QStringLiteral("Label6"), QStringLiteral("Points:"))),
      lblPoints(label(this, QStringLiteral("lblPoints"))),
      picAvatar(label(this, QStringLiteral("picAvatar"))),
      Label7(label(this, QStringLiteral("Label7"), QStringLiteral("Guild:"))),
      lblGuild(label(this, QStringLiteral("lblGuild"))),
      Label10(label(this, QStringLiteral("Label10"), QStringLiteral("Guild Access:"))),
      lblGuildAccess(label(this, QStringLiteral("lblGuildAccess"))),
      txtMessage(new QPlainTextEdit(this)),
      cmdClose(new QPushButton(QStringLiteral("Close"), this)) {
  setWindowTitle(QStringLiteral("Profile"));

  QFont nameFont(QStringLiteral("MS Sans Serif"));
  nameFont.setPointSize(18);
  lblName->setFont(nameFont);
  lblName->setAlignment(Qt::AlignCenter);
  lblPoints->setAlignment(Qt::AlignCenter);
  Label6->setAlignment(Qt::AlignCenter);
  picAvatar->setFixedSize(64, 64);  // nothing fills it
  for (QLabel* value : {lblRName, lblLocation, lblEmail, lblWebsite, lblRegistered, lblGuild, lblGuildAccess}) {
    value->setMinimumWidth(180);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  txtMessage->setObjectName(QStringLiteral("txtMessage"));
  txtMessage->setReadOnly(true);
  txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtMessage->setFixedHeight(90);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblName, 0, 0, 1, 3);
  const std::pair<QLabel*, QLabel*> lines[] = {{Label1, lblRName},      {Label2, lblLocation},
                                               {Label3, lblEmail},      {Label4, lblWebsite},
                                               {Label5, lblRegistered}, {Label7, lblGuild},
                                               {Label10, lblGuildAccess}};
  int row = 1;
  for (const auto& [caption, value] : lines) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  }
  // The avatar and the points at the right-hand side, beside the name lines.
  grid->addWidget(picAvatar, 1, 2, 3, 1, Qt::AlignHCenter | Qt::AlignTop);
  grid->addWidget(Label6, 4, 2);
  grid->addWidget(lblPoints, 5, 2);
  grid->addWidget(txtMessage, row++, 0, 1, 3);
  grid->addWidget(cmdClose, row, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdClose, &QPushButton::clicked, this, [this] { Program::instance().windows().Unload(*this); });
}

void frmProfile::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CentreOnScreen(*this);
}

}  // namespace ui
