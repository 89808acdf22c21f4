#pragma once

#include "ui/Form.h"

#include <QWidget>

namespace ui {

// The delete-account window.
class frmDeleteAccount final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmDeleteAccount();

  QWidget& widget() override { return *this; }
};

}  // namespace ui
