/*
 * Supplies the splash's name table, which frmStart's constructor passes to NameControls.
 */
#include "ui/ControlNames.h"

namespace ui {

namespace {
constexpr ControlName kNames[] = {
    {nullptr, u"Vintrel", u"Starting Vintrel"},
    {u"lblStatus", u"", u"What Vintrel is doing"},
};
}  // namespace

std::span<const ControlName> frmStartNames() { return kNames; }

}  // namespace ui
