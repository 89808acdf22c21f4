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

  QWidget& widget() override { return *this; }

  QLabel* lblName;
  QLabel* Label1;
  QLabel* lblRName;
  QLabel* Label2;
  QLabel* lblLocation;
  QLabel* Label3;
  QLabel* lblEmail;
  QLabel* Label4;
  QLabel* lblWebsite;
  QLabel* Label5;
  QLabel* lblRegistered;
  QLabel* Label6;
  QLabel* lblPoints;
  QLabel* picAvatar;
  QLabel* Label7;
  QLabel* lblGuild;
  QLabel* Label10;
  QLabel* lblGuildAccess;
  QPlainTextEdit* txtMessage;
  QPushButton* cmdClose;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace ui
