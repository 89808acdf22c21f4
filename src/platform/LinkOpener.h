#pragma once

#include <QUrl>

// Opens a web address in the user's browser.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(const QUrl& address) = 0;
};
