/*
 * Supplies the fixed table of names and descriptions that the new-account window passes to
 * NameControls.
 */
#include "ui/ControlNames.h"

namespace ui {

namespace {
// The first text must match the object name given in the frmAccount constructor. An empty second
// text, as for cmdCreate, gives a description without a name.
constexpr ControlName kNames[] = {
    {u"txtName", u"Desired Name"},
    {u"txtPassword", u"Password"},
    {u"chkShowPassword", u"Show password"},
    {u"txtRealName", u"Real Name"},
    {u"txtWebsite", u"Website"},
    {u"txtEmail", u"E-mail"},
    {u"txtLocation", u"Location"},
    {u"Picture1", u"Avatar picture", u"Empty"},
    {u"cboAvatars", u"Avatar List", u"No avatars to choose from"},
    {u"txtMessage", u"Personal Message"},
    {u"cmdCreate", u"", u"Sends the new account to the server"},
    {u"cmdCancel", u"", u"Back to the login window"},
};
}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ControlName> frmAccountNames() { return kNames; }

}  // namespace ui
