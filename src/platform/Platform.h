#pragma once

#include "core/AtomicFile.h"
#include "platform/Alarm.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/LinkOpener.h"
#include "platform/MediaControl.h"
#include "platform/Notifier.h"
#include "platform/ProgramEnd.h"
#include "platform/Socket.h"
#include "platform/Ticks.h"
#include "platform/WebPage.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// Where the lobby connection goes. The shipped program always uses the
// built-in host and port; tests point it at a loopback peer.
struct ServerAddress {
  QString host;
  int port = 0;
};

// The platform facilities the program uses, in one bundle: the real ones for
// the program, fakes for tests.
struct Platform {
  QString programFolder;
  QString shippedFolder;  // see ProgramFolders; empty for a build and for tests
  ServerAddress server;
  std::function<std::unique_ptr<Socket>()> newSocket;
  std::unique_ptr<Ticks> ticks;
  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<ProgramEnd> end;
  std::unique_ptr<MediaControl> media;
  std::unique_ptr<WaveSound> wave;
  WebPageFactory newWebPage;  // empty: the home tab shows nothing
  // Where settings files and the saved chat are written; tests put a full disk here.
  std::unique_ptr<FileStore> files = std::make_unique<RealFileStore>();
  std::unique_ptr<Clock> clock;
  std::unique_ptr<LinkOpener> links;
  std::unique_ptr<Notifier> notifier;
  // The one delay the lobby waits out by itself: the next try to log in again.
  std::unique_ptr<Alarm> alarm;
  // Alarms of their own for what holds something back a while (notifications,
  // presence lines); empty: a timer of the event loop.
  std::function<std::unique_ptr<Alarm>()> newAlarm;
  // Settings files already told of as unusable in this run (see ReportFileOnce).
  QSet<QString> toldFiles;

  // The installed bundle (see Installed).
  static Platform& Installed();
};

// A new alarm from the installed bundle.
std::unique_ptr<Alarm> NewAlarm();

// A file in the program folder; `relative` may start with a subfolder ("Music/x.mid").
QString ProgramFile(const QString& relative);
