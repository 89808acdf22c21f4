#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// An X display of its own (Xvfb), so the real program shows real windows.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  // ":N", or empty when Xvfb did not start.
  const QString& name() const { return name_; }

 private:
  QProcess xvfb_;
  QByteArray output_;
  QString name_;
};
