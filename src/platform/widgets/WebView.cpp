#include "platform/widgets/WebView.h"

#include "platform/ModulePaths.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace {

// In place of the page when no engine module loads: the rest of the program
// does not need it.
class UnavailablePage final : public WebPage {
 public:
  explicit UnavailablePage(QWidget& parent) {
    auto* line = new QLabel(&parent);
    line->setTextFormat(Qt::PlainText);
    line->setText(QStringLiteral("This page cannot be shown: the web engine module could not be loaded."));
    line->setAlignment(Qt::AlignCenter);
    if (parent.layout()) parent.layout()->addWidget(line);
  }
  void Navigate(const QUrl&) override {}
};

// Loading the engine starts it, and it warns that Qt was not told to share
// OpenGL contexts before the application began. The module shares them
// itself before its first page, so the warning tells a user nothing; every
// other message passes to the handler there was before.
QtMessageHandler previousHandler = nullptr;
void dropTheEngineStartWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(u"Qt WebEngine seems to be initialized from a plugin")) return;
  previousHandler(type, context, text);
}

WebPageEntry loadEntry(const QStringList& modules) {
  QStringList errors;
  for (const QString& path : modules) {
    // A QLibrary never unloads on destruction: the module stays for the
    // pages it made.
    QLibrary module(path);
    previousHandler = qInstallMessageHandler(&dropTheEngineStartWarning);
    const auto entry = reinterpret_cast<WebPageEntry>(module.resolve(kWebPageEntry));
    qInstallMessageHandler(previousHandler);
    if (entry) return entry;
    errors << module.errorString();
  }
  qWarning("No web engine module: %s", qUtf8Printable(errors.join(u"; ")));
  return nullptr;
}

}  // namespace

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

WebPageFactory WebPagesFromModule(QStringList modules) {
  return [modules = std::move(modules)](QWidget& parent) -> std::unique_ptr<WebPage> {
    if (const WebPageEntry entry = loadEntry(modules)) {
      if (WebPage* page = entry(&parent)) return std::unique_ptr<WebPage>(page);
    }
    return std::make_unique<UnavailablePage>(parent);
  };
}

QStringList WebEngineModulePaths(const QString& executableFolder) {
  return ModulePaths(executableFolder, QStringLiteral(VINTREL_WEBENGINE_MODULE));
}
