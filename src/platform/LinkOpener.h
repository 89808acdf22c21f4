#pragma once

#include <QUrl>

#include <functional>

// Opens a web address in the user's browser.
class LinkOpener {
 public:
  // Whether a browser opened the address; told once, at once or when the
  // opener has finished.
  using Outcome = std::function<void(bool opened)>;
  virtual ~LinkOpener() = default;
  virtual void Open(const QUrl& address, Outcome outcome) = 0;
};
