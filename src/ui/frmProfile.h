#pragma once

#include "ui/Form.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// One player's profile as the server sent it. A new window for every
// profile; its Close destroys only this one.
class frmProfile final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmProfile();

  QWidget& Widget() override { return *this; }

  QLabel* lblName = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblRName = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblLocation = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* lblEmail = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lblWebsite = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* lblRegistered = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* lblPoints = nullptr;
  QLabel* picAvatar = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* lblGuild = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* lblGuildAccess = nullptr;
  QPlainTextEdit* txtMessage = nullptr;
  QPushButton* cmdClose = nullptr;
};

}  // namespace ui
