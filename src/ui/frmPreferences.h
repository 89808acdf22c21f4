#pragma once

#include "platform/Preferences.h"
#include "ui/Form.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace ui {

class Windows;

// The user's preferences. Every choice is stored and announced the moment
// it is made; there is nothing to apply.
class frmPreferences final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmPreferences();

  QWidget& Widget() override { return *this; }
  // Shows the stored values.
  void Load() override;

  // One check box per on/off choice offered, in the window's order.
  QList<QCheckBox*> chkFlags;
  QSpinBox* spnScrollbackLines = nullptr;
  // The text size, in percent; every window follows a pick at once.
  QComboBox* cboTextScale = nullptr;
  // The server certificate the user trusts, and the way to forget it.
  QLabel* lblServerCertificate = nullptr;
  QPushButton* cmdForgetCertificate = nullptr;
  QPushButton* cmdClose = nullptr;

 signals:
  void FlagChanged(Preferences::Flag flag, bool on);
  void ScrollbackLinesChanged(int lines);

 protected:
  // A box may have trusted or forgotten a certificate while the window was
  // open behind it.
  void changeEvent(QEvent* event) override;

 private:
  void showServerCertificate();
};

// Shows the one preferences window in front, from wherever the user asks.
void OpenPreferences(Windows& windows);

}  // namespace ui
