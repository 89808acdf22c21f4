/*
 * Checks that texts and controls still fit when the text size changes. The fixture sets the
 * application font and the scale factor for one percentage before a test body builds its windows,
 * and puts both back afterwards, since they are shared by the whole process. The main test shows
 * each window in turn and hands it to CutOrOverlapping, which walks the child widgets, measures
 * their text through TextCut and compares rectangles. Faults come back as readable lines, so a
 * single run can report several. Two plain tests at the end pin down how the factor is worked out
 * and which stored percentages are accepted.
 */
#include "LobbyFixture.h"
#include "platform/Preferences.h"
#include "support/TextPrinting.h"
#include "ui/TextScale.h"
#include "ui/frmAbout.h"
#include "ui/frmAccount.h"
#include "ui/frmDeleteAccount.h"
#include "ui/frmGamesList.h"
#include "ui/frmLogin.h"
#include "ui/frmPreferences.h"
#include "ui/frmProfile.h"
#include "ui/frmSendGetData.h"
#include "ui/frmStart.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

// Inside these, the parts are the control's own business.
bool InsideAControl(const QWidget& widget, const QWidget& window) {
  // The walk starts at the parent and stops at the window, so a combo box or line edit is itself
  // still checked and only the widgets inside it are passed over.
  for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QComboBox*>(up) ||
        qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QLineEdit*>(up) ||
        qobject_cast<const QTabBar*>(up))
      return true;
  }
  return false;
}

QString Label(const QWidget& control) {
  return QString::fromLatin1(control.metaObject()->className()) + u' ' + control.objectName();
}

// Whether the control's own text shows whole: its width and one line's height.
QString TextCut(const QWidget& control) {
  // Stays empty for anything but a button or a label without word wrap. A wrapped label may use
  // several lines, so one line's width would say nothing about it.
  QString text;
  int room = control.contentsRect().width();
  if (const auto* label = qobject_cast<const QLabel*>(&control); label && !label->wordWrap())
    text = label->text().remove(u'&');  // a buddy's access key shows underlined
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    text = button->text().remove(u'&');
    room = control.width() - 6;  // the button's frame
    // A check box draws an indicator and a gap in place of a button frame, so this replaces the
    // room computed just above.
    if (qobject_cast<const QCheckBox*>(&control))
      room = control.width() - control.style()->pixelMetric(QStyle::PM_IndicatorWidth) -
             control.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  }
  const QFontMetrics metrics = control.fontMetrics();
  // Only the height matters for a line edit, because text wider than the field scrolls. Its text
  // is never read here, so a field that is high enough leaves through the empty check below.
  if (qobject_cast<const QLineEdit*>(&control) && control.contentsRect().height() < metrics.height())
    return Label(control) + u": a line of text does not fit its height";
  if (text.isEmpty()) return {};
  // Just the first line is measured; a longer second line would go unnoticed. The split cannot
  // come back empty, as the text is known to have characters.
  const int needed = metrics.horizontalAdvance(text.split(u'\n').first());
  if (needed > room)
    return Label(control) + QStringLiteral(": \"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room);
  if (metrics.height() > control.height()) return Label(control) + u": its text is taller than it";
  return {};
}

// The lobby's places, designed in twips, let frames share a border line
// with what lies next to them: an overlap that thin (one designed pixel) is
// a border, not a cut.
int Hairline() { return int(std::ceil(TextScale::Factor())); }
// One small side is enough: at a factor of 1.25 the hairline rounds up to 2 px, so an overlap of
// 300 by 2 passes while 3 by 3 does not. Rectangles that do not meet give an empty part.
bool Thin(const QRect& part) { return part.isEmpty() || part.width() <= Hairline() || part.height() <= Hairline(); }

// Every control of the window shows whole: its text fits, it lies inside
// its parent, and it covers no sibling.
QStringList CutOrOverlapping(QWidget& window) {
  QStringList faults;
  QList<QWidget*> shown;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // Controls on a tab page that is not current fail isVisibleTo, so a call covers just the page
    // now in front. Child widgets that are windows of their own have no place inside the parent to
    // compare.
    if (!control->isVisibleTo(&window) || control->isWindow() || InsideAControl(*control, window)) continue;
    if (control->objectName().startsWith(u"qt_") || control->size().isEmpty()) continue;
    shown << control;
    if (const QString cut = TextCut(*control); !cut.isEmpty()) faults << cut;
    const QWidget* parent = control->parentWidget();
    const QRect place = control->geometry(), room = parent->rect();
    // Each term is how far one edge sticks out, negative while it lies inside, so the largest is
    // the worst side. With a factor of 1.5, 2 px outside is accepted and 3 px is a fault.
    if (std::max({room.left() - place.left(), room.top() - place.top(), place.right() - room.right(),
                  place.bottom() - room.bottom()}) > Hairline())
      faults << Label(*control) + u" reaches outside " + Label(*parent) +
                    QStringLiteral(" (%1,%2 %3x%4 in %5x%6)")
                        .arg(control->x())
                        .arg(control->y())
                        .arg(control->width())
                        .arg(control->height())
                        .arg(parent->width())
                        .arg(parent->height());
  }
  // Each pair is compared once, and only between children of one parent, because geometry() is
  // relative to the parent and rectangles from different parents cannot be compared.
  for (qsizetype i = 0; i < shown.size(); ++i)
    for (qsizetype j = i + 1; j < shown.size(); ++j)
      if (shown[i]->parentWidget() == shown[j]->parentWidget() &&
          !Thin(shown[i]->geometry().intersected(shown[j]->geometry())))
        faults << Label(*shown[i]) + u" overlaps " + Label(*shown[j]);
  return faults;
}

