#include "platform/widgets/WebView.h"

#include <QVBoxLayout>

WebView::WebView(WebPageFactory factory, QWidget* parent) : QWidget(parent), factory_(std::move(factory)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView() = default;

void WebView::Navigate(const QUrl& address) {
  address_ = address;
  if (page_) page_->Navigate(address_);
}

void WebView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (page_ || !factory_) return;
  page_ = factory_(*this);
  if (page_ && !address_.isEmpty()) page_->Navigate(address_);
}
