#pragma once

// The lobby protocol, both directions, over one TCP connection:
//
//   message := field (FieldSep field)* FieldSep? PacketEnd
//   FieldSep  = byte 0x00        PacketEnd = byte 0xED
//
// Every byte is one Windows-1252 character; field 0 is the keyword. There is
// no length prefix, count, escaping or checksum. A sender ends every field,
// the last one included, with FieldSep; a receiver cuts only at PacketEnd,
// so the empty field after a trailing FieldSep is never read. 0xED is also
// the letter U+00ED, so a field cannot carry it: what we send goes through
// SendableText first, which sends it, the character 0 and every character
// the code page lacks as "?". What we receive is taken as it comes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>

namespace Framing {

inline constexpr char16_t kFieldSep = 0x00;
inline constexpr char16_t kPacketEnd = 0xED;
inline constexpr char kFieldSepByte = '\x00';
inline constexpr char kPacketEndByte = '\xED';

// Reassembles messages from the bytes of a stream. Linear in the bytes
// received: the part already known to hold no PacketEnd is never searched
// again, and a message is copied out only once, by its reader. Each call of
// Next() starts from the shared state, so a nested reader continues where
// another stopped.
class Framer {
 public:
  void Append(QByteArrayView bytes);
  // The next complete message without its PacketEnd; empty messages too.
  // The view stays valid until the next Append, DropUnterminated or Clear,
  // so a reader copies it out before anything can append again.
  std::optional<QByteArrayView> Next();
  // Bytes received and not yet cut into messages.
  qsizetype PendingSize() const { return buffer_.size() - head_; }
  // Bytes after the last PacketEnd received: the message still unfinished.
  qsizetype UnterminatedSize() const { return buffer_.size() - std::max(head_, tailStart_); }
  // Drops the unfinished message; complete ones stay.
  void DropUnterminated();
  void Clear();
  // Once every message received has been taken, gives back an allocation
  // that a burst made large: a quiet connection keeps what a read needs.
  void ReleaseIdle();
  // The bytes the buffer holds allocated.
  qsizetype HeldBytes() const { return buffer_.capacity(); }

 private:
  QByteArray buffer_;
  qsizetype head_ = 0;       // start of the first unconsumed byte
  qsizetype scanned_ = 0;    // bytes from head_ known to hold no PacketEnd
  qsizetype tailStart_ = 0;  // one past the last PacketEnd in buffer_
};

// The text as it can travel in a field, or as the bare user name: a
// character that would become a framing byte (0x00, 0xED) or that the code
// page lacks is sent as "?".
QString SendableText(QStringView text);
// Runs, when set, each time SendableText has had to replace a character;
// the empty function stops it.
void SetUnsendableNotice(std::function<void()> notice);

// keyword FieldSep f1 FieldSep ... fn FieldSep PacketEnd, every field and the
// keyword as SendableText makes them.
QString JoinFields(QStringView keyword, std::initializer_list<QStringView> fields = {});
QString JoinFields(const QStringList& fieldsWithKeyword);

// Field 0 is the text before the first FieldSep; k separators give k+1 fields.
QStringList SplitFields(const QString& message);

}  // namespace Framing
