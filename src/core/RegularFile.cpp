#include "core/RegularFile.h"

#include <QFileInfo>

namespace RegularFile {

std::optional<QString> Problem(const QString& path, qint64 largest) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return std::nullopt;
  const QString name = info.fileName();
  // A link to nothing is as good as no file; one to a FIFO or a device is not.
  if (info.isSymLink() && !info.exists()) return std::nullopt;
  if (!info.isFile()) return name + QStringLiteral(" is not a regular file");
  if (info.size() > largest) return name + QStringLiteral(" is too large to be a settings file");
  return std::nullopt;
}

}  // namespace RegularFile
