#pragma once

#include "ui/Form.h"

#include <QWidget>

namespace ui {

// The new-account window.
class frmAccount final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmAccount();

  QWidget& widget() override { return *this; }
};

}  // namespace ui
