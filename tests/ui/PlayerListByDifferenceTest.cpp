// Players joining and leaving one at a time, through the real receive path
// into the lobby's real player list: the entry goes in its place or goes
// away, and the player the user picked stays picked.
#include "ui/MemoryLobby.h"

#include <QListWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class PlayerListByDifference : public MemoryLobbyTest {
 protected:
  QListWidget& players() { return *lobby().lstPlayers; }
  // The name of the entry the user has picked, or nothing.
  std::optional<QString> picked() {
    const QList<QListWidgetItem*> selected = players().selectedItems();
    if (selected.size() != 1) return std::nullopt;
    return selected.front()->text();
  }
  void pick(const QString& name) {
    const QList<QListWidgetItem*> found = players().findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    players().setCurrentItem(found.front());
  }
};

// Each step after a list of ann (1), bob (2), dan (4), bob picked.
TEST_F(PlayerListByDifference, AJoinOrALeaveChangesOneEntryAndKeepsThePick) {
  const struct {
    const char* what;
    QByteArray message;
    QStringList entries;
    std::optional<QString> picked;
  } cases[] = {
      {"joins between", Message({"playerjoined", "cat", "3"}), {u"ann"_s, u"bob"_s, u"cat"_s, u"dan"_s}, u"bob"_s},
      {"joins above the pick", Message({"playerjoined", "al", "0"}), {u"al"_s, u"ann"_s, u"bob"_s, u"dan"_s}, u"bob"_s},
      {"joins at the end", Message({"playerjoined", "eve", "9"}), {u"ann"_s, u"bob"_s, u"dan"_s, u"eve"_s}, u"bob"_s},
      {"already listed", Message({"playerjoined", "Bob", "7"}), {u"ann"_s, u"bob"_s, u"dan"_s}, u"bob"_s},
      {"leaves above the pick", Message({"playerleft", "ann"}), {u"bob"_s, u"dan"_s}, u"bob"_s},
      {"leaves below the pick", Message({"playerleft", "dan"}), {u"ann"_s, u"bob"_s}, u"bob"_s},
      {"an unknown name", Message({"playerleft", "zed"}), {u"ann"_s, u"bob"_s, u"dan"_s}, u"bob"_s},
      {"the picked player leaves", Message({"playerleft", "bob"}), {u"ann"_s, u"dan"_s}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receive(Message({"onlinelist", "3", "ann", "1", "bob", "2", "dan", "4"}));
    pick(u"bob"_s);
    receive(c.message);
    EXPECT_EQ(Entries(players()), c.entries);
    EXPECT_EQ(picked(), c.picked);
    const QListWidgetItem* current = players().currentItem();
    EXPECT_EQ(current ? std::optional(current->text()) : std::nullopt, c.picked);
    EXPECT_EQ(takeSent(), QByteArray());
  }
}

TEST_F(PlayerListByDifference, AWholeListAfterDifferencesReplacesTheEntries) {
  receive(Message({"onlinelist", "2", "ann", "1", "bob", "2"}));
  receive(Message({"playerjoined", "cat", "3"}) + Message({"playerleft", "ann"}));
  ASSERT_EQ(Entries(players()), (QStringList{u"bob"_s, u"cat"_s}));
  receive(Message({"onlinelist", "3", "dan", "1", "bob", "2", "eve", "5"}));
  EXPECT_EQ(Entries(players()), (QStringList{u"dan"_s, u"bob"_s, u"eve"_s}));
  // The differences after it start from the new list, in its places.
  receive(Message({"playerleft", "cat"}) + Message({"playerjoined", "fay", "3"}) + Message({"playerleft", "dan"}));
  EXPECT_EQ(Entries(players()), (QStringList{u"bob"_s, u"fay"_s, u"eve"_s}));
}

}  // namespace
