#pragma once

#include "ui/Form.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace ui {

// The games list: one window for the whole run. OK only hides it, so its
// entries stay; nothing ever empties the list.
class frmGamesList final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmGamesList();

  QWidget& Widget() override { return *this; }

  QListWidget* lstGames;
  QPushButton* cmdOK;
};

}  // namespace ui
