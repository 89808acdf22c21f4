#pragma once

#include "platform/WebPage.h"

#include <QStringList>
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

// The web engine lives in a module of its own, loaded only when the first page
// is made, so that neither the engine nor OpenGL weighs on a program that
// never shows one. The module exports this function; the page it returns
// fills `parent`.
using WebPageEntry = WebPage* (*)(QWidget* parent);
inline constexpr char kWebPageEntry[] = "vintrelNewWebPage";

// Pages from the first of `modules` (file paths) that loads; when none does,
// a page that says so in one line.
WebPageFactory WebPagesFromModule(QStringList modules);

// Where the engine module lies for an executable in `executableFolder`:
// beside it (a build), then in the installed library folder.
QStringList WebEngineModulePaths(const QString& executableFolder);

// The real engine when the program is built with it, otherwise empty.
WebPageFactory RealWebPages();
