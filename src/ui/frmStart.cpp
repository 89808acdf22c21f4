#include "ui/frmStart.h"

#include "audio/modSound.h"
#include "data/ModINI.h"
#include "data/modTypes.h"
#include "net/modClientTCP.h"
#include "platform/Platform.h"
#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/Named.h"
#include "ui/TextScale.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kTimerMilliseconds = 5000;
const QColor kTitleColour(0, 192, 192);

QLabel* titleLabel(const QString& text, int points, const char* name, QWidget* parent) {
  auto* label = Named(new QLabel(text, parent), name);
  QFont font(QStringLiteral("Olympus"));
  font.setStyleHint(QFont::Decorative);
  TextScale::SetFont(*label, font, points);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kTitleColour);
  label->setPalette(palette);
  return label;
}

}  // namespace

frmStart::frmStart()
    : Label1(titleLabel(QStringLiteral("Vintrel"), 36, "Label1", this)),
      Label2(titleLabel(QStringLiteral("By:"), 12, "Label2", this)),
      Label3(titleLabel(QStringLiteral("The Vintrel Team"), 24, "Label3", this)),
      lblStatus(Named(new QLabel(this), "lblStatus")),
      Timer1(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Form1"));
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  TextScale::Follow(*this, [this] {
    ResizeAboutCentre(*this, [this] { setFixedSize(TextScale::Scaled(QSize(Twips::Px(4680), Twips::Px(3195)))); });
  });

  // The system's menu-text colour behind everything (Qt has no menu-text
  // role; the window-text colour, black in the usual scheme, stands in), the
  // highlight-text colour for the progress line; the labels show the
  // background through.
  QPalette palette = this->palette();
  const QColor background = palette.color(QPalette::WindowText);
  palette.setColor(QPalette::Window, background);
  setPalette(palette);
  setAutoFillBackground(true);
  QPalette statusPalette = lblStatus->palette();
  statusPalette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
  lblStatus->setPalette(statusPalette);

  for (QLabel* label : {Label1, Label2, Label3, lblStatus}) label->setTextFormat(Qt::PlainText);
  Label1->setAlignment(Qt::AlignCenter);
  Label3->setAlignment(Qt::AlignCenter);
  lblStatus->setAlignment(Qt::AlignCenter);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->addWidget(Label1);
  layout->addSpacing(8);
  layout->addWidget(Label2);
  layout->addWidget(Label3);
  layout->addStretch();
  layout->addWidget(lblStatus);

  CentreOnScreen(*this);
  NameControls(*this, frmStartNames());

  Timer1->setInterval(kTimerMilliseconds);
  connect(Timer1, &QTimer::timeout, this, &frmStart::Timer1_Timer);
  Timer1->start();
}

void frmStart::SetStartStatus(const QString& text) { lblStatus->setText(text); }

void frmStart::Load() {
  Platform& platform = Platform::Installed();
  SetStartStatus(QStringLiteral("Playing start midi..."));
  modSound::PlayMusic(ModINI::ReadINI(QStringLiteral("MUSIC"), QStringLiteral("Start"), ModINI::ConfigFile()));
  SetStartStatus(QStringLiteral("Loading player properties..."));
  modTypes::LoadPlayerProperties();
  SetStartStatus(QStringLiteral("Checking Files..."));
  if (!ModINI::FileExists(QStringLiteral("config.ini"))) {
    platform.dialogs->MsgBox(
        QStringLiteral("You are missing config.ini, please contact an Admin to replace this file."));
  }
  SetStartStatus(QStringLiteral("Connecting to server..."));
  // The lobby, and with it an auto-login, comes into being here at the
  // latest. A server that answered that login but not securely was told of
  // already: asking again would only show the same box twice.
  modClientTCP::Connection();
  if (modClientTCP::ConnectFailureTold() || !modClientTCP::ConnectToServer()) {
    if (modClientTCP::ConnectFailureTold()) return goOnAtTheLoginWindow();
    platform.dialogs->MsgBox(
        QStringLiteral("The server seems to be down, or you do not have a connection.\r\nPlease try again later."));
    Windows::Installed().Unload(*this);
    modSound::StopMusic();
    modSound::StopSound();
    platform.end->EndProgram();
    return;
  }
  SetStartStatus(QStringLiteral("Loading forms..."));
}

// A server that answered, only not securely, is not down: the user can
// change Preferences and log in from here. The splash would only say
// "Loading forms..." over nothing, so it goes.
void frmStart::goOnAtTheLoginWindow() {
  Windows& windows = Windows::Installed();
  windows.Unload(*this);
  windows.frmLogin().show();
  modClientTCP::ShowPreferencesIfAsked();
}

void frmStart::Timer1_Timer() {
  if (!isVisible()) return;
  hide();
  // After an auto-login the lobby is on screen already; a login window beside
  // it would only invite logging in twice.
  Windows& windows = Windows::Installed();
  if (const frmMain* lobby = windows.Find<frmMain>(); lobby && lobby->isVisible()) return;
  windows.frmLogin().show();
}

}  // namespace ui
