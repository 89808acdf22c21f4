/*
 * Assembles the platform services the running program uses, from the program folders and server
 * address to sockets, audio, dialogs and the web page factory. Most parts are made at once and
 * owned by the returned Platform, while sockets and web pages are made later through factories.
 */
#include "platform/widgets/RealPlatform.h"

#include "core/BuildSettings.h"
#include "platform/DeferredAudio.h"
#include "platform/ModulePaths.h"
#include "platform/ProgramFolder.h"
#include "platform/TcpSocket.h"
#include "platform/TimerAlarm.h"
#include "platform/widgets/DesktopLinkOpener.h"
#include "platform/widgets/DesktopNotifier.h"
#include "platform/widgets/MessageBoxDialogs.h"
#include "platform/widgets/WebView.h"

#include <QCoreApplication>

// Call it once the QCoreApplication exists: applicationDirPath() below needs it.
Platform RealPlatform() {
  Platform p;
  ProgramFolders folders = RealProgramFolders();
  p.programFolder = std::move(folders.folder);
  p.shippedFolder = std::move(folders.shipped);
  p.server = {QString::fromLatin1(BuildSettings::kServerHost), BuildSettings::kServerPort};
  // Given no authorities, secure connections are verified against the system's certificate store.
  p.newSocket = [] { return std::make_unique<TcpSocket>(); };
  p.ticks = std::make_unique<SystemTicks>();
  p.dialogs = std::make_unique<MessageBoxDialogs>();
  p.end = std::make_unique<ProcessEnd>();
  std::tie(p.media, p.wave) = DeferredAudioParts(
      AudioFromModule(ModulePaths(QCoreApplication::applicationDirPath(), QStringLiteral(VINTREL_AUDIO_MODULE))));
  p.newWebPage = RealWebPages();
  p.clock = std::make_unique<SystemClock>();
  p.links = std::make_unique<DesktopLinkOpener>();
  p.notifier = std::make_unique<DesktopNotifier>();
  p.alarm = std::make_unique<TimerAlarm>();
  return p;
}
