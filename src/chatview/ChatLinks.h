#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

class LinkOpener;

namespace chatview {

class ChatLogView;

// Where a web address stands in a text.
struct LinkSpan {
  qsizetype start;
  qsizetype length;
  friend bool operator==(const LinkSpan&, const LinkSpan&) = default;
};

// The http and https addresses in a text: each starts the text, or follows
// white space, an opening bracket or ">" (so one inside markup such as
// href="..." is not one), and ends before white space or the punctuation
// that usually follows an address in a sentence.
QList<LinkSpan> FindLinks(QStringView text);

// Addresses longer than this, once encoded, are no links: no browser takes them whole.
constexpr qsizetype kLongestAddress = 2000;

// What the browser is handed for an address as shown: the exact text, every
// character that is not a URL character percent-encoded as UTF-8 (a "%" not
// starting an escape too). None when that is no web address (http or https
// with a host) or is longer than kLongestAddress.
std::optional<QUrl> LinkTarget(const QString& shown);

// The address, when it is one this program opens.
bool IsWebAddress(const QString& address);

// A left click on a marked address in the log hands it to `opener` (only
// web addresses); the pointer shows a hand over one.
class LinkClicks final : public QObject {
 public:
  LinkClicks(ChatLogView& log, LinkOpener& opener);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ChatLogView& log_;
  LinkOpener& opener_;
  QString pressed_;
};

}  // namespace chatview
