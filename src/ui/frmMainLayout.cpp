#include "chatview/ChatFindBar.h"
#include "chatview/ChatLogView.h"
#include "platform/HighContrast.h"
#include "platform/Platform.h"
#include "platform/widgets/WebView.h"
#include "ui/GrowingLayout.h"
#include "ui/LobbyChatView.h"
#include "ui/NormalGeometry.h"
#include "ui/PlayerListModel.h"
#include "ui/RoomTabs.h"
#include "ui/TextScale.h"
#include "ui/Twips.h"
#include "ui/Utf16.h"
#include "ui/WindowPlacement.h"
#include "ui/frmMain.h"
#include "ui/frmMainOptions.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <limits>
#include <utility>

namespace ui {

using options::OptionControl;

namespace {

constexpr OptionControl kOptionControls[] = {
    {&frmMain::chkPrompt, nullptr, u"chkPrompt", u"Prompt on exit", 0, 960, u"Options", u"Prompt"},
    {&frmMain::chkMusic, nullptr, u"chkMusic", u"Play music", 0, 240, u"MUSIC", u"Music"},
    {&frmMain::chkLoop, nullptr, u"chkLoop", u"Loop music", 0, 600, u"MUSIC", u"Loop"},
    {nullptr, &frmMain::txtStart, u"txtStart", u"Start Music:", 2760, 600, u"MUSIC", u"Start"},
    {nullptr, &frmMain::txtSendGet, u"txtSendGet", u"SendGet:", 2760, 960, u"MUSIC", u"SendGetData"},
    {nullptr, &frmMain::txtMain, u"txtMain", u"Main Lobby:", 2760, 1320, u"MUSIC", u"Main"},
    {&frmMain::chkSound, nullptr, u"chkSound", u"Play sounds", 0, 1320, u"SOUND", u"Sound"},
    {nullptr, &frmMain::txtJoinL, u"txtJoinL", u"Join Lobby", 6000, 480, u"SOUND", u"JoinLobby"},
    {nullptr, &frmMain::txtJoinR, u"txtJoinR", u"Join Room", 6000, 1200, u"SOUND", u"JoinRoom"},
    {nullptr, &frmMain::txtLeaveL, u"txtLeaveL", u"Leave Lobby", 6000, 840, u"SOUND", u"LeaveLobby"},
    {nullptr, &frmMain::txtLeaveR, u"txtLeaveR", u"Leave Room", 6000, 1560, u"SOUND", u"LeaveRoom"},
};

// The option columns, divided by Line1 and Line2; the text boxes end a
// little before the next divider or the frame's edge.
constexpr int kLine1 = 1560;
constexpr int kLine2 = 4560;
constexpr int kLineWidth = 15;
constexpr int kFrame2Width = 8175;
constexpr int kGap = 90;
constexpr int kBoxHeight = 285;

// The client area below the menu bar, as designed.
constexpr QSize kClientArea(Twips::Px(8475), Twips::Px(5700));

// Where a control stands as designed, in twips from its parent's corner;
// on a page of the tab control, from the tab control's top edge, tab strip
// included, so the place follows the strip's height.
struct Place {
  QRect twips;
  const QTabWidget* tabs = nullptr;
};

Place at(int left, int top, int width, int height) { return {Twips::Rect(left, top, width, height)}; }

// The control at its place, at the text scale from now on.
void placeAt(QWidget& widget, Place place) {
  TextScale::Follow(widget, [&widget, place] {
    QRect scaled = TextScale::Scaled(place.twips);
    if (place.tabs) scaled.translate(0, -place.tabs->tabBar()->sizeHint().height());
    widget.setGeometry(scaled);
  });
}

template <class W>
W* make(QWidget* parent, const char16_t* name, Place place) {
  auto* widget = new W(parent);
  widget->setObjectName(Text(name));
  placeAt(*widget, place);
  return widget;
}

QGroupBox* frame(QWidget* parent, const char16_t* name, const char16_t* caption, Place place) {
  auto* box = make<QGroupBox>(parent, name, place);
  box->setTitle(Text(caption));
  return box;
}

void arial(QWidget& widget, qreal points, QFont font = QFont()) {
  font.setFamily(QStringLiteral("Arial"));
  TextScale::SetFont(widget, font, points);
}

void divider(QWidget* parent, const char16_t* name, int left) {
  auto* line = make<QFrame>(parent, name, at(left, 240, kLineWidth, 1620));
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
}

void heading(QWidget* parent, const char16_t* caption, int left, int right) {
  auto* label = new QLabel(Text(caption), parent);
  QFont underlined;
  underlined.setUnderline(true);
  arial(*label, 12, underlined);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  placeAt(*label, at(left, 150, right - left, 330));
}

// The option controls inside Frame2: check boxes in the first column, the
// music files in the second, the sound files in the third.
void buildOptions(frmMain& lobby, QWidget* frame2) {
  divider(frame2, u"Line1", kLine1);
  divider(frame2, u"Line2", kLine2);
  // Between the dividers, not over them.
  heading(frame2, u"Music Paths", kLine1 + kLineWidth, kLine2);
  heading(frame2, u"Sound Paths", kLine2 + kLineWidth, kFrame2Width);
  for (const OptionControl& option : kOptionControls) {
    if (option.check) {
      auto* box = make<QCheckBox>(frame2, option.name, at(option.left + 120, option.top, kLine1 - 180, 255));
      box->setText(Text(option.caption));
      arial(*box, 8.25);
      // A stored 2 shows the box greyed; a click makes it an ordinary box again.
      QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
      lobby.*option.check = box;
      continue;
    }
    const int columnStart = option.left < kLine2 ? kLine1 : kLine2;
    const int columnEnd = option.left < kLine2 ? kLine2 : kFrame2Width;
    auto* box =
        make<QLineEdit>(frame2, option.name, at(option.left, option.top, columnEnd - kGap - option.left, kBoxHeight));
    auto* label = new QLabel(Text(option.caption), frame2);
    arial(*label, 8.25);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeAt(*label, at(columnStart + kGap, option.top, option.left - columnStart - 2 * kGap, kBoxHeight));
    box->setMaxLength(std::numeric_limits<int>::max());  // no length limit
    label->setBuddy(box);
    lobby.*option.text = box;
  }
}

}  // namespace

std::span<const OptionControl> options::OptionControls() { return kOptionControls; }

void frmMain::buildLayout() {
  // The window can be resized; past its designed size the lists and the
  // chat log grow with it (GrowLayout).
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setBackgroundRole(QPalette::Midlight);  // the nearest to the system's scroll-bar colour
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  SSTab1 = make<QTabWidget>(client, u"SSTab1", at(0, 0, 8415, 2655));
  TextScale::SetFont(*SSTab1->tabBar(), QFont(QStringLiteral("Americana BT")), 8.25);
  QWidget* pages[4];
  for (int tab = 0; const char16_t* caption : {u"Rooms", u"Friends", u"Options", u"Vintrel Home"}) {
    pages[tab] = new QWidget();
    SSTab1->addTab(pages[tab++], Text(caption));
  }
  auto [rooms, friends, options, home] = pages;
  auto inTab = [tabs = SSTab1](int left, int top, int width, int height) {
    return Place{Twips::Rect(left, top, width, height), tabs};
  };

  fraGames = frame(rooms, u"fraGames", u"Games", inTab(120, 360, 8175, 2055));
  lstRooms = make<QListWidget>(fraGames, u"lstRooms", at(120, 240, 7935, 1620));
  // One line per entry: no entry is measured again as the list grows.
  lstRooms->setUniformItemSizes(true);

  Frame1 = frame(friends, u"Frame1", u"Friends", inTab(120, 360, 8175, 2055));
  lstFriends = make<QListWidget>(Frame1, u"lstFriends", at(120, 240, 7935, 1785));
  lstFriends->setFlow(QListView::TopToBottom);  // three columns, filled down then across
  lstFriends->setWrapping(true);
  TextScale::Follow(*lstFriends, [list = lstFriends] {
    list->setGridSize(QSize(list->width() / 3, list->fontMetrics().height() + 2));
  });
  lstFriends->setBackgroundRole(QPalette::Button);  // the nearest to the system's menu colour

  Frame2 = frame(options, u"Frame2", u"Options", inTab(120, 360, 8175, 1935));
  buildOptions(*this, Frame2);
  Label1 = make<QLabel>(options, u"Label1", inTab(240, 2280, 4215, 255));
  Label1->setText(QStringLiteral("*   you must restart Vintrel before they take effect."));
  QFont italic;
  italic.setItalic(true);
  arial(*Label1, 8.25, italic);
  cmdApply = make<QPushButton>(options, u"cmdApply", inTab(7200, 2280, 1095, 255));
  cmdApply->setText(QStringLiteral("Apply"));

  WebBrowser1 = new WebView(KeepingNormalGeometry(*this, Platform::Installed().newWebPage), home);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  placeAt(*WebBrowser1, inTab(120, 480, 8175, 1935));

  fraPlayers = frame(client, u"fraPlayers", u"Players", at(0, 2760, 1815, 2895));
  lstPlayers = make<QListView>(fraPlayers, u"lstPlayers", at(120, 240, 1575, 2595));
  lstPlayers->setUniformItemSizes(true);
  players = new PlayerListModel(lstPlayers);
  lstPlayers->setModel(players);

  fraChat = frame(client, u"fraChat", u"Chat", at(1920, 2760, 6495, 2895));
  txtChat = make<chatview::ChatLogView>(fraChat, u"txtChat", at(120, 240, 6255, 2175));
  // The console palette is made for a dark ground: its bright white and
  // yellow lines would vanish on white. A high-contrast desktop keeps its
  // own ground and text; the line colours are made readable on it.
  if (!HighContrast::DesktopIsHighContrast()) {
    QPalette console = txtChat->palette();
    console.setColor(QPalette::Base, Qt::black);
    console.setColor(QPalette::Text, QColor(192, 192, 192));
    txtChat->setPalette(console);
  }
  txtChat->setContextMenuPolicy(Qt::NoContextMenu);  // the chat pop-up opens on the press instead
  txtChat->viewport()->installEventFilter(this);
  txtMsg = make<QLineEdit>(fraChat, u"txtMsg", at(120, 2520, 5415, 285));
  txtMsg->setMaxLength(std::numeric_limits<int>::max());  // a pasted line is taken whole, never cut
  cmdSend = make<QPushButton>(fraChat, u"cmdSend", at(5640, 2520, 735, 255));
  cmdSend->setText(QStringLiteral("Send"));
  cmdSend->setAutoDefault(false);

  SSTab1->setCurrentIndex(0);
  findChat = &AttachChatView(*this);
  roomTabs = new RoomTabs(*this);
  growLayout(*client, *findChat);
}

// Past the designed size the upper band (the tab control and what its pages
// list) takes a third of the extra height and the lower band (players and
// chat) two thirds; both take the extra width, the player list excepted. The
// input box and Send stay on the bottom row, the box taking the width.
void frmMain::growLayout(QWidget& client, chatview::ChatFindBar& find) {
  const bool still = false, right = true;
  std::vector<Growth> controls = {
      {SSTab1, still, Band::None, right, Band::Upper},     {fraPlayers, still, Band::Upper, still, Band::Lower},
      {lstPlayers, still, Band::None, still, Band::Lower}, {fraChat, still, Band::Upper, right, Band::Lower},
      {txtChat, still, Band::None, right, Band::Lower},    {txtMsg, still, Band::Lower, right, Band::None},
      {cmdSend, right, Band::Lower, still, Band::None},
  };
  for (QWidget* page : std::initializer_list<QWidget*>{fraGames, lstRooms, Frame1, lstFriends, WebBrowser1})
    controls.push_back({page, still, Band::None, right, Band::Upper});
  Grower& grower = GrowWithContainer(client, TextScale::Scaled(kClientArea), std::move(controls), [this, &find] {
    lstFriends->setGridSize(QSize(lstFriends->width() / 3, lstFriends->gridSize().height()));
    // The tab row takes its height from the log's place before the find
    // bar takes its own.
    roomTabs->Relayout();
    find.Relayout();
  });
  // The controls inside have just taken their places at the new scale.
  TextScale::Follow(client, [&grower] { grower.Rebase(TextScale::Scaled(kClientArea)); });
}

// The client area below the menu bar, in the centre of the screen, or where
// the user last left the lobby.
void frmMain::placeWindow() {
  // After a change of scale the lobby keeps what the user added to its
  // designed size, and stays on the screen.
  TextScale::Follow(*this, [this, designed = QSize()]() mutable {
    const QSize was =
        std::exchange(designed, TextScale::Scaled(kClientArea) + QSize(0, menuBar()->sizeHint().height()));
    if (!was.isValid()) return resize(designed);
    if (isMaximized() || isFullScreen()) return;
    const QRect wanted(geometry().topLeft(), size() - was + designed);
    if (!PlaceLobbyOnScreens(*this, wanted, designed)) resize(wanted.size().expandedTo(designed));
  });
  CentreOnScreen(*this);
  RestoreLobbyPlacement(*this);
  RememberLobbyPlacement(*this);
}

}  // namespace ui
