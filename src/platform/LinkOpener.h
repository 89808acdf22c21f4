#pragma once

#include <QUrl>

// Opens a web address in the user's browser.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(const QUrl& address) = 0;
};

// Through QDesktopServices, which hands the address to the desktop's browser.
class DesktopLinkOpener final : public LinkOpener {
 public:
  void Open(const QUrl& address) override;
};
