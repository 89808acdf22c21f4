#pragma once

#include "core/Framing.h"

#include <QString>
#include <QStringList>

namespace modClientTCP {

// The fields of one server message. A field the message lacks reads as the
// empty text, so no handler can read past what the server sent.
class Fields {
 public:
  explicit Fields(const QString& message) : fields_(Framing::SplitFields(message)) {}
  QString operator[](qsizetype index) const { return fields_.value(index); }
  qsizetype size() const { return fields_.size(); }

 private:
  QStringList fields_;
};

}  // namespace modClientTCP
