/*
 * Maps kinds to their spelling on the wire and received keywords back to kinds. The main table is
 * indexed by the enum's value, which compile-time checks on its size and order make possible.
 * Lower-case copies are made from it once, on first use, and serve both sending and matching. A
 * second, small table pairs chat kinds with their keywords and is searched in either direction.
 */
#include "core/protocol/Keywords.h"

#include <array>
#include <iterator>
#include <utility>

namespace protocol {
namespace {

// The kind is stored only so that the compiler can check each row's place; lookups go by index and
// read just the word.
struct Spelling {
  Kind kind;
  QStringView word;
};

// One row per kind, in the order of the enum.
constexpr Spelling kWords[] = {
    {Kind::Unknown, u""},
    {Kind::MaxInfo, u"maxinfo"},
    {Kind::AlertMsg, u"alertmsg"},
    {Kind::PlainMsg, u"plainmsg"},
    {Kind::LoginOk, u"loginok"},
    {Kind::News, u"news"},
    {Kind::GamesList, u"GAMESLIST"},
    {Kind::InGame, u"ingame"},
    {Kind::PlayerStatsPacket, u"PLAYERSTATSPACKET"},
    {Kind::PlayerAway, u"playeraway"},
    {Kind::RoomData, u"roomdata"},
    {Kind::SayMsg, u"saymsg"},
    {Kind::BroadcastMsg, u"broadcastmsg"},
    {Kind::GlobalMsg, u"globalmsg"},
    {Kind::PlayerMsg, u"playermsg"},
    {Kind::MapMsg, u"mapmsg"},
    {Kind::AdminMsg, u"adminmsg"},
    {Kind::OnlineList, u"ONLINELIST"},
    {Kind::Prompt, u"prompt"},
    {Kind::BuddyList, u"buddylist"},
    {Kind::NewAccount, u"newfaccountied"},
    {Kind::DeleteAccount, u"delimaccounted"},
    {Kind::Login, u"logination"},
    {Kind::EmoteMsg, u"emotemsg"},
    {Kind::SetAccess, u"SETACCESS"},
    {Kind::KickPlayer, u"KICKPLAYER"},
    {Kind::BanPlayer, u"BANPLAYER"},
    {Kind::BanList, u"BANLIST"},
    {Kind::WhosOnline, u"WHOSONLINE"},
    {Kind::SetMotd, u"SETMOTD"},
    {Kind::BanDestroy, u"BANDESTROY"},
    {Kind::PlayerInfoRequest, u"playerinforequest"},
    {Kind::GetStats, u"getstats"},
    {Kind::CheckCommands, u"checkcommands"},
    {Kind::AddBuddy, u"FRIENDSRCOOL"},
    {Kind::Features, u"FEATURES"},
    {Kind::PlayerJoined, u"playerjoined"},
    {Kind::PlayerLeft, u"playerleft"},
    {Kind::PlayersJoined, u"playersjoined"},
    {Kind::JoinRoom, u"JOINROOM"},
    {Kind::LeaveRoom, u"LEAVEROOM"},
    {Kind::RoomSay, u"ROOMSAY"},
    {Kind::MakeRoom, u"MAKEROOM"},
    {Kind::CloseRoom, u"CLOSEROOM"},
    {Kind::RoomJoined, u"roomjoined"},
    {Kind::RoomLeft, u"roomleft"},
    {Kind::RoomPlayerJoined, u"roomplayerjoined"},
    {Kind::RoomPlayerLeft, u"roomplayerleft"},
    {Kind::RoomMsg, u"roommsg"},
    {Kind::RoomCount, u"roomcount"},
    {Kind::RoomClosed, u"roomclosed"},
    {Kind::HistoryMsg, u"historymsg"},
    {Kind::HistoryEnd, u"historyend"},
    {Kind::History, u"HISTORY"},
    {Kind::Restarting, u"restarting"},
};
// Needed beside the order check below, which stops at kKindCount and would not notice surplus
// rows.
static_assert(std::size(kWords) == kKindCount, "one row per kind");

// Compares each row's kind with its index. With the rows of Login and DeleteAccount swapped, for
// example, the build fails instead of one word being sent for the other.
constexpr bool inEnumOrder() {
  for (int i = 0; i < kKindCount; ++i) {
    if (static_cast<int>(kWords[i].kind) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "one row per kind, in the order of the enum");

using LoweredWords = std::array<QString, kKindCount>;

// The lambda runs on the first call only, and the language makes that initialization thread-safe;
// after it the array is only read. LowerWord can therefore hand out references that last until the
// program exits.
const LoweredWords& lowered() {
  static const LoweredWords lowered = [] {
    LoweredWords words;
    for (int i = 0; i < kKindCount; ++i) words[i] = kWords[i].word.toString().toLower();
    return words;
  }();
  return lowered;
}

// Row order does not matter here, since both lookups search the table. A kind or chat kind listed
// twice would resolve to its first row.
constexpr std::pair<Kind, ChatKind> kChatKinds[] = {
    {Kind::SayMsg, ChatKind::Say},       {Kind::BroadcastMsg, ChatKind::Broadcast},
    {Kind::GlobalMsg, ChatKind::Global}, {Kind::PlayerMsg, ChatKind::Private},
    {Kind::MapMsg, ChatKind::Map},       {Kind::AdminMsg, ChatKind::Admin},
};

}  // namespace

QStringView Word(Kind kind) { return kWords[static_cast<std::size_t>(kind)].word; }

const QString& LowerWord(Kind kind) { return lowered()[static_cast<std::size_t>(kind)]; }

// Compares exact text, so the caller must lower-case first: "logination" gives Login, "LOGINATION"
// gives Unknown.
Kind KindOf(QStringView loweredKeyword) {
  if (loweredKeyword.isEmpty()) return Kind::Unknown;
  const LoweredWords& words = lowered();
  // Row 0 is Unknown itself, the answer when nothing matches, so the search starts at 1.
  for (int i = 1; i < kKindCount; ++i) {
    if (words[i] == loweredKeyword) return static_cast<Kind>(i);
  }
  return Kind::Unknown;
}

// Message's constructor calls this for whatever kind it was given; one without a row, such as
// News, gives none.
std::optional<ChatKind> ChatKindOf(Kind kind) {
  for (const auto& [keyword, chat] : kChatKinds) {
    if (keyword == kind) return chat;
  }
  return std::nullopt;
}

// The way back, by which ChatLine::encode picks its keyword: Private gives PlayerMsg. Unknown is
// left for a value that has no row.
Kind KindOf(ChatKind chat) {
  for (const auto& [keyword, kindOfChat] : kChatKinds) {
    if (kindOfChat == chat) return keyword;
  }
  return Kind::Unknown;
}

}  // namespace protocol
