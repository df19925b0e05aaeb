#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"

void XDialogManager::XcleanupDialogs()
{
    // The registry's order; a dialog class that is not part of this build has no entry, and
    // each one that joins takes its place in this order.
    XAsyncUserInputDialog::XclearInstance();
    XAsyncUserSelectionDialog::XclearInstance();
}
