#include "platform/widgets/WebView.h"

#include <QLayout>
#include <QWebEngineView>

#include <unistd.h>

namespace {

class EnginePage final : public WebPage {
 public:
  explicit EnginePage(QWidget& parent) : view_(new QWebEngineView(&parent)) {
    if (parent.layout()) parent.layout()->addWidget(view_);
  }
  void Navigate(const QUrl& address) override { view_->load(address); }

 private:
  QWebEngineView* view_;  // owned by its parent widget
};

}  // namespace

WebPageFactory RealWebPages() {
  return [](QWidget& parent) -> std::unique_ptr<WebPage> {
    // The engine's sandbox refuses to start as root; users are never root,
    // and for them it stays on.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return std::make_unique<EnginePage>(parent);
  };
}
