#pragma once

#include "ui/Form.h"

#include <QWidget>

class QLabel;

namespace ui {

// The status window: what the client is doing while it talks to the server.
class frmSendGetData final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmSendGetData();

  QWidget& widget() override { return *this; }

  QLabel* lblStatus;
};

}  // namespace ui
