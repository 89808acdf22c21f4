/*
 * Gives the login window's controls a name, a description or both; the frmLogin constructor passes
 * the table to NameControls.
 */
#include "ui/ControlNames.h"

namespace ui {

namespace {
constexpr ControlName kNames[] = {
    {u"txtName", u"User Name"},
    {u"txtPass", u"Password"},
    {u"cmdLogin", u"", u"Logs in with this name and password"},
    {u"cmdExit", u"", u"Ends Vintrel"},
    {u"chkRemember", u"", u"Fills in this name and password at the next start"},
    {u"chkAutoLogin", u"", u"Logs in by itself at the next start"},
    {u"cmdAccount", u"", u"Opens the window for a new Vintrel account"},
    {u"cmdPreferences", u"Preferences", u"Opens Preferences, such as whether to connect securely"},
};
}  // namespace

// The array has static storage, so the span stays valid after the return.
std::span<const ControlName> frmLoginNames() { return kNames; }

}  // namespace ui
