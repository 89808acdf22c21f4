#pragma once

#include "ui/Form.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ui {

// The about box: a new window for every pick of the menu item; its Close
// destroys only this one.
class frmAbout final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmAbout();

  QWidget& Widget() override { return *this; }

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* cmdClose;
};

}  // namespace ui
