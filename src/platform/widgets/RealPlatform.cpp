#include "platform/widgets/RealPlatform.h"

#include "core/BuildSettings.h"
#include "platform/SdlAudio.h"
#include "platform/SdlMediaControl.h"
#include "platform/SdlWaveSound.h"
#include "platform/TcpSocket.h"
#include "platform/widgets/MessageBoxDialogs.h"
#include "platform/widgets/WebView.h"

#include <QCoreApplication>

Platform RealPlatform() {
  Platform p;
  p.programFolder = QCoreApplication::applicationDirPath();
  p.server = {QString::fromLatin1(BuildSettings::kServerHost), BuildSettings::kServerPort};
  p.newSocket = [] { return std::make_unique<TcpSocket>(); };
  p.ticks = std::make_unique<SystemTicks>();
  p.dialogs = std::make_unique<MessageBoxDialogs>();
  p.end = std::make_unique<ProcessEnd>();
  const auto audio = std::make_shared<SdlAudio>();
  p.media = std::make_unique<SdlMediaControl>(audio);
  p.wave = std::make_unique<SdlWaveSound>(audio);
  p.newWebPage = RealWebPages();
  return p;
}
