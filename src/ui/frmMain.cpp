#include "ui/frmMain.h"

#include "audio/modSound.h"
#include "core/BuildSettings.h"
#include "core/Numbers.h"
#include "data/ModINI.h"
#include "net/LobbyConnection.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "platform/Socket.h"
#include "platform/UserSettings.h"
#include "platform/widgets/WebView.h"
#include "ui/ControlNames.h"
#include "ui/LobbyNotify.h"
#include "ui/Utf16.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"
#include "ui/frmMainOptions.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kPrompt = QStringLiteral("Prompt");

// A check box shows 0 clear, 1 checked and 2 greyed; anything else, a text
// that is not a number included, shows it clear.
void setCheckValue(QCheckBox& box, const QString& stored) {
  const std::optional<std::int16_t> value = Numbers::StrictInt16(stored);
  box.setTristate(value == 2);
  box.setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

QString checkValue(const QCheckBox& box) {
  switch (box.checkState()) {
    case Qt::Checked:
      return QStringLiteral("1");
    case Qt::PartiallyChecked:
      return QStringLiteral("2");
    case Qt::Unchecked:
      break;
  }
  return QStringLiteral("0");
}

// chkPrompt's setting belongs to the user, not to the program folder.
bool isPerUser(const options::OptionControl& option) { return option.check == &frmMain::chkPrompt; }

QString readOption(const options::OptionControl& option, const QString& config) {
  const QString section = Text(option.section), key = Text(option.key);
  return isPerUser(option) ? UserSettings::Read(section, key) : ModINI::ReadINI(section, key, config);
}

// The built-in address: a URL, or a page in the program folder (or, installed,
// in the shipped data folder).
QUrl homeAddress() {
  const QString address = QString::fromUtf8(BuildSettings::kHomePage);
  const QString page = ProgramFile(address);
  if (QFileInfo(page).isFile()) return QUrl::fromLocalFile(page);
  return QUrl::fromUserInput(address, Platform::Installed().programFolder, QUrl::AssumeLocalFile);
}

}  // namespace

frmMain::frmMain() : connection_(&modClientTCP::OpenConnection()) {
  setWindowTitle(QStringLiteral("Vintrel - Main lobby"));
  buildLayout();
  buildMenus();
  placeWindow();
  connect(cmdApply, &QPushButton::clicked, this, &frmMain::cmdApply_Click);
  connect(cmdSend, &QPushButton::clicked, this, &frmMain::cmdSend_Click);
  watchLobbyEvents();
  watchKeys();
  NameControls(*this, frmMainNames());
  NotifyWhenAddressed(*this);
}

frmMain::~frmMain() = default;

// Every run replaces what the option controls show with the stored values,
// so edits that were not applied are lost.
void frmMain::Load() {
  // The login window's load step sets up the framing and the server address;
  // an auto-login runs this load step again, nested, before it returns.
  Windows::Installed().frmLogin();
  GamesRequested = false;
  const QString config = ModINI::ConfigFile();
  const auto options = options::OptionControls();
  for (const options::OptionControl& option : options) {
    if (option.check) setCheckValue(*(this->*option.check), readOption(option, config));
  }
  for (const options::OptionControl& option : options) {
    if (option.text) (this->*option.text)->setText(readOption(option, config));
  }
  WebBrowser1->Navigate(homeAddress());
  setGuildItems();
  modSound::PlayMusic(ModINI::ReadINI(QStringLiteral("MUSIC"), QStringLiteral("Main"), config));
  showStaffMenu();
  modClientTCP::SendOnlineList();
}

// config.ini is written once for all its options; a failure is told once.
void frmMain::cmdApply_Click() {
  QList<ProfileFile::Entry> entries;
  bool perUserSaved = true;
  for (const options::OptionControl& option : options::OptionControls()) {
    const QString section = Text(option.section), key = Text(option.key);
    const QString value = option.check ? checkValue(*(this->*option.check)) : (this->*option.text)->text();
    if (isPerUser(option))
      perUserSaved = UserSettings::Write(section, key, value);
    else
      entries.append({section, key, value});
  }
  const QString config = ModINI::ConfigFile();
  const SaveOutcome saved = ModINI::WriteINIKeys(entries, config);
  if (!saved) return ModINI::ReportNotSaved(config, saved);
  if (!perUserSaved)
    ModINI::ReportNotSaved(UserSettings::FilePath(), {false, QStringLiteral("The settings store refused it.")});
}

// Reads the stored setting, not chkPrompt, and never asks why the window closes.
Form::CloseVerdict frmMain::QueryUnload() {
  StoreLobbyPlacement(*this);  // the program may end without a teardown
  if (Relogging) return CloseVerdict::Unload;
  if (Numbers::StrictNumber(UserSettings::Read(kOptions, kPrompt)) != 1.0) return CloseVerdict::EndProgram;
  const int answer = Platform::Installed().dialogs->MsgBox(QStringLiteral("Are you sure you want to quit?"),
                                                           Dialogs::Buttons::YesNo, QStringLiteral("Orblane"));
  return answer == Dialogs::kYes ? CloseVerdict::EndProgram : CloseVerdict::Refuse;
}

void frmMain::Teardown() {
  modSound::StopMusic();
  modSound::StopSound();
  modClientTCP::CloseAll();
  modClientTCP::ReleaseConnection(connection_);
}

}  // namespace ui
