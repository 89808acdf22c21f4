#include "chat/modText.h"

#include "app/Program.h"
#include "core/Ansi.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace modText {

namespace {

constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

}  // namespace

std::optional<QColor> PaletteColour(int index) {
  if (index < 0 || index >= int(kPalette.size())) return std::nullopt;
  return QColor(kPalette[std::size_t(index)]);
}

void AddChatLine(QPlainTextEdit& box, const QString& text, int colourIndex) {
  QScrollBar& bar = *box.verticalScrollBar();
  const bool following = bar.value() == bar.maximum();
  const int readingAt = bar.value();

  QTextDocument& log = *box.document();
  QTextCursor end(&log);
  end.movePosition(QTextCursor::End);
  QTextCharFormat colour;  // no colour of its own: the log's default text colour
  if (const auto rgb = PaletteColour(colourIndex)) colour.setForeground(*rgb);
  end.insertBlock(QTextBlockFormat(), colour);
  end.insertText(text, colour);

  // characterCount() counts the document's closing separator too.
  QTextCursor caret(&log);
  caret.setPosition(log.characterCount() - 2);
  box.setTextCursor(caret);
  bar.setValue(following ? bar.maximum() : readingAt);
}

QString ChatText(const QPlainTextEdit& box) {
  QString text = box.toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

void SaveChat(const QPlainTextEdit& box) {
  const QString path = QDir::toNativeSeparators(ProgramFile(QStringLiteral("VintrelChat.txt")));
  QSaveFile file(path);
  const bool saved = file.open(QIODevice::WriteOnly) && file.write(Ansi::encode(QString(ChatText(box) + u"\r\n"))) >= 0 &&
                     file.commit();
  Dialogs& dialogs = *Program::instance().platform().dialogs;
  if (saved) {
    dialogs.MsgBox(QStringLiteral("Chat has been saved to: ") + path, Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
  } else {
    dialogs.MsgBox(QStringLiteral("The chat could not be saved to: ") + path + u"\r\n" + file.errorString(),
                   Dialogs::Buttons::Ok, QStringLiteral("Vintrel"));
  }
}

}  // namespace modText
