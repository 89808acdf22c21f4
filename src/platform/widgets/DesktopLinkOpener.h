#pragma once

#include "platform/LinkOpener.h"

// Through QDesktopServices, which hands the address to the desktop's browser.
class DesktopLinkOpener final : public LinkOpener {
 public:
  bool Open(const QUrl& address) override;
};
