#pragma once

#include "ui/Windows.h"
#include "ui/frmAbout.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmPreferences.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"
#include "ui/frmStart.h"

#include <QList>
#include <QWidget>

// One window of every kind the program shows, each with a short name for
// test messages; the splash is the caller's, so its load step never runs.
struct NamedWindow {
  const char* name;
  QWidget* widget;
};
inline QList<NamedWindow> EveryWindow(ui::Windows& windows, ui::frmStart& splash) {
  return {
      {"login", &windows.frmLogin()},
      {"account", &windows.frmAccount()},
      {"delete", &windows.frmDeleteAccount()},
      {"lobby", &windows.frmMain()},
      {"profile", &windows.CreateNew<ui::frmProfile>()},
      {"games", &windows.frmGamesList()},
      {"about", &windows.CreateNew<ui::frmAbout>()},
      {"status", &windows.frmSendGetData()},
      {"preferences", &windows.Single<ui::frmPreferences>()},
      {"splash", &splash},
  };
}
