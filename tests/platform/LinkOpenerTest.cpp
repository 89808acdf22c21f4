// The desktop's opener as the chat's links use it: its exit status decides
// whether the user is told that no browser opened.
#include "platform/widgets/DesktopLinkOpener.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// An opener that records the one argument it was given and ends with `status`.
QString Opener(const QTemporaryDir& folder, int status) {
  const QString path = folder.filePath(QStringLiteral("opener-%1").arg(status));
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$#:$1\" > '%1'\nexit %2\n")
                   .arg(folder.filePath(QStringLiteral("argument")))
                   .arg(status)
                   .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

TEST(DesktopLinkOpener, TheOpenersExitStatusSaysWhetherABrowserTookTheAddress) {
  QTemporaryDir folder;
  // xdg-open's own codes: 0 opened, 3 no tool found, 4 the action failed.
  const struct {
    int status;
    bool opened;
  } rows[] = {{0, true}, {3, false}, {4, false}};
  // A quote and a semicolon reach the opener as they are, inside one argument.
  const QUrl address(QStringLiteral("https://example.org/a'b;c?q=1"));
  for (const auto& row : rows) {
    QFile::remove(folder.filePath(QStringLiteral("argument")));
    DesktopLinkOpener opener(Opener(folder, row.status));
    std::optional<bool> outcome;
    int told = 0;
    opener.Open(address, [&](bool opened) {
      outcome = opened;
      ++told;
    });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 10000)) << row.status;
    EXPECT_EQ(*outcome, row.opened) << row.status;
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(told, 1);
    QFile argument(folder.filePath(QStringLiteral("argument")));
    ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
    EXPECT_EQ(argument.readAll(), QByteArray("1:") + address.toEncoded());
  }
}

TEST(DesktopLinkOpener, AnOpenerThatCannotStartOpensNothing) {
  QTemporaryDir folder;
  const QString notRunnable = folder.filePath(QStringLiteral("opener"));
  QFile script(notRunnable);
  script.open(QIODevice::WriteOnly);
  script.write("#!/nonexistent/interpreter\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  DesktopLinkOpener opener(notRunnable);
  std::optional<bool> outcome;
  opener.Open(QUrl(QStringLiteral("https://example.org/")), [&](bool opened) { outcome = opened; });
  ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 10000));
  EXPECT_FALSE(*outcome);
}

}  // namespace
