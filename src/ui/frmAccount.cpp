/*
 * Lays out the new-account form as three framed groups above a row of buttons, and answers its two
 * buttons. Create only names the transaction to modClientTCP, which takes the values from the
 * window's public boxes; MessageText and AvatarIdentifier supply the two that are not plain box
 * contents. Cancel drops the window through the registry and brings up the login window. The
 * constructor builds the controls first, then the layouts, the keyboard order and the click
 * connections.
 */
#include "ui/frmAccount.h"

#include "net/modClientTCP.h"
#include "ui/FixedWindow.h"
#include "ui/KeyboardWays.h"
#include "ui/Named.h"
#include "ui/PasswordBox.h"
#include "ui/TextScale.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"
#include "ui/ControlNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ui {

namespace {

QLabel* label(const QString& caption, const char* name, QWidget* parent) {
  return Named(new QLabel(caption, parent), name);
}

}  // namespace

// Members are initialised in the order the class declares them. Each frame must stay declared
// before the controls that take it as parent, and txtPassword before chkShowPassword, whose
// initialiser dereferences it.
frmAccount::frmAccount()
    : Frame1(Named(new QGroupBox(QStringLiteral("Required Information"), this), "Frame1")),
      Label1(label(QStringLiteral("Desired Name:"), "Label1", Frame1)),
      txtName(Named(new QLineEdit(Frame1), "txtName")),
      Label2(label(QStringLiteral("Password:"), "Label2", Frame1)),
      txtPassword(Named(new QLineEdit(Frame1), "txtPassword")),
      chkShowPassword(MaskedWithShowBox(*txtPassword, *Frame1, "chkShowPassword")),
      Frame3(Named(new QGroupBox(QStringLiteral("Avatar"), this), "Frame3")),
      cboAvatars(Named(new QComboBox(Frame3), "cboAvatars")),
      Picture1(Named(new QLabel(Frame3), "Picture1")),
      Frame2(Named(new QGroupBox(QStringLiteral("Other Information"), this), "Frame2")),
      Label3(label(QStringLiteral("Real Name:"), "Label3", Frame2)),
      txtRealName(Named(new QLineEdit(Frame2), "txtRealName")),
      Label4(label(QStringLiteral("Website:"), "Label4", Frame2)),
      txtWebsite(Named(new QLineEdit(Frame2), "txtWebsite")),
      Label5(label(QStringLiteral("E-mail:"), "Label5", Frame2)),
      txtEmail(Named(new QLineEdit(Frame2), "txtEmail")),
      Label6(label(QStringLiteral("Location:"), "Label6", Frame2)),
      txtLocation(Named(new QLineEdit(Frame2), "txtLocation")),
      Label7(label(QStringLiteral("Personal Message:"), "Label7", Frame2)),
      txtMessage(Named(new QPlainTextEdit(Frame2), "txtMessage")),
      cmdCreate(Named(new QPushButton(QStringLiteral("Create Account"), this), "cmdCreate")),
      cmdCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel")) {
  setWindowTitle(QStringLiteral("New Vintrel Account"));

  auto* required = new QGridLayout(Frame1);
  required->addWidget(Label1, 0, 0);
  required->addWidget(txtName, 0, 1);
  required->addWidget(Label2, 1, 0);
  required->addWidget(txtPassword, 1, 1);
  required->addWidget(chkShowPassword, 1, 2);

  cboAvatars->setPlaceholderText(QStringLiteral("Avatar List"));
  Picture1->setFrameShape(QFrame::StyledPanel);
  Picture1->setFrameShadow(QFrame::Sunken);
  // A label takes no focus by default; this lets the picture have its place in the keyboard order
  // below.
  Picture1->setFocusPolicy(Qt::StrongFocus);
  Picture1->setMinimumHeight(32);
  auto* avatar = new QVBoxLayout(Frame3);
  avatar->addWidget(cboAvatars);
  avatar->addWidget(Picture1, 1);

  txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The lambda keeps its own copy of the box pointer, as the local scope ends with the
  // constructor. With a line spacing of 16, a frame of 1 and a document margin of 4, the minimum
  // height is 3 * 16 + 2 * (1 + 4) = 58 pixels.
  TextScale::Follow(*txtMessage, [box = txtMessage] {
    const int margins = 2 * (box->frameWidth() + int(box->document()->documentMargin()));
    box->setMinimumHeight(3 * box->fontMetrics().lineSpacing() + margins);  // three lines
  });
  // Tab would otherwise type a tab character and hold the keyboard user in this box.
  txtMessage->setTabChangesFocus(true);
  auto* other = new QGridLayout(Frame2);
  other->addWidget(Label3, 0, 0);
  other->addWidget(txtRealName, 0, 1);
  other->addWidget(Label4, 0, 2);
  other->addWidget(txtWebsite, 0, 3);
  other->addWidget(Label5, 1, 0);
  other->addWidget(txtEmail, 1, 1);
  other->addWidget(Label6, 1, 2);
  other->addWidget(txtLocation, 1, 3);
  other->addWidget(Label7, 2, 0, 1, 4);
  other->addWidget(txtMessage, 3, 0, 1, 4);
  // Spare height goes to the message box, the one control here that gains from it.
  other->setRowStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdCreate);
  buttons->addWidget(cmdCancel);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->addWidget(Frame1, 0, 0);
  grid->addWidget(Frame3, 0, 1);
  grid->addWidget(Frame2, 1, 0, 1, 2);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  // Tight frames, so the window keeps close to the size it was designed at.
  for (QLayout* inner : std::initializer_list<QLayout*>{required, avatar, other}) {
    inner->setContentsMargins(6, 4, 6, 4);
    inner->setSpacing(4);
  }

  // Not the order on screen: the avatar group comes after Location, with the picture ahead of the
  // list above it, and the message box follows.
  SetKeyboardOrder({txtName, txtPassword, chkShowPassword, txtRealName, txtWebsite, txtEmail, txtLocation, Picture1, cboAvatars,
                    txtMessage, cmdCreate, cmdCancel});
  txtName->setFocus();

  NameControls(*this, frmAccountNames());
  MakeFixedWindow(*this, 6705, 4005, Placement::ScreenCentre, Taskbar::Shown);

  connect(cmdCreate, &QPushButton::clicked, this, &frmAccount::cmdCreate_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmAccount::cmdCancel_Click);
  CloseOnEscape(*this, *cmdCancel);
}

QString frmAccount::AvatarIdentifier() const { return QString::number(0); }

// The box separates lines with a single line feed, so "a", line feed, "b" goes from three
// characters to four.
QString frmAccount::MessageText() const {
  return txtMessage->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Clears the text boxes only; the avatar list and the show-password box keep their state.
void frmAccount::Forget() {
  for (QLineEdit* box : {txtName, txtPassword, txtRealName, txtWebsite, txtEmail, txtLocation}) box->clear();
  txtMessage->clear();
}

void frmAccount::cmdCreate_Click() { modClientTCP::AccountAction(modClientTCP::kCreateAccount); }

// Calls Unload rather than CloseByUser, which would end the program if no other window were on
// screen before the login window appears. Unload deletes this window only later, so the handler
// can still finish.
void frmAccount::cmdCancel_Click() {
  Windows& windows = Windows::Installed();
  windows.Unload(*this);
  // The accessor creates the login window if there is none, but leaves it hidden, hence the
  // show().
  windows.frmLogin().show();
}

}  // namespace ui
