#include "chatview/ChatLogView.h"
#include "data/modTypes.h"
#include "ui/Utf16.h"
#include "ui/frmMain.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace ui {

namespace {

using Pick = void (frmMain::*)();

enum class Shown { Yes, Hidden, Never };  // Hidden: in the bar, made visible by the load step

// The menus in the order of the menu bar. A row with `menu` starts a menu;
// the rows after it are its items. A caption "-" is a separator line.
struct MenuRow {
  QMenu* frmMain::*menu = nullptr;
  QAction* frmMain::*item = nullptr;
  const char16_t* name = nullptr;
  const char16_t* caption = nullptr;
  Pick pick = nullptr;  // none: a pick does nothing
  Shown shown = Shown::Yes;
};

constexpr MenuRow menu(QMenu* frmMain::*member, const char16_t* name, const char16_t* caption,
                       Shown shown = Shown::Yes) {
  return {.menu = member, .name = name, .caption = caption, .shown = shown};
}
constexpr MenuRow item(QAction* frmMain::*member, const char16_t* name, const char16_t* caption, Pick pick = nullptr) {
  return {.item = member, .name = name, .caption = caption, .pick = pick};
}
constexpr MenuRow separator() { return {.caption = u"-"}; }

constexpr MenuRow kMenus[] = {
    menu(&frmMain::mnuOpt, u"mnuOpt", u"&Options"),
    item(&frmMain::mnuLogin, u"mnuLogin", u"&Login", &frmMain::mnuLogin_Click),
    item(&frmMain::mnuDelete, u"mnuDelete", u"&Delete Account", &frmMain::mnuDelete_Click),
    separator(),
    item(&frmMain::mnuSave, u"mnuSave", u"&Save Chat", &frmMain::mnuSave_Click),
    separator(),
    item(&frmMain::mnuPreferences, u"mnuPreferences", u"&Preferences\u2026", &frmMain::mnuPreferences_Click),
    separator(),
    item(&frmMain::mnuExit, u"mnuExit", u"E&xit", &frmMain::mnuExit_Click),
    menu(&frmMain::mnuGames, u"mnuGames", u"&Games"),
    item(&frmMain::mnuList, u"mnuList", u"Game List", &frmMain::mnuList_Click),
    menu(&frmMain::mnuHlp, u"mnuHlp", u"&Help"),
    item(&frmMain::mnuWebsite, u"mnuWebsite", u"Vintrel &Website"),
    separator(),
    item(&frmMain::mnuVintrel, u"mnuVintrel", u"&About Vintrel", &frmMain::mnuVintrel_Click),
    menu(&frmMain::menuPopup, u"menuPopup", u"Popup Menu", Shown::Never),
    item(&frmMain::menuVisible, u"menuVisible", u"Visible"),
    separator(),
    item(&frmMain::menuExit, u"menuExit", u"Exit"),
    menu(&frmMain::mnuGuild, u"mnuGuild", u"&Guild"),
    item(&frmMain::mnuNewGuild, u"mnuNewGuild", u"Make New &Guild"),
    separator(),
    item(&frmMain::mnuShaman, u"mnuShaman", u"&Shaman"),
    item(&frmMain::mnuTrainer, u"mnuTrainer", u"&Trainer"),
    item(&frmMain::mnuMember, u"mnuMember", u"&Member"),
    item(&frmMain::mnuTrainee, u"mnuTrainee", u"T&rainee"),
    item(&frmMain::mnuDisown, u"mnuDisown", u"Disown"),
    separator(),
    item(&frmMain::mnuLeave, u"mnuLeave", u"&Leave Guild"),
    separator(),
    item(&frmMain::mnuHelp, u"mnuHelp", u"Guild &Help"),
    menu(&frmMain::mnuCreatorMenu, u"mnuCreatorMenu", u"&Creator Menu", Shown::Hidden),
    menu(&frmMain::mnuDeveloperMenu, u"mnuDeveloperMenu", u"&Developer Menu", Shown::Hidden),
    menu(&frmMain::mnuProgrammerMenu, u"mnuProgrammerMenu", u"&Programmer Menu", Shown::Hidden),
    menu(&frmMain::mnuMoniterMenu, u"mnuMoniterMenu", u"&Moniter Menu", Shown::Hidden),
    menu(&frmMain::MenuChat, u"MenuChat", u"Chat Popup", Shown::Never),
    item(&frmMain::MenuClearChat, u"MenuClearChat", u"&Clear Chat", &frmMain::MenuClearChat_Click),
    item(&frmMain::MenuCopyChat, u"MenuCopyChat", u"C&opy", &frmMain::MenuCopyChat_Click),
    menu(&frmMain::MenuPlayerList, u"MenuPlayerList", u"Player List Popup"),
    item(&frmMain::MenuProfile, u"MenuProfile", u"Profile...", &frmMain::MenuProfile_Click),
    separator(),
    item(&frmMain::mnuBuddy, u"mnuBuddy", u"Buddy", &frmMain::mnuBuddy_Click),
    item(&frmMain::MenuPM, u"MenuPM", u"Private Msg"),
};

// The staff menus: a row is one text put into txtMsg and its item in each
// menu, in the order of the menu bar; an item's index is its place among the
// menu's items.
constexpr int kStaffMenus = 4;
struct StaffRow {
  const char16_t* text;
  std::array<const char16_t*, kStaffMenus> captions;  // nullptr: not in that menu
};
constexpr StaffRow kStaffItems[] = {
    {u"/kick ", {u"&Kick", u"&Kick", u"&Kick", u"&Kick"}},
    {u"/ban ", {u"&Ban", u"&Ban", u"&Ban", u"&Ban"}},
    {u"/banlist", {u"&Banlist", u"Ban&list", u"Ban&list", nullptr}},
    {u"/motd ", {u"Set &MOTD", u"&Set MOTD", nullptr, nullptr}},
    {u"/setaccess ", {u"&Set Access", nullptr, nullptr, nullptr}},
    {u"/destroybanlist", {u"&Destroy Banlist", nullptr, nullptr, nullptr}},
    {u"\"\"", {u"&Global MSG", u"&Global MSG", u"&Global MSG", nullptr}},
    {u"= ", {u"&Admin MSG", u"&Admin MSG", u"&Admin MSG", u"&Admin MSG"}},
};

// Each staff menu, its item array and the access level that shows it.
struct StaffMenuRow {
  QMenu* frmMain::*menu;
  QList<QAction*> frmMain::*items;
  const char16_t* itemName;
  std::uint8_t access;
};
constexpr StaffMenuRow kStaffMenuRows[kStaffMenus] = {
    {&frmMain::mnuCreatorMenu, &frmMain::mnuCreator, u"mnuCreator", 4},
    {&frmMain::mnuDeveloperMenu, &frmMain::mnuDeveloper, u"mnuDeveloper", 2},
    {&frmMain::mnuProgrammerMenu, &frmMain::mnuProgrammer, u"mnuProgrammer", 3},
    {&frmMain::mnuMoniterMenu, &frmMain::mnuMoniter, u"mnuMoniter", 1},
};

// The text of a staff menu's item at `index`; empty when it has none there.
QString staffText(int menu, int index) {
  int seen = 0;
  for (const StaffRow& row : kStaffItems) {
    if (row.captions[std::size_t(menu)] && seen++ == index) return Text(row.text);
  }
  return {};
}

}  // namespace

