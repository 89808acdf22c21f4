/*
 * Checks how the keyword in field 0 of a message selects its handler: letter case is ignored, but
 * otherwise the whole keyword must match. Known keywords are proved by their effect on the client
 * state or the caption, unknown ones by comparing observable() before and after.
 */
#include "support/RecordedLobby.h"
#include "net/modClientTCP.h"

using namespace Qt::StringLiterals;

namespace {

using Dispatch = RecordedLobbyTest;

TEST_F(Dispatch, KeywordsAreMatchedWithoutRegardToCase) {
  for (QByteArrayView keyword : {"maxinfo", "MAXINFO", "MaxInfo", "mAxInFo"}) {
    SCOPED_TRACE(keyword.data());
    // Emptied each time, so that every spelling has to fill it again by itself.
    modClientTCP::state().ServerName.clear();
    receive(Message({keyword, "  Lobby  ", "5", "1", "0"}));
    EXPECT_EQ(modClientTCP::state().ServerName, u"Lobby"_s);
  }
  receive(Message({"LOGINOK", "1"}));
  EXPECT_EQ(views().caption, u"Lobby - Main Lobby []"_s);
}

TEST_F(Dispatch, AMessageOfNoKnownKeywordChangesNothingAndSendsNothing) {
  // One snapshot serves all the messages, so a change made by any of them shows at the end.
  const QStringList before = observable();
  const QByteArray messages[] = {
      Message({"nosuchthing", "x", "4"}),
      Message({"", "Lobby", "5"}),  // an empty field 0
      "\0maxinfo\0S\0\xED"_ba,      // the same, right after the separator
      Message({" maxinfo", "S"}),   // the keyword must match exactly
      Message({"saymsgx", "hi", "4"}),
      Message({"prompts", "Sure?", "1"}),
      "\xED\xED\xED"_ba,  // empty messages
  };
  for (const QByteArray& message : messages) receive(message);
  EXPECT_EQ(observable(), before);
}

}  // namespace
