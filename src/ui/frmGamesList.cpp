/*
 * Builds a parentless tool window that stacks a list over an OK button; it adds no entries itself,
 * and hands out the list through a public pointer.
 */
#include "ui/frmGamesList.h"

#include "ui/ControlNames.h"
#include "ui/FixedWindow.h"
#include "ui/KeyboardWays.h"
#include "ui/TextScale.h"
#include "ui/WindowPlacement.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

frmGamesList::frmGamesList()
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      lstGames(new QListWidget(this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(QStringLiteral("Vintrel - Games List"));
  lstGames->setObjectName(QStringLiteral("lstGames"));
  TextScale::SetFixedSize(*lstGames, QSize(220, 200));
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstGames);
  layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
  // Ties the window to the layout's size hint, so its size follows the list and the button and the
  // user cannot drag it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  FitLayoutAboutCentre(*this);
  CentreOverLobbyWhenShown(*this);
  connect(cmdOK, &QPushButton::clicked, this, &QWidget::hide);
  NameControls(*this, frmGamesListNames());
  CloseOnEscape(*this, *cmdOK);
}

}  // namespace ui
