#pragma once

#include "ui/Form.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace ui {

// The splash window. Its load step starts the program: music, the local
// player record, the settings file check and the connection, bringing the
// lobby and login windows into being on the way.
class frmStart final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmStart();

  QWidget& Widget() override { return *this; }
  void Load() override;

  void SetStartStatus(const QString& text);
  // Timer1's tick: the first one that finds the splash visible replaces it
  // by the login window; every other does nothing.
  void Timer1_Timer();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* lblStatus;
  QTimer* Timer1;

 private:
  void goOnAtTheLoginWindow();
};

}  // namespace ui
