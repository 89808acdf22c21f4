#pragma once

#include "platform/Preferences.h"
#include "ui/Form.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace ui {

// The user's preferences. Every choice is stored and announced the moment
// it is made; there is nothing to apply.
class frmPreferences final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmPreferences();

  QWidget& widget() override { return *this; }
  // Shows the stored values.
  void Load() override;

  // One check box per on/off choice offered, in the window's order.
  QList<QCheckBox*> chkFlags;
  QSpinBox* spnScrollbackLines = nullptr;
  // The text size, in percent; it holds from the next start.
  QComboBox* cboTextScale = nullptr;
  QPushButton* cmdClose = nullptr;

 signals:
  void FlagChanged(Preferences::Flag flag, bool on);
  void ScrollbackLinesChanged(int lines);
};

}  // namespace ui
