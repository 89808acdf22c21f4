/*
 * Carries out the logic's requests on the real widgets, keeping no state besides the reference to
 * the window registry. A request takes one of two routes: an accessor such as `frmMain()`, which
 * makes the window if need be, or `Find`, which yields null when there is none and leaves things
 * as they are. Choosing between them is the main decision in each method, since the first has the
 * side effect of loading a window. Room calls go one step further, to the lobby's `roomTabs`,
 * which holds the logs, member lists and unread counts.
 */
#include "ui/RegistryViews.h"

#include "chatview/ChatLogView.h"
#include "platform/widgets/WindowTitle.h"
#include "ui/ChatLog.h"
#include "ui/PlayerListModel.h"
#include "ui/RoomTabs.h"
#include "ui/Windows.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"
#include "ui/frmPreferences.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

#include <type_traits>

namespace ui {

namespace {

// Calls `visit` with the window class of each name.
template <class Visit>
decltype(auto) forClassOf(lobby::Window window, Visit visit) {
  // The enum is known only at run time and the class only at compile time, so each case hands
  // `visit` an empty tag carrying the type. All cases must return the same type, or
  // `decltype(auto)` fails to compile.
  switch (window) {
    case lobby::Window::Lobby:
      return visit(std::type_identity<frmMain>());
    case lobby::Window::Login:
      return visit(std::type_identity<frmLogin>());
    case lobby::Window::NewAccount:
      return visit(std::type_identity<frmAccount>());
    case lobby::Window::DeleteAccount:
      return visit(std::type_identity<frmDeleteAccount>());
    case lobby::Window::Status:
      return visit(std::type_identity<frmSendGetData>());
    case lobby::Window::GamesList:
      return visit(std::type_identity<frmGamesList>());
    case lobby::Window::Preferences:
      return visit(std::type_identity<frmPreferences>());
  }
  // A value outside the enumerators is undefined behaviour here, so a new window name needs its
  // case above before it is used.
  Q_UNREACHABLE();
}

// The window of each name, through the registry: created on first use.
Form& formOf(Windows& windows, lobby::Window window) {
  // The return type is spelled out because each `W` would otherwise give its own, such as
  // `frmMain&` for Lobby and `frmLogin&` for Login, and the cases could not agree.
  return forClassOf(window, [&]<class W>(std::type_identity<W>) -> Form& { return windows.Single<W>(); });
}

// The same when the window exists; creates nothing.
Form* existingFormOf(const Windows& windows, lobby::Window window) {
  return forClassOf(window, [&]<class W>(std::type_identity<W>) -> Form* { return windows.Find<W>(); });
}

}  // namespace

// --- the lobby window ---

void RegistryLobbyView::EnsureCreated() { windows_.frmMain(); }

QString RegistryLobbyView::Caption() { return PlainWindowTitle(windows_.frmMain()); }

void RegistryLobbyView::SetCaption(const QString& caption) { SetPlainWindowTitle(windows_.frmMain(), caption); }

int RegistryLobbyView::RoomCount() { return windows_.frmMain().lstRooms->count(); }

// A position past the end appends, and a negative one inserts at the top, as QListWidget clamps
// it.
void RegistryLobbyView::InsertRoom(int position, const QString& title) {
  windows_.frmMain().lstRooms->insertItem(position, title);
}

void RegistryLobbyView::ClearRooms() { windows_.frmMain().lstRooms->clear(); }

void RegistryLobbyView::SetFriends(const QList<lobby::Friend>& friends) { windows_.frmMain().SetFriends(friends); }

void RegistryLobbyView::SetPlayers(const QStringList& names) { windows_.frmMain().players->Replace(names); }

void RegistryLobbyView::ChangePlayers(const QList<lobby::PlayerStep>& steps) {
  frmMain& lobby = windows_.frmMain();
  QListView& view = *lobby.lstPlayers;
  PlayerListModel& players = *lobby.players;
  // One repaint for the lot, however many steps a burst brought.
  view.setUpdatesEnabled(false);
  // Order matters: each position counts in the list as the earlier steps left it, so steps can be
  // neither sorted nor skipped.
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const lobby::PlayerStep& step = steps[i];
    if (step.joined) {
      // Joins each one below the last go in as one insertion: the view
      // lays itself out again once for them, not once per player.
      QStringList run{step.name};
      // Joins at 4, 5 and 6 become one insertion of three names at 4: with one name in the run the
      // next must be at 5, with two at 6. A second join at 4 would belong above the first, so it
      // starts a new run. `step` stays on the first join while `i` moves to the last one taken.
      while (i + 1 < steps.size() && steps[i + 1].joined && steps[i + 1].position == step.position + run.size())
        run.append(steps[++i].name);
      players.Insert(step.position, run);
      continue;
    }
    // Taken before the removal, after which this row holds the next player or none. A row out of
    // range gives an invalid index, which would equal the current index when nobody is current,
    // hence the `isValid` test.
    const QModelIndex leaving = players.index(step.position);
    QItemSelectionModel& selection = *view.selectionModel();
    const bool picked = leaving.isValid() && (selection.isSelected(leaving) || leaving == selection.currentIndex());
    players.Remove(step.position);
    // Qt would move the pick to the next player, whom the user never chose;
    // nobody is picked instead, as after a whole new list.
    if (picked) selection.setCurrentIndex({}, QItemSelectionModel::ClearAndSelect);
  }
  // Every path through the loop must reach this line; returning early would leave the list frozen
  // on screen.
  view.setUpdatesEnabled(true);
}

