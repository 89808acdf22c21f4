/*
 * Finds web addresses in chat text, decides which may be opened and encodes them for the browser,
 * then tries the same on a live view. The free functions are tested with tables of input and
 * expected result, where a link is a start and a length in characters. The fixture joins a shown
 * log, a recording opener and the click handler, so a mouse click travels through the view to a
 * list the tests can read and no browser is involved.
 */
#include "chatview/ChatLinks.h"
#include "chatview/ChatLogView.h"
#include "support/TestFakes.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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
    // Character positions and clicks need a window that is on screen. EXPECT is used because
    // gtest's ASSERT returns from the function, which a constructor can't do.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&log));
  }
  // The middle of the characters from `start` to `end` in the view.
  QPoint at(int start, int end) {
    // The height comes from `start` alone, so both positions must stand on the same row of the
    // view.
    return QPoint((log.cursorRect(start).left() + log.cursorRect(end).left()) / 2, log.cursorRect(start).center().y());
  }

  chatview::ChatLogView log;
  RecordingLinks opener;
  // Declared last because it is built from references to the log and the opener; it is also
  // destroyed first, while both still exist.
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
  // The clicks that must do nothing come first, so the single entry counted next can only stem
  // from this one.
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

// The browser gets the text shown, byte for byte, and nothing it could read
// otherwise: an undefined code-page character is no "?" that starts a query.
TEST(ChatLinks, TheAddressHandedOnIsTheShownTextPercentEncodedAndOfBoundedLength) {
  const QString longPath = QString(chatview::kLongestAddress - 13, u'a');  // "http://a.b/" and 2 more
  const struct {
    QString shown;
    const char* handed;  // nullptr: no link
  } rows[] = {
      {u"http://a.b/x\u0081y\u008d\u008f\u0090\u009dz"_s, "http://a.b/x%C2%81y%C2%8D%C2%8F%C2%90%C2%9Dz"},
      {u"https://a.b/caf\u00e9?q=\u20ac 1"_s, "https://a.b/caf%C3%A9?q=%E2%82%AC%201"},
      {u"http://a.b/50%25/%zz/100%"_s, "http://a.b/50%25/%25zz/100%25"},
      {u"http://a.b/p?a=1&b=[2]#top"_s, "http://a.b/p?a=1&b=[2]#top"},
      {u"http://a.b/{x}|\\^`"_s, "http://a.b/%7Bx%7D%7C%5C%5E%60"},
      {u"http://a.b/"_s + longPath + u"bb"_s, "2000"},
      {u"http://a.b/"_s + longPath + u"bbb"_s, nullptr},
      {u"http://a.b/"_s + QString(1000, u'\u00e9'), nullptr},  // 1011 characters shown, 6011 encoded
      {u"ftp://a.b/x"_s, nullptr},
  };
  // "2000" is no expected text but a mark for the row at the limit, where only the encoded length
  // is compared.
  for (const auto& row : rows) {
    const std::optional<QUrl> target = chatview::LinkTarget(row.shown);
    if (!row.handed) {
      EXPECT_FALSE(target) << row.shown.left(40).toStdString();
    } else if (QByteArrayView(row.handed) == "2000") {
      ASSERT_TRUE(target);
      EXPECT_EQ(target->toEncoded().size(), chatview::kLongestAddress);
    } else {
      ASSERT_TRUE(target) << row.handed;
      EXPECT_EQ(target->toEncoded(), QByteArray(row.handed));
    }
  }
}

TEST(ChatLinks, AnAddressTooLongToHandOnIsNoLink) {
  const QString address = u"http://a.b/"_s + QString(3000, u'x');
  // The limit holds while searching too: 3011 characters give no span at all, not a shortened one.
  EXPECT_TRUE(FindLinks(QString(u"see "_s + address)).isEmpty());
}

}  // namespace
