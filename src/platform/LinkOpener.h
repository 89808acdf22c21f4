#pragma once

#include <QUrl>

// Opens a web address in the user's browser.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when no browser could be started for it.
  virtual bool Open(const QUrl& address) = 0;
};
