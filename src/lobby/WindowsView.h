#pragma once

#include <QString>
#include <QStringList>

namespace lobby {

// The single-instance windows the logic shows and hides.
enum class Window { Lobby, Login, NewAccount, DeleteAccount, Status, GamesList, Preferences };

// A player's profile as it is shown, every text ready.
struct ProfileText {
  QString name, points, location, realName, website, email, registered, message, guild, guildTitle;
};

// Which windows the user sees, and the windows other than the lobby. A call
// that names a window creates it on first use (its load step runs right
// there, nested), except HideIfShown and IsShown.
class WindowsView {
 public:
  virtual ~WindowsView() = default;

  virtual void Show(Window window) = 0;
  virtual void Hide(Window window) = 0;
  // Hides the window when it exists; creates nothing.
  virtual void HideIfShown(Window window) = 0;
  // Whether the window exists and is on screen; creates nothing.
  virtual bool IsShown(Window window) = 0;

  // The status window's one line; neither shows nor hides it.
  virtual void SetStatusText(const QString& text) = 0;
  // New last entries of the games list window.
  virtual void AddGames(const QStringList& names) = 0;
  // Creates a new profile window for every call and shows it.
  virtual void ShowProfile(const ProfileText& profile) = 0;

  // Unloads the lobby window only to go back to the login window: it goes
  // without asking and without ending the program.
  virtual void UnloadLobbyToRelog() = 0;
  // Runs the lobby window's load step once more, when the window exists;
  // creates none. False when there was no lobby window.
  virtual bool RunLobbyLoadStep() = 0;
};

// The installed windows view.
WindowsView& Windows();

}  // namespace lobby