class TextScaleTest : public LobbyTest, public testing::WithParamInterface<int> {
 protected:
  // The old font is saved in the initialiser, before setFont replaces it. FactorFor gets the
  // designed point size as the desktop's, so the percentage alone decides the factor and the
  // enlarged font is not counted a second time.
  TextScaleTest() : designedFont_(QApplication::font()) {
    QFont font = designedFont_;
    font.setPointSizeF(TextScale::kDesignedPoints * GetParam() / 100.0);
    QApplication::setFont(font);
    TextScale::SetFactor(TextScale::FactorFor(GetParam(), TextScale::kDesignedPoints));
  }
  ~TextScaleTest() override {
    TextScale::SetFactor(1);
    QApplication::setFont(designedFont_);
  }

 private:
  QFont designedFont_;
};

TEST_P(TextScaleTest, EveryControlOfEveryWindowShowsWhole) {
  ui::frmStart splash;
  splash.SetStartStatus(QStringLiteral("Connecting to server..."));
  ui::frmProfile& profile = windows().CreateNew<ui::frmProfile>();
  // An empty label passes TextCut unmeasured, so these need some text for the check to mean
  // anything.
  for (QLabel* value : {profile.lblName, profile.lblRName, profile.lblLocation, profile.lblEmail, profile.lblWebsite,
                        profile.lblRegistered, profile.lblPoints, profile.lblGuild, profile.lblGuildAccess})
    value->setText(QStringLiteral("Someone Long"));
  windows().frmSendGetData().lblStatus->setText(QStringLiteral("Connecting to server..."));
  ui::frmMain& lobby = this->lobby();
  const struct {
    const char* name;
    QWidget* window;
  } all[] = {
      {"login", &windows().frmLogin()},
      {"account", &windows().frmAccount()},
      {"delete", &windows().frmDeleteAccount()},
      {"lobby", &lobby},
      {"profile", &profile},
      {"games", &windows().frmGamesList()},
      {"about", &windows().CreateNew<ui::frmAbout>()},
      {"status", &windows().frmSendGetData()},
      {"preferences", &windows().Single<ui::frmPreferences>()},
      {"splash", &splash},
  };
  for (const auto& [name, window] : all) {
    window->show();
    // Pending layout and resize events have to run before the geometry is read.
    QApplication::processEvents();
    const QStringList faults = CutOrOverlapping(*window);
    EXPECT_TRUE(faults.isEmpty()) << name << " at " << GetParam() << " %:\n" << faults.join(u'\n').toStdString();
  }
  // Each page of the lobby's tabs in its turn.
  for (int page = 1; page < lobby.SSTab1->count(); ++page) {
    lobby.SSTab1->setCurrentIndex(page);
    QApplication::processEvents();
    const QStringList faults = CutOrOverlapping(lobby);
    EXPECT_TRUE(faults.isEmpty()) << "lobby page " << page << " at " << GetParam() << " %:\n"
                                  << faults.join(u'\n').toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TextScaleTest, testing::Values(100, 125, 150, 200));

TEST(TextScaleFactor, FollowsTheChoiceAndALargerDesktopFont) {
  const struct {
    int percent;
    qreal desktopPoints;
    qreal factor;
  } cases[] = {{100, 9, 1}, {200, 9, 2}, {150, 9, 1.5}, {100, 12, 12 / 9.0}, {125, 18, 2.5}, {100, 7, 1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(TextScale::FactorFor(c.percent, c.desktopPoints), c.factor) << c.percent << " " << c.desktopPoints;
}

TEST(TextScaleChoice, ReadsOnlyTheOfferedSizes) {
  for (const auto& [stored, read] : {std::pair{"125", 125}, {"200", 200}, {"175", 100}, {"", 100}, {"big", 100}}) {
    // Written straight to the settings to get values in that are not offered: 175 is a valid
    // number, yet it reads as 100 just like "big" or an empty entry.
    QSettings().setValue(QStringLiteral("Preferences/TextScale"), QString::fromLatin1(stored));
    EXPECT_EQ(Preferences::TextScale(), read) << stored;
  }
  Preferences::SetTextScale(150);
  EXPECT_EQ(Preferences::TextScale(), 150);
}

}  // namespace
