// The home tab's browser engine, built as a module that the client loads the
// first time the tab is shown.
#include "platform/widgets/WebView.h"

#include <QCoreApplication>
#include <QLayout>
#include <QOpenGLContext>
#include <QWebEngineView>

#include <unistd.h>

#include <type_traits>

// Qt's own, exported under its public ABI version (Qt_6) and unchanged since
// Qt 5.4, but declared only in its private headers; Qt WebEngine calls them.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The engine hands its frames to Qt through the global shared OpenGL
// context. Qt makes that context at start only when asked before the
// application exists, and then loads OpenGL on every run; made here, it
// costs nothing until the first page.
void shareOpenGLContexts() {
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
}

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

extern "C" Q_DECL_EXPORT WebPage* vintrelNewWebPage(QWidget* parent) {
  static_assert(std::is_same_v<decltype(&vintrelNewWebPage), WebPageEntry>);
  // The engine's sandbox refuses to start as root; users are never root,
  // and for them it stays on.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  shareOpenGLContexts();
  return new EnginePage(*parent);
}
