#include "data/modTypes.h"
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

constexpr MenuRow kMenus[] = {
    {.menu = &frmMain::mnuOpt, .name = u"mnuOpt", .caption = u"&Options"},
    {.item = &frmMain::mnuLogin, .name = u"mnuLogin", .caption = u"&Login", .pick = &frmMain::mnuLogin_Click},
    {.item = &frmMain::mnuDelete, .name = u"mnuDelete", .caption = u"&Delete Account", .pick = &frmMain::mnuDelete_Click},
    {.caption = u"-"},
    {.item = &frmMain::mnuSave, .name = u"mnuSave", .caption = u"&Save Chat", .pick = &frmMain::mnuSave_Click},
    {.caption = u"-"},
    {.item = &frmMain::mnuExit, .name = u"mnuExit", .caption = u"E&xit", .pick = &frmMain::mnuExit_Click},
    {.menu = &frmMain::mnuGames, .name = u"mnuGames", .caption = u"&Games"},
    {.item = &frmMain::mnuList, .name = u"mnuList", .caption = u"Game List", .pick = &frmMain::mnuList_Click},
    {.menu = &frmMain::mnuHlp, .name = u"mnuHlp", .caption = u"&Help"},
    {.item = &frmMain::mnuWebsite, .name = u"mnuWebsite", .caption = u"Vintrel &Website"},
    {.caption = u"-"},
    {.item = &frmMain::mnuVintrel, .name = u"mnuVintrel", .caption = u"&About Vintrel", .pick = &frmMain::mnuVintrel_Click},
    {.menu = &frmMain::menuPopup, .name = u"menuPopup", .caption = u"Popup Menu", .shown = Shown::Never},
    {.item = &frmMain::menuVisible, .name = u"menuVisible", .caption = u"Visible"},
    {.caption = u"-"},
    {.item = &frmMain::menuExit, .name = u"menuExit", .caption = u"Exit"},
    {.menu = &frmMain::mnuGuild, .name = u"mnuGuild", .caption = u"&Guild"},
    {.item = &frmMain::mnuNewGuild, .name = u"mnuNewGuild", .caption = u"Make New &Guild"},
    {.caption = u"-"},
    {.item = &frmMain::mnuShaman, .name = u"mnuShaman", .caption = u"&Shaman"},
    {.item = &frmMain::mnuTrainer, .name = u"mnuTrainer", .caption = u"&Trainer"},
    {.item = &frmMain::mnuMember, .name = u"mnuMember", .caption = u"&Member"},
    {.item = &frmMain::mnuTrainee, .name = u"mnuTrainee", .caption = u"T&rainee"},
    {.item = &frmMain::mnuDisown, .name = u"mnuDisown", .caption = u"Disown"},
    {.caption = u"-"},
    {.item = &frmMain::mnuLeave, .name = u"mnuLeave", .caption = u"&Leave Guild"},
    {.caption = u"-"},
    {.item = &frmMain::mnuHelp, .name = u"mnuHelp", .caption = u"Guild &Help"},
    {.menu = &frmMain::mnuCreatorMenu, .name = u"mnuCreatorMenu", .caption = u"&Creator Menu", .shown = Shown::Hidden},
    {.menu = &frmMain::mnuDeveloperMenu, .name = u"mnuDeveloperMenu", .caption = u"&Developer Menu", .shown = Shown::Hidden},
    {.menu = &frmMain::mnuProgrammerMenu, .name = u"mnuProgrammerMenu", .caption = u"&Programmer Menu", .shown = Shown::Hidden},
    {.menu = &frmMain::mnuMoniterMenu, .name = u"mnuMoniterMenu", .caption = u"&Moniter Menu", .shown = Shown::Hidden},
    {.menu = &frmMain::MenuChat, .name = u"MenuChat", .caption = u"Chat Popup", .shown = Shown::Never},
    {.item = &frmMain::MenuClearChat, .name = u"MenuClearChat", .caption = u"&Clear Chat", .pick = &frmMain::MenuClearChat_Click},
    {.menu = &frmMain::MenuPlayerList, .name = u"MenuPlayerList", .caption = u"Player List Popup"},
    {.item = &frmMain::MenuProfile, .name = u"MenuProfile", .caption = u"Profile...", .pick = &frmMain::MenuProfile_Click},
    {.caption = u"-"},
    {.item = &frmMain::mnuBuddy, .name = u"mnuBuddy", .caption = u"Buddy", .pick = &frmMain::mnuBuddy_Click},
    {.item = &frmMain::MenuPM, .name = u"MenuPM", .caption = u"Private Msg"},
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
    if (row.captions[std::size_t(menu)] && seen++ == index) return QString::fromUtf16(row.text);
  }
  return {};
}

QString text(const char16_t* utf16) { return QString::fromUtf16(utf16); }

}  // namespace

void frmMain::BuildMenus() {
  QMenu* current = nullptr;
  for (const MenuRow& row : kMenus) {
    if (row.menu) {
      current = new QMenu(text(row.caption), this);
      current->setObjectName(text(row.name));
      if (row.shown != Shown::Never) menuBar()->addMenu(current);
      current->menuAction()->setVisible(row.shown == Shown::Yes);
      this->*row.menu = current;
      continue;
    }
    if (text(row.caption) == u"-") {
      current->addSeparator();
      continue;
    }
    QAction* action = current->addAction(text(row.caption));
    action->setObjectName(text(row.name));
    if (row.pick) connect(action, &QAction::triggered, this, row.pick);
    this->*row.item = action;
  }
  for (int menu = 0; menu < kStaffMenus; ++menu) {
    const StaffMenuRow& staff = kStaffMenuRows[menu];
    QList<QAction*>& items = this->*staff.items;
    for (const StaffRow& row : kStaffItems) {
      if (!row.captions[std::size_t(menu)]) continue;
      QAction* action = (this->*staff.menu)->addAction(text(row.captions[std::size_t(menu)]));
      action->setObjectName(text(staff.itemName));
      const int index = int(items.size());
      connect(action, &QAction::triggered, this, [this, menu, index] { StaffItem_Click(StaffMenu(menu), index); });
      items.append(action);
    }
  }
}

void frmMain::StaffItem_Click(StaffMenu menu, int Index) {
  const QString command = staffText(int(menu), Index);
  if (command.isEmpty()) return;
  txtMsg->setFocus();
  txtMsg->setText(command);
}

// Nothing disables an item for a player who has a guild, so on a new window
// such a player finds every guild item enabled, whatever the rank.
void frmMain::SetGuildItems() {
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
void frmMain::ShowStaffMenu() {
  const std::uint8_t access = modTypes::PlayerAccess();
  for (const StaffMenuRow& staff : kStaffMenuRows) {
    if (staff.access == access) {
      (this->*staff.menu)->menuAction()->setVisible(true);
      return;
    }
  }
}

}  // namespace ui
