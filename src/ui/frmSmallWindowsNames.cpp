/*
 * Holds the texts for the controls of five small windows, one constant table each, and hands each
 * table out as a span. The arrays have static storage, so a span stays valid for the whole run.
 */
#include "ui/ControlNames.h"

// The small windows' tables: profile, games list, about, status, preferences.
namespace ui {

namespace {
// The first field repeats the object names set in the frmProfile constructor, so a control renamed
// there must be renamed here too.
constexpr ControlName kProfile[] = {
    {u"lblName", u"", u"Player name"},
    {u"txtMessage", u"Personal message"},
    {u"cmdClose", u"", u"Closes this profile (Escape)"},
};
constexpr ControlName kGamesList[] = {
    {u"lstGames", u"Games"},
    {u"cmdOK", u"", u"Closes the games list (Escape)"},
};
constexpr ControlName kAbout[] = {
    {nullptr, u"About Vintrel"},
    {u"cmdClose", u"", u"Closes this window (Escape)"},
};
// Belongs to frmSendGetData, whose only label has the object name lblStatus.
constexpr ControlName kStatus[] = {
    {nullptr, u"Vintrel status"},
    {u"lblStatus", u"", u"What Vintrel is doing"},
};
constexpr ControlName kPreferences[] = {
    {u"spnScrollbackLines", u"Chat lines kept"},
    {u"lblServerCertificate", u"Trusted server certificate"},
    {u"cmdForgetCertificate", u"Forget the trusted certificate",
     u"The next secure connection asks again whether to trust the server"},
};
}  // namespace

std::span<const ControlName> frmProfileNames() { return kProfile; }
std::span<const ControlName> frmGamesListNames() { return kGamesList; }
std::span<const ControlName> frmAboutNames() { return kAbout; }
std::span<const ControlName> frmSendGetDataNames() { return kStatus; }
std::span<const ControlName> frmPreferencesNames() { return kPreferences; }

}  // namespace ui
