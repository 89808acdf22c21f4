#pragma once

#include "ui/Form.h"

#include <QWidget>

namespace ui {

// The login window.
class frmLogin final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmLogin();

  QWidget& widget() override { return *this; }
  void Load() override;
  void Teardown() override;
};

}  // namespace ui
