/*
 * Builds the preferences window and ties its controls to the stored settings. The constructor
 * creates and wires the controls; Load fills them from storage, holding back the signals that
 * would write the same values again. A change by the user runs the other way: the handler stores
 * it, then emits a signal or applies it directly. The certificate text can also change outside
 * this window, so it is read again on each activation as well as after Load and Forget.
 */
#include "ui/frmPreferences.h"

#include "chatview/ChatLogView.h"
#include "platform/Installed.h"
#include "platform/ServerTrust.h"
#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/KeyboardWays.h"
#include "ui/Named.h"
#include "ui/TextScale.h"
#include "ui/Utf16.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace ui {

namespace {

using Preferences::Flag;

// The on/off choices the window offers, top to bottom.
struct FlagChoice {
  Flag flag;
  const char16_t* name;
  // The letter after "&" is the Alt shortcut. E, U, T, J, R, N, A and S are taken here, K, X and F
  // by the rows below, so a new choice needs another letter.
  const char16_t* caption;
};
// Load pairs row i with chkFlags[i], so the constructor must add exactly one box per row, in this
// order.
constexpr FlagChoice kChoices[] = {
    {Flag::EnterSends, u"chkEnterSends", u"&Enter sends the line"},
    {Flag::RecallAndComplete, u"chkRecallAndComplete", u"&Up and Down recall sent lines, Tab completes names"},
    {Flag::ShowTimes, u"chkShowTimes", u"Show the &time before each chat line"},
    {Flag::ShowPresence, u"chkShowPresence", u"Say in the chat when players &join or leave"},
    {Flag::Reconnect, u"chkReconnect", u"&Reconnect by itself after a lost connection"},
    {Flag::Notify, u"chkNotify", u"&Notify me of private messages and lines with my name"},
    {Flag::AnnounceChat, u"chkAnnounceChat", u"&Announce new chat lines to a screen reader"},
    {Flag::SecureConnection, u"chkSecureConnection", u"&Secure connection (TLS)"},
};

constexpr int kTextScales[] = {100, 125, 150, 200};

}  // namespace

