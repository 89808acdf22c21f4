/*
 * Checks the text form in which servers pass messages to each other. Sample messages are encoded
 * with a sender and a sequence number, decoded again and compared whole, while malformed texts
 * must decode to nothing.
 */
#include "server/cluster/BusCodec.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lobbyd::BusMessage;

namespace {

TEST(BusCodec, EveryKindComesBackAsItWent) {
  // The byte arrays with zeros inside need explicit lengths, or they would end at the first zero.
  // Level 0 is a real value and must survive like level 3.
  const BusMessage messages[] = {
      {BusMessage::Kind::ToEveryone, {}, {}, QByteArray("saymsg\0a: \xE9\xED", 13)},
      {BusMessage::Kind::ToStaff, {}, {}, QByteArray("adminmsg\0x\0\xED", 12)},
      {BusMessage::Kind::ToPlayer, u"B\u00F6b"_s, {}, "bytes"},
      {BusMessage::Kind::EndSession, u"bob"_s, u"You have been kicked \"now\"."_s, {}},
      {BusMessage::Kind::Presence, u"carl"_s, {}, {}},
      {BusMessage::Kind::Level, u"dora"_s, {}, {}, 3},
      {BusMessage::Kind::Level, u"dora"_s, {}, {}, 0},
  };
  for (const BusMessage& m : messages) {
    const QString text = lobbyd::EncodeBusMessage(u"server-1"_s, 42, m);
    // Zero bytes in a payload must be encoded, never put into the text as they are.
    EXPECT_FALSE(text.contains(QChar(0))) << text.toStdString();
    const auto back = lobbyd::DecodeBusMessage(text);
    ASSERT_TRUE(back) << text.toStdString();
    EXPECT_EQ(back->sender, u"server-1"_s);
    EXPECT_EQ(back->sequence, 42u);
    EXPECT_TRUE(back->message == m) << text.toStdString();
  }
}

TEST(BusCodec, WhatIsNotOneOfOursIsIgnored) {
  // The texts run from no JSON at all, through an array and an object without a sender, to an
  // unknown kind and bytes that can't be decoded.
  for (const QString& text :
       {u""_s, u"hello"_s, u"[1]"_s, u"{\"k\":0}"_s, u"{\"s\":\"a\",\"k\":99}"_s,
        u"{\"s\":\"a\",\"k\":0,\"b\":\"!!\"}"_s,
        // A staff level the lobby has no rank for, or none at all.
        u"{\"s\":\"a\",\"k\":5,\"n\":\"bob\",\"l\":5}"_s, u"{\"s\":\"a\",\"k\":5,\"n\":\"bob\",\"l\":-1}"_s,
        u"{\"s\":\"a\",\"k\":5,\"n\":\"bob\"}"_s}) {
    EXPECT_FALSE(lobbyd::DecodeBusMessage(text)) << text.toStdString();
  }
}

}  // namespace
