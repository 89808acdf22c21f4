/*
 * Makes outgoing text fit the one-byte wire format and cuts incoming bytes back into messages.
 * JoinFields passes each field through SendableText before adding separators, so only the framing
 * characters it adds itself can frame. On the receiving side Append stores bytes and Next moves
 * head_ forward over them. The offsets head_, scanned_ and tailStart_ must be kept in step
 * whenever the front or the end of the buffer moves.
 */
#include "Framing.h"

#include "Ansi.h"

#include <cstring>

namespace {

// A function-local static is built on first use, so the notice can be set even during another
// file's static initialisation.
std::function<void()>& unsendableNotice() {
  static std::function<void()> notice;
  return notice;
}

bool sendsAsItStands(char16_t unit) { return unit != 0 && unit < 0x80; }

}  // namespace

namespace Framing {

QString SendableText(QStringView text) {
  const auto plain = std::find_if_not(text.begin(), text.end(), [](QChar c) { return sendsAsItStands(c.unicode()); });
  if (plain == text.end()) return text.toString();
  QString out;
  out.reserve(text.size());
  out += text.first(plain - text.begin());
  bool replaced = false;
  for (qsizetype i = plain - text.begin(); i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    // A surrogate pair is one character the code page lacks: one "?".
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    // When i has just moved onto a low surrogate, unit still holds the high one, so the pair is
    // looked up once.
    const std::optional<char> byte = Ansi::ByteOf(unit);
    const bool sendable = byte && *byte != kFieldSepByte && *byte != kPacketEndByte;
    out += sendable ? QChar(unit) : QChar(u'?');
    replaced |= !sendable;
  }
  // Runs once per text, however many characters were replaced; JoinFields with two such fields
  // runs it twice.
  if (replaced && unsendableNotice()) unsendableNotice()();
  return out;
}

void SetUnsendableNotice(std::function<void()> notice) { unsendableNotice() = std::move(notice); }

void Framer::Append(QByteArrayView bytes) {
  if (head_ == buffer_.size()) {
    // Everything was consumed: start over in the same allocation.
    buffer_.resize(0);
    head_ = 0;
    scanned_ = 0;
    tailStart_ = 0;
  }
  // Drop the consumed front only once it outweighs the rest, so compaction
  // costs amortised constant time per byte.
  if (head_ > 0 && head_ >= buffer_.size() - head_) {
    buffer_.remove(0, head_);
    // tailStart_ counts from the buffer's start and must shift; scanned_ counts from head_ and
    // stays right. With 12 bytes, head_ 6 and tailStart_ 9, six bytes go and tailStart_ becomes 3.
    tailStart_ = std::max<qsizetype>(0, tailStart_ - head_);
    head_ = 0;
  }
  const qsizetype oldSize = buffer_.size();
  buffer_.append(bytes);
  const void* last = memrchr(buffer_.constData() + oldSize, kPacketEndByte, std::size_t(bytes.size()));
  if (last) tailStart_ = static_cast<const char*>(last) - buffer_.constData() + 1;
}

void Framer::DropUnterminated() {
  buffer_.truncate(std::max(head_, tailStart_));
  // The cut may take away bytes already counted as searched. Left too large, scanned_ would make
  // Next skip bytes appended later.
  scanned_ = std::min(scanned_, buffer_.size() - head_);
  if (head_ == buffer_.size()) Clear();
}

std::optional<QByteArrayView> Framer::Next() {
  const qsizetype from = head_ + scanned_;
  const qsizetype size = buffer_.size();
  const void* hit =
      size > from ? std::memchr(buffer_.constData() + from, kPacketEndByte, std::size_t(size - from)) : nullptr;
  if (!hit) {
    scanned_ = size - head_;
    return std::nullopt;
  }
  const qsizetype end = static_cast<const char*>(hit) - buffer_.constData();
  const QByteArrayView message(buffer_.constData() + head_, end - head_);
  head_ = end + 1;
  scanned_ = 0;
  return message;
}

void Framer::ReleaseIdle() {
  constexpr qsizetype kKeptWhenIdle = 64 * 1024;
  if (head_ == buffer_.size() && buffer_.capacity() > kKeptWhenIdle) Clear();
}

void Framer::Clear() {
  buffer_.clear();
  head_ = 0;
  scanned_ = 0;
  tailStart_ = 0;
}

QString JoinFields(QStringView keyword, std::initializer_list<QStringView> fields) {
  // The 2 covers the keyword's separator and the PacketEnd. SendableText never lengthens a text,
  // so this is enough: "say" with "hi" reserves 3 + 2 + 3 = 8.
  qsizetype length = keyword.size() + 2;
  for (const QStringView f : fields) length += f.size() + 1;
  QString out;
  out.reserve(length);
  out += SendableText(keyword);
  out += QChar(kFieldSep);
  for (const QStringView f : fields) {
    out += SendableText(f);
    out += QChar(kFieldSep);
  }
  out += QChar(kPacketEnd);
  return out;
}

QString JoinFields(const QStringList& fieldsWithKeyword) {
  QString out;
  for (const QString& f : fieldsWithKeyword) {
    out += SendableText(f);
    out += QChar(kFieldSep);
  }
  out += QChar(kPacketEnd);
  return out;
}

QStringList SplitFields(const QString& message) { return message.split(QChar(kFieldSep)); }

}  // namespace Framing
