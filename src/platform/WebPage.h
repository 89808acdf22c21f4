#pragma once

#include <functional>
#include <memory>

class QUrl;
class QWidget;

// The page inside the home tab's browser once it exists: the real browser
// engine, or a test's stand-in.
class WebPage {
 public:
  virtual ~WebPage() = default;
  virtual void Navigate(const QUrl& address) = 0;
};

// Makes the page as a child of `parent`, filling it. Empty: a null view that
// shows nothing (tests, and builds without the web engine).
using WebPageFactory = std::function<std::unique_ptr<WebPage>(QWidget& parent)>;
