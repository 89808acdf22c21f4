#include "chat/modGameLogic.h"

#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/protocol/ClientMessages.h"
#include "data/modTypes.h"
#include "lobby/LobbyView.h"
#include "lobby/RoomsView.h"
#include "net/modClientTCP.h"
#include "platform/Installed.h"

namespace modGameLogic {
namespace {

namespace tcp = modClientTCP;

using Action = void (*)(const QString& line);

// How a test looks at the start of the line.
enum class Compare {
  Lowered,      // the first characters, lower-cased, are the word
  Exact,        // the first characters are the word, case and all
  AfterSpaces,  // the line without its leading spaces begins with the word
};

constexpr int kAnyAccess = -1;

struct Test {
  Compare compare;
  QStringView word;
  int accessAbove;  // the test is tried only above this access level
  Action action;
};

bool isBlank(QStringView text) { return Texts::TrimSpaces(text).isEmpty(); }

// The argument stands at a fixed place, one character after the command
// word, whatever that character is. A blank one is no argument where the
// command needs text.
enum class Blank { Sent, Dropped };
template <void (*Send)(const QString&), qsizetype From, Blank blank>
void sendArgument(const QString& line) {
  if (line.size() <= From) return;
  const QString argument = line.mid(From);
  if (blank == Blank::Dropped && isBlank(argument)) return;
  Send(argument);
}

template <void (*Send)()>
void sendAlone(const QString&) {
  Send();
}

void requestPlayerInfo(const QString& line) { tcp::Send(protocol::client::PlayerInfoRequest{line.mid(5)}); }
void requestStats(const QString&) { tcp::Send(protocol::client::GetStats{}); }
void checkCommand(const QString& line) { tcp::Send(protocol::client::CheckCommands{line}); }

// "!name message": the name ends at the first space; nothing after it is no message.
void privateMessage(const QString& line) {
  const QString rest = line.mid(1);
  const qsizetype space = rest.indexOf(u' ');
  if (space < 0 || space == rest.size() - 1) {
    lobby::LobbyWindow().AddChatLine(QStringLiteral("Usage: !playername msghere"), lobby::colour::kWhite);
    return;
  }
  tcp::SendPlayerMsg(rest.left(space), rest.mid(space + 1));
}

// "/setaccess D name": the level is the digit at character 12 (0 for any
// other character), the name everything from character 14.
void setAccess(const QString& line) {
  const auto level = Numbers::LeadingLong(line.mid(11, 1)).value_or(0);
  tcp::SendSetAccess(line.mid(13), static_cast<std::uint8_t>(level));
}

// The room whose tab is shown, empty for the lobby's own.
QString shownRoom() {
  lobby::RoomsView* tabs = lobby::RoomTabs();
  return tabs ? tabs->ShownRoom() : QString();
}

// "/makeroom name title...": the first word names the room, the rest is its
// title. A server that offered no rooms hears the line as typed.
void makeRoom(const QString& line) {
  if (!tcp::RoomsTaken()) return checkCommand(line);
  const QString rest = Texts::Trimmed(line.mid(9));
  const qsizetype space = rest.indexOf(u' ');
  if (rest.isEmpty())
    return lobby::LobbyWindow().AddChatLine(QStringLiteral("Usage: /makeroom name title"), lobby::colour::kWhite);
  tcp::SendMakeRoom(rest.left(space < 0 ? rest.size() : space),
                    space < 0 ? QString() : Texts::Trimmed(rest.mid(space)));
}

void closeRoom(const QString& line) {
  if (!tcp::RoomsTaken()) return checkCommand(line);
  const QString room = Texts::Trimmed(line.mid(10));
  if (room.isEmpty())
    return lobby::LobbyWindow().AddChatLine(QStringLiteral("Usage: /closeroom name"), lobby::colour::kWhite);
  tcp::SendCloseRoom(room);
}

// "/leave" alone, in a room's tab, leaves that room.
void leave(const QString& line) {
  const QString room = shownRoom();
  if (room.isEmpty() || Texts::Trimmed(line).toLower() != u"/leave") return checkCommand(line);
  tcp::SendLeaveRoom(room);
}

// Tried in order; the first that matches decides, even when its guard then
// sends nothing. A staff command below its level falls through to the
// checkcommands or plain chat rows.
constexpr Test kTests[] = {
    {Compare::Lowered, u"'", kAnyAccess, &sendArgument<tcp::SendBroadcast, 1, Blank::Dropped>},
    {Compare::Lowered, u"-", kAnyAccess, &sendArgument<tcp::SendEmote, 1, Blank::Dropped>},
    {Compare::Lowered, u"!", kAnyAccess, &privateMessage},
    {Compare::Lowered, u"/info", kAnyAccess, &requestPlayerInfo},
    {Compare::Lowered, u"/who", kAnyAccess, &sendAlone<tcp::SendWhosOnline>},
    {Compare::Lowered, u"/stats", kAnyAccess, &requestStats},
    {Compare::Lowered, u"/kick", 0, &sendArgument<tcp::SendKick, 6, Blank::Sent>},
    {Compare::Lowered, u"\"", 0, &sendArgument<tcp::SendGlobal, 1, Blank::Dropped>},
    {Compare::Lowered, u"=", 0, &sendArgument<tcp::SendAdminMsg, 1, Blank::Dropped>},
    {Compare::Exact, u"/motd", 1, &sendArgument<tcp::SendSetMotd, 6, Blank::Dropped>},
    {Compare::Exact, u"/banlist", 1, &sendAlone<tcp::SendBanList>},
    {Compare::Lowered, u"/ban", 1, &sendArgument<tcp::SendBan, 5, Blank::Sent>},
    {Compare::Lowered, u"/setaccess", 3, &setAccess},
    {Compare::Lowered, u"/destroybanlist", 3, &sendAlone<tcp::SendBanDestroy>},
    {Compare::Lowered, u"/makeroom", kAnyAccess, &makeRoom},
    {Compare::Lowered, u"/closeroom", kAnyAccess, &closeRoom},
    {Compare::Lowered, u"/leave", kAnyAccess, &leave},
    {Compare::AfterSpaces, u"/", kAnyAccess, &checkCommand},
    {Compare::AfterSpaces, u"", kAnyAccess, &sendArgument<tcp::SendSay, 0, Blank::Dropped>},
};

bool matches(const Test& test, const QString& line) {
  switch (test.compare) {
    case Compare::Lowered:
      return line.left(test.word.size()).toLower() == test.word;
    case Compare::Exact:
      return QStringView(line).left(test.word.size()) == test.word;
    case Compare::AfterSpaces:
      return Texts::TrimSpaces(line).startsWith(test.word);
  }
  return false;
}

}  // namespace

State& state() { return Installed<State>::Get(); }

void ProcessChatLine(std::int16_t keyCode) {
  if (keyCode != kEnterKey) return;
  state().ChatLine = lobby::LobbyWindow().TakeTypedLine();
  // A send yields, and a click handled meanwhile sets ChatLine anew.
  const QString line = state().ChatLine;
  // In a room's tab, only commands are interpreted: every other line is
  // said in the room as typed.
  if (const QString room = shownRoom(); !room.isEmpty() && !Texts::TrimSpaces(line).startsWith(u'/')) {
    if (!isBlank(line)) tcp::SendRoomSay(room, line);
    return;
  }
  const int access = modTypes::PlayerAccess();
  for (const Test& test : kTests) {
    if (access > test.accessAbove && matches(test, line)) {
      test.action(line);
      return;
    }
  }
}

}  // namespace modGameLogic
