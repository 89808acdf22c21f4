#include "net/LobbyConnection.h"
#include "support/RecordedLobby.h"
#include "net/modClientTCP.h"

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace tcp = modClientTCP;

namespace {

// The pieces of a byte stream between PacketEnds, sorted.
QList<QByteArray> SortedMessages(const QByteArray& stream) {
  QList<QByteArray> messages = stream.split('\xED');
  messages.removeLast();
  std::sort(messages.begin(), messages.end());
  return messages;
}

// Every box runs the event loop, in which the rest of the flood arrives and
// is handled nested, up to the bound; the rest waits for an outer run. An
// alert yields before its box, so nested alerts open theirs first; nested
// boxes close first, so the prompts' replies (each carrying its number) come
// in another order too: those are compared as sets.
TEST(HostileFlood, TenThousandDialogMessagesAtOnceNeitherCrashNorLoseOne) {
  const struct {
    QByteArrayView keyword;
    bool boxesInOrder;
    bool replies;
  } floods[] = {{"alertmsg", false, false}, {"plainmsg", true, false}, {"prompt", true, true}};
  for (const auto& flood : floods) {
    SCOPED_TRACE(flood.keyword.data());
    LogicProgram app;
    ASSERT_TRUE(app.connect());
    app.peer.waitUntilQuiet(50);
    app.peer.takeReceived();

    constexpr int kCount = 10000;
    QByteArray bytes;
    QStringList texts;
    QByteArray replies;
    for (int i = 0; i < kCount; ++i) {
      const QByteArray number = QByteArray::number(i);
      const QByteArray text = "message " + number;
      bytes += Message({flood.keyword, text, number});
      texts << QString::fromLatin1(text);
      replies +=
          "prompt\0"
          "7\0"_ba +
          number + "\0\xED"_ba;
    }
    int deepest = 0;
    QTimer depthProbe;  // runs in every yield and box
    QObject::connect(&depthProbe, &QTimer::timeout,
                     [&] { deepest = std::max(deepest, tcp::Connection().ReceiveDepth()); });
    depthProbe.start(0);
    app.peer.send(bytes);
    ASSERT_TRUE(waitUntil([&] { return app.dialogs->boxes.size() >= kCount; }, 60000));
    QStringList shown;
    for (const ScriptedDialogs::Box& box : app.dialogs->boxes) shown << box.text;
    if (!flood.boxesInOrder) {
      shown.sort();
      texts.sort();
    }
    EXPECT_TRUE(shown == texts) << shown.size() << " boxes, not every message once in order";
    EXPECT_GT(deepest, 1);  // the handlers really nested
    EXPECT_LE(deepest, 8);
    if (flood.replies) {
      ASSERT_TRUE(app.peer.waitForReceived(replies.size(), 20000));
      app.peer.waitUntilQuiet(50);
      EXPECT_TRUE(SortedMessages(app.peer.received()) == SortedMessages(replies)) << "not one reply per prompt";
    }
    EXPECT_EQ(tcp::Connection().ReceiveDepth(), 0);
  }
}

}  // namespace
