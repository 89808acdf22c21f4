// Players joining and leaving one at a time, through the real receive path
// into the lobby's real player list: the entry goes in its place or goes
// away, and the player the user picked stays picked.
#include "ui/MemoryLobby.h"
#include "ui/PlayerListModel.h"

#include <QItemSelectionModel>
#include <QListView>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class PlayerListByDifference : public MemoryLobbyTest {
 protected:
  QListView& players() { return *lobby().lstPlayers; }
  // The name of the entry the user has picked, or nothing.
  std::optional<QString> picked() {
    const QModelIndexList selected = players().selectionModel()->selectedIndexes();
    if (selected.size() != 1) return std::nullopt;
    return selected.front().data().toString();
  }
  std::optional<QString> current() {
    const QModelIndex index = players().currentIndex();
    return index.isValid() ? std::optional(index.data().toString()) : std::nullopt;
  }
  void pick(const QString& name) {
    const qsizetype row = lobby().players->Names().indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    ASSERT_EQ(lobby().players->Names().lastIndexOf(name), row) << name.toStdString();
    players().setCurrentIndex(lobby().players->index(int(row)));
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
      // One burst: the view follows its steps in order, rows shifting around the pick.
      {"joins and leaves around the pick in one burst",
       Message({"playerjoined", "al", "0"}) + Message({"playerleft", "dan"}) + Message({"playerjoined", "cat", "3"}) +
           Message({"playerleft", "ann"}) + Message({"playerjoined", "eve", "9"}),
       {u"al"_s, u"bob"_s, u"cat"_s, u"eve"_s},
       u"bob"_s},
      {"the picked player leaves and comes back in one burst",
       Message({"playerleft", "bob"}) + Message({"playerjoined", "bob", "2"}) + Message({"playerjoined", "al", "0"}),
       {u"al"_s, u"ann"_s, u"bob"_s, u"dan"_s},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    receive(Message({"onlinelist", "3", "ann", "1", "bob", "2", "dan", "4"}));
    pick(u"bob"_s);
    receive(c.message);
    EXPECT_EQ(Entries(players()), c.entries);
    EXPECT_EQ(picked(), c.picked);
    EXPECT_EQ(current(), c.picked);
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
