/*
 * Sets up the status strip: a filled window with one centred label covering it, and a load step
 * that plays the tune named in the settings file. There is no layout, so the label has to be sized
 * by hand together with the window.
 */
#include "ui/frmSendGetData.h"

#include "audio/modSound.h"
#include "data/ModINI.h"
#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/TextScale.h"
#include "ui/Twips.h"
#include "ui/WindowPlacement.h"

#include <QLabel>

namespace ui {

frmSendGetData::frmSendGetData() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), lblStatus(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Form1"));
  setBackgroundRole(QPalette::WindowText);  // the system's menu-text colour: black in the standard scheme
  setAutoFillBackground(true);

  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setAlignment(Qt::AlignCenter);
  TextScale::Follow(*this, [this] {
    ResizeAboutCentre(*this, [this] { setFixedSize(TextScale::Scaled(QSize(Twips::Px(4680), Twips::Px(645)))); });
    // Has to follow the resize, because rect() must already give the new size for the label to
    // cover the whole strip.
    lblStatus->setGeometry(rect());
  });
  lblStatus->setForegroundRole(QPalette::HighlightedText);
  TextScale::SetFont(*lblStatus, QFont(QStringLiteral("MS Sans Serif")), 9.75);
  CentreOverLobbyWhenShown(*this);
  NameControls(*this, frmSendGetDataNames());
}

void frmSendGetData::Load() {
  modSound::PlayMusic(ModINI::ReadINI(QStringLiteral("MUSIC"), QStringLiteral("SendGetData"), ModINI::ConfigFile()));
}

}  // namespace ui
