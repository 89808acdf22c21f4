#pragma once

#include <QStringView>

#include <array>
#include <string>

namespace chatview {

// A text searched for without regard to case in one-byte (Latin-1) text,
// read in place: a million lines of chat are scanned at memory speed, with
// no string made of any of them.
class Latin1Needle {
 public:
  explicit Latin1Needle(QStringView wanted);

  qsizetype Size() const { return qsizetype(folded_.size()); }
  // Where the first match in bytes[from, end) starts, or -1.
  qsizetype FindIn(const uchar* bytes, qsizetype from, qsizetype end) const;

 private:
  bool matchesAt(const uchar* at) const;

  std::u16string folded_;
  // False when some character of it is one that no Latin-1 character
  // matches, so that one-byte text cannot hold it.
  bool canMatch_ = true;
  // Two characters of it, the rarest in chat, at their places in it, and
  // the bytes that can stand for each (a letter's two cases; the same byte
  // twice when there is one): they pick out the places worth comparing whole.
  struct Probe {
    qsizetype offset = 0;
    std::array<uchar, 2> bytes{};
  };
  Probe rare_, other_;
  bool narrowProbes_ = true;  // each probe has at most two such bytes
};

}  // namespace chatview
