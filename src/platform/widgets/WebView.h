#pragma once

#include "platform/WebPage.h"

#include <QUrl>
#include <QWidget>

#include <memory>

// An embedded web browser that costs nothing until it is first shown: the
// engine is created then, and the address last asked for is opened then.
class WebView final : public QWidget {
  Q_OBJECT
 public:
  explicit WebView(WebPageFactory factory, QWidget* parent = nullptr);
  ~WebView() override;

  void Navigate(const QUrl& address);
  // The address last asked for, opened or still waiting for the page.
  const QUrl& LocationURL() const { return address_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  WebPageFactory factory_;
  std::unique_ptr<WebPage> page_;
  QUrl address_;
};

// The real engine when the program is built with it, otherwise empty.
WebPageFactory RealWebPages();