void RegistryLobbyView::AddChatLine(const QString& text, int colourIndex) {
  modText::AddChatLine(*windows_.frmMain().txtChat, text, colourIndex);
}

void RegistryLobbyView::AddEarlierChatLine(const QString& text, int colourIndex, QTime said) {
  modText::AddEarlierChatLine(*windows_.frmMain().txtChat, text, colourIndex, said);
}

void RegistryLobbyView::ReplaceChatText(const QString& text) { windows_.frmMain().txtChat->setPlainText(text); }

QString RegistryLobbyView::ChatText() { return modText::ChatText(*windows_.frmMain().txtChat); }

// The text is copied out before the box is emptied. `setText` also drops the box's undo history,
// so undo does not bring the line back.
QString RegistryLobbyView::TakeTypedLine() {
  QLineEdit& box = *windows_.frmMain().txtMsg;
  const QString line = box.text();
  box.setText(QString());
  return line;
}

QObject& RegistryLobbyView::MusicNotifyTarget() { return windows_.frmMain(); }

// --- the other windows ---

void RegistryWindowsView::Show(lobby::Window window) {
  // Preferences has an opening function of its own; the other windows are simply shown.
  if (window == lobby::Window::Preferences) return OpenPreferences(windows_);
  formOf(windows_, window).Widget().show();
}

void RegistryWindowsView::Hide(lobby::Window window) { formOf(windows_, window).Widget().hide(); }

// Unlike `Hide`, this does not make a window just to hide it.
void RegistryWindowsView::HideIfShown(lobby::Window window) {
  if (Form* form = existingFormOf(windows_, window)) form->Widget().hide();
}

bool RegistryWindowsView::IsShown(lobby::Window window) {
  Form* form = existingFormOf(windows_, window);
  // A window that was never made counts as not shown. One that is merely covered by others still
  // counts as shown.
  return form && form->Widget().isVisible();
}

void RegistryWindowsView::SetStatusText(const QString& text) { windows_.frmSendGetData().lblStatus->setText(text); }

// Adds below the games already listed; nothing is cleared first.
void RegistryWindowsView::AddGames(const QStringList& names) { windows_.frmGamesList().lstGames->addItems(names); }

void RegistryWindowsView::ShowProfile(const lobby::ProfileText& profile) {
  // Asks for a new window instead of the shared one, so an open profile is not overwritten. The
  // fields are filled before `show`, so it never appears blank.
  frmProfile& window = windows_.CreateNew<frmProfile>();
  window.lblName->setText(profile.name);
  window.lblPoints->setText(profile.points);
  window.lblEmail->setText(profile.email);
  window.lblLocation->setText(profile.location);
  window.lblRName->setText(profile.realName);
  window.lblRegistered->setText(profile.registered);
  window.lblWebsite->setText(profile.website);
  window.txtMessage->setPlainText(profile.message);
  window.lblGuild->setText(profile.guild);
  window.lblGuildAccess->setText(profile.guildTitle);
  window.show();
}

