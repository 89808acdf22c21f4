/*
 * Checks that a WebView shows its page through a library loaded at run time, and a plain notice
 * when no library loads. The table test gives the view a list of library paths, navigates, shows
 * it and inspects the labels inside. The other tests cover the order of the search paths and which
 * warnings get through while a module loads.
 */
#include "platform/widgets/WebView.h"
#include "support/CaseLabel.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kUnavailable = u"This page cannot be shown: the web engine module could not be loaded."_s;
const QUrl kAddress(u"file:///srv/home/index.html"_s);

struct ModuleCase {
  const char* label;
  QStringList modules;
  QString shown;  // the one label's text once the view is shown
};

class Modules : public testing::TestWithParam<ModuleCase> {};

TEST_P(Modules, AreLoadedWhenTheViewIsFirstShown) {
  WebView view(WebPagesFromModule(GetParam().modules));
  view.Navigate(kAddress);
  // Navigating builds nothing yet, so the view has to keep the address until show(); the
  // FirstThatLoads row proves it by finding kAddress in the label.
  EXPECT_TRUE(view.findChildren<QLabel*>().isEmpty());
  view.show();
  const QList<QLabel*> labels = view.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), GetParam().shown);
  // The fake page's label keeps QLabel's default AutoText, while the notice must be PlainText so
  // that it is not read as markup.
  EXPECT_EQ(labels[0]->textFormat(), labels[0]->objectName() == u"FakePage" ? Qt::AutoText : Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(WebView, Modules,
                         testing::Values(ModuleCase{"FirstThatLoads",
                                                    {u"/nonexistent/vintrel-webengine.so"_s,
                                                     QStringLiteral(FAKE_MODULE)},
                                                    kAddress.toString()},
                                         ModuleCase{"NoModule", {u"/nonexistent/vintrel-webengine.so"_s}, kUnavailable},
                                         ModuleCase{"NotALibrary", {QStringLiteral(NOT_A_MODULE)}, kUnavailable},
                                         ModuleCase{"NoList", {}, kUnavailable}),
                         CaseLabel{});

TEST(WebView, LooksForTheModuleBesideTheExecutableThenInTheLibraryFolder) {
  const QStringList paths = WebEngineModulePaths(u"/opt/x/bin"_s);
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(paths[0], u"/opt/x/bin/" VINTREL_WEBENGINE_MODULE ""_s);
  EXPECT_EQ(paths[1], QStringLiteral(INSTALLED_MODULE));
}

// At file level because a Qt message handler is a bare function pointer and cannot capture a local
// list.
QStringList warnings;
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) warnings << text;
}

// The engine's warning about how it was started says nothing a user could
// act on; anything else a module says on loading still gets through.
TEST(WebView, LoadingTheModuleDropsOnlyTheEnginesStartWarning) {
  const QtMessageHandler before = qInstallMessageHandler(&CollectWarning);
  WebView view(WebPagesFromModule({QStringLiteral(FAKE_MODULE)}));
  view.show();
  // The handler is process-wide, so the old one goes back before the check and the tests that
  // follow.
  qInstallMessageHandler(before);
  EXPECT_EQ(warnings, QStringList{u"The fake engine module is loaded."_s});
}

}  // namespace
