#pragma once

namespace ui {

class frmMain;

// The lobby's desktop notifications (features::AddressedLines says which
// lines): shown beside the lobby window, and seen once it is active.
void NotifyWhenAddressed(frmMain& lobby);

}  // namespace ui