void frmMain::buildMenus() {
  QMenu* current = nullptr;
  for (const MenuRow& row : kMenus) {
    if (row.menu) {
      current = new QMenu(Text(row.caption), this);
      current->setObjectName(Text(row.name));
      if (row.shown != Shown::Never) menuBar()->addMenu(current);
      current->menuAction()->setVisible(row.shown == Shown::Yes);
      this->*row.menu = current;
      continue;
    }
    if (Text(row.caption) == u"-") {
      current->addSeparator();
      continue;
    }
    QAction* action = current->addAction(Text(row.caption));
    action->setObjectName(Text(row.name));
    if (row.pick) connect(action, &QAction::triggered, this, row.pick);
    this->*row.item = action;
  }
  for (int menu = 0; menu < kStaffMenus; ++menu) {
    const StaffMenuRow& staff = kStaffMenuRows[menu];
    QList<QAction*>& items = this->*staff.items;
    for (const StaffRow& row : kStaffItems) {
      if (!row.captions[std::size_t(menu)]) continue;
      QAction* action = (this->*staff.menu)->addAction(Text(row.captions[std::size_t(menu)]));
      action->setObjectName(Text(staff.itemName));
      const int index = int(items.size());
      connect(action, &QAction::triggered, this, [this, menu, index] { StaffItem_Click(StaffMenu(menu), index); });
      items.append(action);
    }
  }
  MenuCopyChat->setEnabled(false);  // until some of the log is selected
  connect(txtChat, &chatview::ChatLogView::copyAvailable, MenuCopyChat, &QAction::setEnabled);
}

void frmMain::StaffItem_Click(StaffMenu menu, int Index) {
  const QString command = staffText(int(menu), Index);
  if (command.isEmpty()) return;
  txtMsg->setFocus();
  txtMsg->setText(command);
}

// Nothing disables an item for a player who has a guild, so on a new window
// such a player finds every guild item enabled, whatever the rank.
void frmMain::setGuildItems() {
  if (modTypes::PlayerGuild().isEmpty()) {
    for (QAction* item : {mnuShaman, mnuTrainer, mnuMember, mnuTrainee, mnuLeave, mnuDisown}) item->setEnabled(false);
    return;
  }
  const std::uint8_t rank = modTypes::PlayerGuildAccess();
  if (rank == 4) {
    for (QAction* item : {mnuShaman, mnuTrainer, mnuMember, mnuTrainee, mnuDisown}) item->setEnabled(true);
  }
  if (rank == 3) {
    for (QAction* item : {mnuMember, mnuTrainee}) item->setEnabled(true);
  }
  mnuLeave->setEnabled(true);
}

// At most one staff menu is made visible; none is ever hidden again here.
// A lower login after a staff login in the same run keeps no menu of a
// level it does not have.
void frmMain::hideStaffMenusAboveTheLogin() {
  const std::uint8_t access = modTypes::PlayerAccess();
  for (const StaffMenuRow& staff : kStaffMenuRows) {
    if (staff.access > access) (this->*staff.menu)->menuAction()->setVisible(false);
  }
}

void frmMain::showStaffMenu() {
  const std::uint8_t access = modTypes::PlayerAccess();
  for (const StaffMenuRow& staff : kStaffMenuRows) {
    if (staff.access == access) {
      (this->*staff.menu)->menuAction()->setVisible(true);
      return;
    }
  }
}

}  // namespace ui
