#include "ui/frmSendGetData.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ui {

frmSendGetData::frmSendGetData() : lblStatus(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Form1"));
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblStatus);
}

}  // namespace ui
