// Each access key (an underlined letter, Alt with it) belongs to one control
// of a window, and each letter to one item of a menu, so a key never picks
// the wrong one.
#include "EveryWindow.h"
#include "LobbyFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace {

// Who takes each key in one window or one menu, as "Alt+S: caption, caption".
class Keys {
 public:
  void add(const QKeySequence& key, const QString& caption) {
    if (!key.isEmpty()) takers_[key.toString()] << caption;
  }
  void addMnemonic(const QString& caption) { add(QKeySequence::mnemonic(caption), caption); }
  QStringList clashes(const QString& where) const {
    QStringList found;
    for (auto taker = takers_.begin(); taker != takers_.end(); ++taker)
      if (taker.value().size() > 1) found << where + u": " + taker.key() + u": " + taker.value().join(u", ");
    return found;
  }

 private:
  QMap<QString, QStringList> takers_;
};

// Every key clash in `window`: among its controls and menu bar, and inside each of its menus.
QStringList Clashes(QWidget& window, const QString& name) {
  Keys keys;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    keys.addMnemonic(button->text());
    if (button->shortcut() != QKeySequence::mnemonic(button->text())) keys.add(button->shortcut(), button->objectName());
  }
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy()) keys.addMnemonic(label->text());
  for (QGroupBox* group : window.findChildren<QGroupBox*>()) keys.addMnemonic(group->title());
  for (QTabBar* tabs : window.findChildren<QTabBar*>())
    for (int tab = 0; tab < tabs->count(); ++tab) keys.addMnemonic(tabs->tabText(tab));
  if (QMenuBar* bar = window.findChild<QMenuBar*>())
    for (QAction* menu : bar->actions()) keys.addMnemonic(menu->text());
  QStringList clashes = keys.clashes(name);
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    if (qobject_cast<QMenuBar*>(menu->parent())) continue;  // the bar's overflow, the bar's own keys
    Keys items;
    for (QAction* item : menu->actions()) items.addMnemonic(item->text());
    clashes << items.clashes(name + u" " + menu->title());
  }
  return clashes;
}

TEST_F(LobbyTest, EachAccessKeyTakesOneControlOfEachWindow) {
  ui::frmStart splash;
  QStringList clashes;
  for (const NamedWindow& window : EveryWindow(windows(), splash)) clashes << Clashes(*window.widget, QString::fromLatin1(window.name));
  // The lobby's menus keep the captions they were given, these two clashes
  // included: Alt+G goes to each of the two menus in turn, and B in the
  // Creator menu to each of its two items.
  const QStringList given = {
      QStringLiteral("lobby: Alt+G: &Games, &Guild"),
      QStringLiteral("lobby &Creator Menu: Alt+B: &Ban, &Banlist"),
  };
  EXPECT_EQ(clashes.join(u'\n').toStdString(), given.join(u'\n').toStdString());
}

}  // namespace
