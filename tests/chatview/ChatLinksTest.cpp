#include "chatview/ChatLinks.h"
#include "chatview/ChatLogView.h"
#include "support/TestFakes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using chatview::FindLinks;
using chatview::LinkSpan;

TEST(ChatLinks, OnlyHttpAndHttpsAddressesAreFoundWithoutTheirTrailingPunctuation) {
  struct Row {
    const char* text;
    QList<LinkSpan> links;
  };
  const Row rows[] = {
      {"see http://example.org/a?b=1 now", {{4, 24}}},
      {"HTTPS://Example.org.", {{0, 19}}},
      {"(https://x.y/p), http://z.w!", {{1, 13}, {17, 10}}},
      {"<b>http://a.b/</b>", {{3, 11}}},
      {"ftp://a.b file:///etc/passwd javascript:alert(1) mailto:a@b", {}},
      {"http:// https://", {}},
      {"xhttp://a.b", {}},
      {"<a href=\"http://x\">link</a> [https://y.z]", {{29, 11}}},
      {"no address at all", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(FindLinks(QString::fromLatin1(row.text)), row.links) << row.text;
}

class LinkClicksTest : public testing::Test {
 protected:
  LinkClicksTest() {
    log.resize(400, 200);
    log.setPlainText(QStringLiteral("go to https://example.org/x?a=1 or ftp://files.example.org now"));
    log.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&log));
  }
  // The middle of the characters from `start` to `end` in the view.
  QPoint at(int start, int end) {
    return QPoint((log.cursorRect(start).left() + log.cursorRect(end).left()) / 2, log.cursorRect(start).center().y());
  }

  chatview::ChatLogView log;
  RecordingLinks opener;
  chatview::LinkClicks clicks{log, opener};
};

TEST_F(LinkClicksTest, TheMarkedAddressIsUnderlinedAndTheTextUnchanged) {
  EXPECT_EQ(log.toPlainText(), QStringLiteral("go to https://example.org/x?a=1 or ftp://files.example.org now"));
  EXPECT_EQ(log.anchorAt(at(6, 31)), QStringLiteral("https://example.org/x?a=1"));
  EXPECT_TRUE(log.anchorAt(at(35, 58)).isEmpty());
  EXPECT_TRUE(log.anchorAt(at(0, 5)).isEmpty());
}

TEST_F(LinkClicksTest, AClickOpensTheWebAddressAndNothingElseOpensAnything) {
  QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, at(35, 58));  // ftp: not a link
  QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, at(0, 5));
  QTest::mouseClick(log.viewport(), Qt::RightButton, {}, at(6, 31));
  EXPECT_TRUE(opener.opened.isEmpty());
  QTest::mouseClick(log.viewport(), Qt::LeftButton, {}, at(6, 31));
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_EQ(opener.opened[0].scheme(), QStringLiteral("https"));
  EXPECT_EQ(opener.opened[0].host(), QStringLiteral("example.org"));
}

TEST(ChatLinks, OnlyWebAddressesWithAHostAreOpened) {
  const std::pair<const char*, bool> rows[] = {
      {"http://a.b", true}, {"https://a.b/c", true}, {"HTTP://A.B", true},       {"ftp://a.b", false},
      {"file:///x", false}, {"javascript:x", false}, {"https:///nohost", false}, {"", false},
  };
  for (const auto& [address, web] : rows)
    EXPECT_EQ(chatview::IsWebAddress(QString::fromLatin1(address)), web) << address;
}

}  // namespace
