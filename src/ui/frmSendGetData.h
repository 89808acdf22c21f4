#pragma once

#include "ui/Form.h"

#include <QWidget>

class QLabel;

namespace ui {

// The status window: a borderless strip that says what the client is doing
// while it talks to the server. Its load step starts the status music.
class frmSendGetData final : public QWidget, public Form {
  Q_OBJECT
 public:
  frmSendGetData();

  QWidget& Widget() override { return *this; }
  void Load() override;

  QLabel* lblStatus;
};

}  // namespace ui
