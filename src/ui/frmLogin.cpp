/*
 * Shows the login fields, fills them from the Remember section of config.ini and writes that
 * section back when Login is clicked. Load fetches the server address first, then sets the fields,
 * and may end by starting an auto-login. The check box and password signals switch other controls
 * and also fire when Load changes a value, so the order of its calls matters. cmdLogin_Click
 * starts the login before it saves anything.
 */
#include "ui/frmLogin.h"

#include "audio/modSound.h"
#include "data/ModINI.h"
#include "features/Reconnect.h"
#include "net/modClientTCP.h"
#include "platform/Installed.h"
#include "platform/Platform.h"
#include "ui/FixedWindow.h"
#include "ui/Named.h"
#include "ui/PasswordBox.h"
#include "ui/TextScale.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmPreferences.h"
#include "ui/ControlNames.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Remember is both this section's name and one of the keys in it.
const QString kSection = QStringLiteral("Remember");

bool flagOn(const QString& key) { return ModINI::ReadSwitch(kSection, key, ModINI::ConfigFile()); }

// The key must end in a zero character, because fromUtf16 is given no length.
ProfileFile::Entry entry(const char16_t* key, const QString& value) {
  return {kSection, QString::fromUtf16(key), value};
}

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

frmLogin::frmLogin()
    : Label1(Named(new QLabel(QStringLiteral("User Name:"), this), "Label1")),
      txtName(Named(new QLineEdit(this), "txtName")),
      Label2(Named(new QLabel(QStringLiteral("Password:"), this), "Label2")),
      txtPass(Named(new QLineEdit(this), "txtPass")),
      cmdLogin(Named(new QPushButton(QStringLiteral("Login"), this), "cmdLogin")),
      cmdExit(Named(new QPushButton(QStringLiteral("Exit"), this), "cmdExit")),
      chkRemember(Named(new QCheckBox(QStringLiteral("Remember me?"), this), "chkRemember")),
      chkAutoLogin(Named(new QCheckBox(QStringLiteral("Auto-login?"), this), "chkAutoLogin")),
      Line1(Named(new QFrame(this), "Line1")),
      Label3(Named(
          new QLabel(QStringLiteral("Don't have a Vintrel account? No problem, just click the button below."), this),
          "Label3")),
      cmdAccount(Named(new QPushButton(QStringLiteral("New Account"), this), "cmdAccount")),
      cmdPreferences(Named(new QPushButton(QStringLiteral("\u2699"), this), "cmdPreferences")) {
  setWindowTitle(QStringLiteral("Login - Vintrel"));

  MaskPassword(*txtPass);
  // Qt acts on a default button only inside a QDialog; this window is a plain QWidget, so
  // keyPressEvent handles Enter.
  cmdLogin->setDefault(true);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignCenter);

  // This layout and the two rows below start without a parent; addLayout hands them to the
  // window's layout, which then owns them.
  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(txtName, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(txtPass, 1, 1);
  // A square button in the room Login and Exit leave, so neither moves:
  // the window has no room for a caption.
  cmdPreferences->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
  cmdPreferences->setToolTip(QStringLiteral("Preferences (Alt+P)"));
  // The gear a little larger than the captions, as far as the square holds
  // it; the captions' font is the measure, the gear's own being enlarged.
  TextScale::Follow(*cmdPreferences, [this] {
    const int side = cmdLogin->sizeHint().height();
    QFont gear = cmdLogin->font();
    // Takes the smaller of 1.4 and what fits in the square less 4 pixels. With a side of 24 and a
    // font height of 16, 20 / 16 gives 1.25, so 9 points become 11.25; with a height of 13 the
    // ratio is about 1.54 and 1.4 applies.
    gear.setPointSizeF(gear.pointSizeF() * std::min(1.4, double(side - 4) / QFontMetrics(gear).height()));
    cmdPreferences->setFont(gear);
    cmdPreferences->setFixedSize(side, side);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdPreferences);
  buttons->addStretch();
  buttons->addWidget(cmdLogin);
  buttons->addWidget(cmdExit);
  auto* checks = new QHBoxLayout;
  checks->addWidget(chkRemember);
  checks->addStretch();
  checks->addWidget(chkAutoLogin);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(4);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  layout->addLayout(checks);
  layout->addWidget(Line1);
  layout->addWidget(Label3);
  layout->addWidget(cmdAccount, 0, Qt::AlignHCenter);

  // Not the order on screen: New Account comes before the check boxes although it sits below them.
  SetKeyboardOrder({txtName, txtPass, cmdLogin, cmdExit, cmdAccount, chkRemember, chkAutoLogin, cmdPreferences});
  txtName->setFocus();

  NameControls(*this, frmLoginNames());
  MakeFixedWindow(*this, 3600, 2745, Placement::ScreenCentre, Taskbar::Shown);

  // toggled and textChanged also report changes made by code, but only real changes: setting the
  // value a control already has runs no handler.
  connect(chkRemember, &QCheckBox::toggled, this, &frmLogin::chkRemember_Click);
  connect(txtPass, &QLineEdit::textChanged, this, &frmLogin::txtPass_Change);
  connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
  connect(cmdAccount, &QPushButton::clicked, this, &frmLogin::cmdAccount_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmLogin::cmdExit_Click);
  connect(cmdPreferences, &QPushButton::clicked, this, &frmLogin::cmdPreferences_Click);
}

void frmLogin::Load() {
  modClientTCP::LoadServerAddress();
  if (flagOn(QStringLiteral("Remember"))) {
    const QString config = ModINI::ConfigFile();
    txtName->setText(ModINI::ReadINI(kSection, QStringLiteral("Name"), config));
    // No value means the password could not be read. The box is then empty, just as for an empty
    // stored password, so unreadablePassword_ keeps the two cases apart.
    const std::optional<QString> password = ModINI::RememberedPassword(config);
    txtPass->setText(password.value_or(QString()));
    unreadablePassword_ = !password;
    chkRemember->setChecked(true);
    // Must follow setText: a change to an empty text runs txtPass_Change, which disables the
    // button.
    cmdLogin->setEnabled(true);  // even with an empty password
  } else {
    txtName->clear();
    txtPass->clear();
    unreadablePassword_ = false;
    // Set outright, because clearing an already empty box sends no textChanged, and a new window's
    // button starts enabled.
    cmdLogin->setEnabled(false);
  }
  // A password protected for another user or under a lost key would log in
  // with nothing: the user types it instead.
  txtPass->setPlaceholderText(unreadablePassword_ ? QStringLiteral("Type your password") : QString());
  txtPass->setToolTip(unreadablePassword_ ? QStringLiteral("The remembered password could not be read on this account.")
                                          : QString());
  // Comes last, so the fields and the button are set before the login starts.
  if (flagOn(QStringLiteral("AutoLogin")) && !unreadablePassword_)
    modClientTCP::AccountAction(modClientTCP::kAutoLogin);
}

void frmLogin::Teardown() {
  modSound::StopMusic();
  modSound::StopSound();
  modClientTCP::CloseAll();
}

// Gets Enter only when the focused control has not used it; a QLineEdit passes it on.
void frmLogin::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, so that bit is masked out and both keys count;
  // Ctrl+Enter still goes to the base class.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (cmdLogin->isEnabled()) cmdLogin->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Clears Auto-login as well as greying it, so checking Remember again does not bring the old tick
// back.
void frmLogin::chkRemember_Click() {
  chkAutoLogin->setEnabled(chkRemember->isChecked());
  if (!chkRemember->isChecked()) chkAutoLogin->setChecked(false);
}

// Looks at the password alone: one space is enough to enable Login, whatever the name holds.
void frmLogin::txtPass_Change() { cmdLogin->setEnabled(!txtPass->text().isEmpty()); }

// One write of config.ini for the whole login; a password that cannot be
// protected leaves the stored one as it was.
void frmLogin::cmdLogin_Click() {
  if (Installed<features::Reconnect>::Exists()) Installed<features::Reconnect>::Get().Stop();
  modClientTCP::AccountAction(modClientTCP::kLogin);
  const bool remember = chkRemember->isChecked();
  // Checked, with the name Ann and no auto-login, this leads to Remember=1, Name=Ann and
  // AutoLogin=0. Unchecked, it gives Remember=0 with Name and Password emptied.
  QList<ProfileFile::Entry> entries = {entry(u"Remember", flagText(remember)),
                                       entry(u"Name", remember ? txtName->text() : QString())};
  // An entry with an empty value overwrites the stored password, while no entry at all keeps the
  // key out of the write.
  std::optional<ProfileFile::Entry> password = entry(u"Password", QString());
  if (remember) password = ModINI::RememberedPasswordEntry(txtPass->text());
  if (password) entries << *password;
  // Unremembered, AutoLogin keeps what the file holds.
  if (remember) entries << entry(u"AutoLogin", flagText(chkAutoLogin->isChecked()));
  const QString config = ModINI::ConfigFile();
  // At most one report appears: a failed write comes before a password that was not kept.
  if (const SaveOutcome saved = ModINI::WriteINIKeys(entries, config); !saved)
    ModINI::ReportNotSaved(config, saved);
  else if (!password)
    ModINI::ReportPasswordNotKept();
}

// The window may already be open behind others, where show() alone changes nothing; the other two
// calls bring it forward.
void frmLogin::cmdAccount_Click() {
  QWidget& account = Windows::Installed().frmAccount().Widget();
  account.show();
  account.raise();
  account.activateWindow();
}

void frmLogin::cmdExit_Click() { Platform::Installed().end->EndProgram(); }

void frmLogin::cmdPreferences_Click() { OpenPreferences(Windows::Installed()); }

}  // namespace ui
