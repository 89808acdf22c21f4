/*
 * Supplies the table of control names and descriptions that the delete-account window passes to
 * NameControls.
 */
#include "ui/ControlNames.h"

namespace ui {

namespace {
constexpr ControlName kNames[] = {
    {u"txtName", u"Name"},
    {u"txtPass", u"Password"},
    {u"chkShowPass", u"Show password"},
    {u"cmdDelete", u"", u"Asks first, then deletes the account"},
};
}  // namespace

std::span<const ControlName> frmDeleteAccountNames() { return kNames; }

}  // namespace ui