// Afterwards only that instance is touched, never re-created.
void RegistryWindowsView::UnloadLobbyToRelog() {
  // Unloading may destroy the window or leave it standing. The QPointer turns null in the first
  // case, where a plain pointer would dangle.
  QPointer<frmMain> lobby = &windows_.frmMain();
  // Must be set before `Unload`, so that code run by the unloading sees it; a window that survives
  // gets it reset below.
  lobby->Relogging = true;
  windows_.Unload(*lobby);
  if (lobby) lobby->Relogging = false;
}

bool RegistryWindowsView::RunLobbyLoadStep() {
  frmMain* lobby = windows_.Find<frmMain>();
  if (lobby) lobby->Load();
  // The pointer becomes the answer: true when there was a lobby to load, false when nothing was
  // done.
  return lobby;
}

// --- the request forms ---

lobby::NewAccountRequest RegistryRequestForms::ReadNewAccountRequest() {
  const frmAccount& account = windows_.frmAccount();
  // Designated initialisers must follow the order in which the struct declares its fields.
  return {.name = account.txtName->text(),
          .password = account.txtPassword->text(),
          .realName = account.txtRealName->text(),
          .location = account.txtLocation->text(),
          .website = account.txtWebsite->text(),
          .email = account.txtEmail->text(),
          .message = account.MessageText(),
          .avatar = account.AvatarIdentifier()};
}

lobby::Credentials RegistryRequestForms::ReadDeleteAccountRequest() {
  const frmDeleteAccount& form = windows_.frmDeleteAccount();
  return {.name = form.txtName->text(), .password = form.txtPass->text()};
}

lobby::Credentials RegistryRequestForms::ReadLoginRequest() {
  const frmLogin& login = windows_.frmLogin();
  return {.name = login.txtName->text(), .password = login.txtPass->text()};
}

// Only windows that exist: a window made here would be empty anyway.
void RegistryRequestForms::ForgetNewAccountRequest() {
  if (frmAccount* account = windows_.Find<frmAccount>()) account->Forget();
}

// Empties the login window's name and password too, whatever account they belong to. Either window
// may be missing, so each is looked up separately.
void RegistryRequestForms::ForgetDeleteAccountRequest() {
  if (frmDeleteAccount* form = windows_.Find<frmDeleteAccount>()) form->Forget();
  if (frmLogin* login = windows_.Find<frmLogin>()) {
    login->txtName->clear();
    login->txtPass->clear();
  }
}

void RegistryRoomsView::OpenRoom(const QString& room, const QString& title, const QStringList& members) {
  // For a room already open, compared without regard to case, this only refreshes the members;
  // otherwise the new tab becomes the current one.
  windows_.frmMain().roomTabs->OpenRoom(room, title, members);
}

void RegistryRoomsView::SetRoomMembers(const QString& room, const QStringList& members) {
  windows_.frmMain().roomTabs->SetRoomMembers(room, members);
}

void RegistryRoomsView::AddRoomLine(const QString& room, const QString& text, int colourIndex) {
  // A line for a room that is not open is dropped. If another tab is current, the room's unread
  // count goes up.
  windows_.frmMain().roomTabs->AddRoomLine(room, text, colourIndex);
}

void RegistryRoomsView::AddEarlierRoomLine(const QString& room, const QString& text, int colourIndex, QTime said) {
  windows_.frmMain().roomTabs->AddEarlierRoomLine(room, text, colourIndex, said);
}

void RegistryRoomsView::CloseRoom(const QString& room) {
  if (frmMain* lobby = windows_.Find<frmMain>()) lobby->roomTabs->CloseRoom(room);
}

QString RegistryRoomsView::ShownRoom() {
  const frmMain* lobby = windows_.Find<frmMain>();
  // Empty both without a lobby window and when the lobby's own tab is current.
  return lobby ? lobby->roomTabs->ShownRoom() : QString();
}

QString RegistryRoomsView::ShownLogText() { return modText::ChatText(windows_.frmMain().roomTabs->ShownLog()); }

void RegistryRoomsView::SetListedRoomPlayers(int row, int players) {
  windows_.frmMain().roomTabs->SetListedRoomPlayers(row, players);
}

// Rows below move up by one, so after removing row 2 the former row 3 is row 2. Later calls must
// use the new numbers; a row without an item changes nothing.
void RegistryRoomsView::RemoveListedRoom(int row) { windows_.frmMain().roomTabs->RemoveListedRoom(row); }

}  // namespace ui