// Each control gets this window as its parent, so Qt deletes them along with it.
frmPreferences::frmPreferences()
    : spnScrollbackLines(Named(new QSpinBox(this), "spnScrollbackLines")),
      cboTextScale(Named(new QComboBox(this), "cboTextScale")),
      lblServerCertificate(Named(new QLabel(this), "lblServerCertificate")),
      cmdForgetCertificate(Named(new QPushButton(QStringLiteral("&Forget"), this), "cmdForgetCertificate")),
      cmdClose(Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose")) {
  setWindowTitle(QStringLiteral("Vintrel - Preferences"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  for (const FlagChoice& choice : kChoices) {
    auto* box = new QCheckBox(Text(choice.caption), this);
    box->setObjectName(Text(choice.name));
    column->addWidget(box);
    chkFlags.append(box);
    const Flag flag = choice.flag;
    connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
      // Stored before the signal goes out, so a listener that reads the preference back gets the
      // new value.
      Preferences::Write(flag, on);
      emit FlagChanged(flag, on);
    });
  }
  // A spin box shows its special text at its minimum, so 0 reads "all"; raising the minimum would
  // move that text to another number.
  spnScrollbackLines->setRange(0, std::numeric_limits<int>::max());
  spnScrollbackLines->setSingleStep(1000);
  spnScrollbackLines->setSpecialValueText(QStringLiteral("all"));
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Chat lines &kept:"), spnScrollbackLines);
  // The number travels as item data, so a pick of "125 %" yields 125 without parsing the label.
  for (int percent : kTextScales) cboTextScale->addItem(QStringLiteral("%1 %").arg(percent), percent);
  form->addRow(QStringLiteral("Te&xt size:"), cboTextScale);
  // activated comes only from a user's pick, not from setCurrentIndex, which is why Load needs no
  // blocker for this box.
  connect(cboTextScale, &QComboBox::activated, this, [this](int index) {
    const int percent = cboTextScale->itemData(index).toInt();
    Preferences::SetTextScale(percent);
    TextScale::Change(percent);
  });
  // Shown literally: nothing in the text is taken as markup.
  lblServerCertificate->setTextFormat(Qt::PlainText);
  lblServerCertificate->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblServerCertificate->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Only the family: the size is the text scale's.
  QFont fixed;
  fixed.setFamily(QStringLiteral("monospace"));
  // Where no family of that name exists, the hint steers Qt to another fixed-width font.
  fixed.setStyleHint(QFont::TypeWriter);
  lblServerCertificate->setFont(fixed);
  // Room for a fingerprint's two lines before the window's size is fixed.
  TextScale::Follow(*lblServerCertificate, [label = lblServerCertificate] {
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
  });
  auto* certificate = new QHBoxLayout();
  certificate->addStretch();
  certificate->addWidget(cmdForgetCertificate);
  form->addRow(QStringLiteral("Trusted server certificate:"), certificate);
  form->addRow(lblServerCertificate);
  connect(cmdForgetCertificate, &QPushButton::clicked, this, [this] {
    Preferences::ForgetServerCertificate();
    showServerCertificate();
  });
  column->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  column->addLayout(buttons);
  connect(spnScrollbackLines, &QSpinBox::valueChanged, this, [this](int lines) {
    Preferences::SetScrollbackLines(lines);
    // Opened from the login window too: the lobby, if there is one, is told here.
    if (Installed<Windows>::Exists())
      if (frmMain* lobby = Windows::Installed().Find<frmMain>()) lobby->txtChat->KeepLines(lines);
    emit ScrollbackLinesChanged(lines);
  });

  // Relies on kChoices having at least one row.
  chkFlags.front()->setFocus();
  MakeFixedWindow(*this, 4500, 2800, Placement::SystemDefault, Taskbar::Hidden);
  CentreOverLobbyWhenShown(*this);
  UnloadOnClick(*cmdClose, *this);
  NameControls(*this, frmPreferencesNames());
  CloseOnEscape(*this, *cmdClose);
}

void frmPreferences::Load() {
  for (qsizetype i = 0; i < chkFlags.size(); ++i) {
    // Without the blocker, a box whose state changes here would write its flag and emit
    // FlagChanged as if the user had clicked it. It lasts for one pass of the loop.
    const QSignalBlocker quiet(chkFlags[i]);
    chkFlags[i]->setChecked(Preferences::Read(kChoices[i].flag));
  }
  // Holds until Load returns, keeping setValue from storing the number again and passing it to the
  // lobby's log.
  const QSignalBlocker quiet(spnScrollbackLines);
  spnScrollbackLines->setValue(Preferences::ScrollbackLines());
  // A stored scale that is not in kTextScales gives index -1, which leaves the box with nothing
  // selected.
  cboTextScale->setCurrentIndex(cboTextScale->findData(Preferences::TextScale()));
  showServerCertificate();
}

void frmPreferences::showServerCertificate() {
  const QString pinned = Preferences::ServerCertificate();
  lblServerCertificate->setText(pinned.isEmpty() ? QStringLiteral("none") : ServerTrust::InTwoLines(pinned));
  cmdForgetCertificate->setEnabled(!pinned.isEmpty());
}

void frmPreferences::changeEvent(QEvent* event) {
  // Qt sends this event on losing activation too; the second test limits the reading to the moment
  // the window becomes active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) showServerCertificate();
  QWidget::changeEvent(event);
}

void OpenPreferences(Windows& windows) {
  frmPreferences& preferences = windows.Single<frmPreferences>();
  preferences.show();
  // show does nothing for a window already open, so raise and activateWindow bring it forward from
  // behind others.
  preferences.raise();
  preferences.activateWindow();
}

}  // namespace ui
