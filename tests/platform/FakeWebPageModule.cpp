// A stand-in for the web engine module: its page is a label that shows the
// address it was asked to open.
#include "platform/widgets/WebView.h"

#include <QLabel>
#include <QLayout>

namespace {

class LabelPage final : public WebPage {
 public:
  explicit LabelPage(QWidget& parent) : label_(new QLabel(&parent)) {
    label_->setObjectName(QStringLiteral("FakePage"));
    if (parent.layout()) parent.layout()->addWidget(label_);
  }
  void Navigate(const QUrl& address) override { label_->setText(address.toString()); }

 private:
  QLabel* label_;  // owned by its parent widget
};

// What the real engine says as it loads, and one line that is news.
const bool kSaidAtLoad = [] {
  qWarning("Qt WebEngine seems to be initialized from a plugin. Please set Qt::AA_ShareOpenGLContexts first.");
  qWarning("The fake engine module is loaded.");
  return true;
}();

}  // namespace

extern "C" Q_DECL_EXPORT WebPage* vintrelNewWebPage(QWidget* parent) { return new LabelPage(*parent); }
