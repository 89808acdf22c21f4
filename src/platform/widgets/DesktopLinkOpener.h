#pragma once

#include "platform/LinkOpener.h"

#include <QString>

#include <utility>

// Through the desktop's opener (xdg-open), whose exit status says whether a
// browser took the address; where there is none, through QDesktopServices,
// which only knows whether it could start one.
class DesktopLinkOpener final : public LinkOpener {
 public:
  explicit DesktopLinkOpener(QString opener = QStringLiteral("xdg-open")) : opener_(std::move(opener)) {}
  void Open(const QUrl& address, Outcome outcome) override;

 private:
  QString opener_;
};
