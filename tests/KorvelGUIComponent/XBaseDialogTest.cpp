/*
 * Checks how dialogs report their end to listeners and how their single instances are made and
 * deleted. A bare dialog is closed with a chosen result, and a recording listener keeps the ID and
 * result pairs it receives, which the tests compare. The manager tests mark dialog instances with
 * an ID, run the clean-up and ask for the instances again: an ID of -1 proves a new object. Since
 * those instances are shared by the whole process, tests that create them clear them again at the
 * end.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlScreenSelectDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlManagerDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceForceDanteSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceWithDanteSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleLuaDriverBuilderDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XNetworkInterfaceSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyTestDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceMappingDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceUSBUpgradeDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetDetailDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetManagerDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectTypeDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSetupChoiceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleStartUpDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace
{
    // A dialog with nothing of its own: its face is a plain component, and the test ends it.
    class XPlainDialog : public XBaseDialog,
                         public Component,
                         public XSingletonDialog<XPlainDialog>
    {
    public:
        // Lets a test end the dialog with any result, without a button. The dialog object stays
        // usable afterwards, so one test can end it several times and count the calls.
        void XendWith (int result)    { XcloseDialog (result); }
    };

    // Records every result it hears, and may act while it is being called.
    class XRecordingButtonListener : public XDialogButtonListener
    {
    public:
        void XdialogButtonPressedHandler (int dialogID, int result) override
        {
            // Recorded before the action runs, so a listener that removes itself in onCall has
            // still noted this call.
            calls.push_back ({ dialogID, result });
            // An empty std::function throws when called, and most tests set no action.
            if (onCall)
                onCall();
        }

        // Dialog ID first, result second, in the order of arrival.
        std::vector<std::pair<int, int>> calls;
        // Optional action, run inside the notification, which lets a test change the dialog's
        // listener list while the dialog is still going through it.
        std::function<void()> onCall;
    };
}

// The listener must be told the same -1 that the getter returns, so an owner can't mistake an
// unnamed dialog for one with an ID of its own.
TEST (XBaseDialogTest, ADialogNeverGivenAnIDReportsMinusOne)
{
    XPlainDialog dialog;
    XRecordingButtonListener listener;
    dialog.XaddDialogButtonListener (&listener);

    dialog.XendWith (0);

    EXPECT_EQ (dialog.XgetDialogID(), -1);
    // An assertion rather than an expectation, because reading calls[0] from an empty vector would
    // be undefined.
    ASSERT_EQ (listener.calls.size(), 1u);
    EXPECT_EQ (listener.calls[0], std::make_pair (-1, 0));
}

TEST (XBaseDialogTest, AListenerAddedTwiceIsCalledOnceAndNullIsIgnored)
{
    XPlainDialog dialog;
    XRecordingButtonListener listener;
    // An ID other than the default of -1 shows that the listener receives the value set here.
    dialog.XsetDialogID (7);
    dialog.XaddDialogButtonListener (&listener);
    dialog.XaddDialogButtonListener (&listener);
    // A null entry kept in the list would be called through when the dialog ends; it has to be
    // dropped on adding.
    dialog.XaddDialogButtonListener (nullptr);

    dialog.XendWith (1);

    ASSERT_EQ (listener.calls.size(), 1u);
    EXPECT_EQ (listener.calls[0], std::make_pair (7, 1));
}

TEST (XBaseDialogTest, TheLatestListenerHearsFirstAndMayRemoveItselfMeanwhile)
{
    XPlainDialog dialog;
    XRecordingButtonListener first, second;
    std::vector<int> order;
    first.onCall = [&] { order.push_back (1); };
    // Removes the listener that is being called right now. The dialog must still reach the
    // remaining listener in the same round.
    second.onCall = [&] { order.push_back (2); dialog.XremoveDialogButtonListener (&second); };
    dialog.XsetDialogID (4);
    dialog.XaddDialogButtonListener (&first);
    dialog.XaddDialogButtonListener (&second);

    dialog.XendWith (0);
    dialog.XendWith (1);

    // The first end calls second, added last, and then first, giving 2, 1. By the second end only
    // first is registered, which adds another 1. Were first skipped because of the removal, an
    // entry would be missing.
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 1 }));
    EXPECT_EQ (second.calls.size(), 1u);
    EXPECT_EQ (first.calls.size(), 2u);
}

TEST (XBaseDialogTest, AnExitWithoutListenersAndARemovedListenerTellNobody)
{
    XPlainDialog dialog;
    // Ending a dialog that nobody listens to must simply return.
    dialog.XendWith (0);

    XRecordingButtonListener listener;
    dialog.XaddDialogButtonListener (&listener);
    dialog.XremoveDialogButtonListener (&listener);
    // Removing a listener that is no longer registered must do nothing, so owners may remove
    // themselves without checking first.
    dialog.XremoveDialogButtonListener (&listener);
    dialog.XendWith (0);

    EXPECT_TRUE (listener.calls.empty());
}

TEST (XBaseDialogTest, TheDefaultCancelResultIsOne)
{
    XPlainDialog dialog;
    // XPlainDialog overrides nothing here, so this is the value a dialog inherits unless it
    // chooses its own.
    EXPECT_EQ (dialog.XgetCancelResult(), 1);
}

TEST (XBaseDialogTest, ClearInstanceTwiceThenAFreshDialogWithDefaults)
{
    auto* dialog = XPlainDialog::XgetInstance();
    // Repeated calls give the same object until it is cleared; only then does the next call make
    // another.
    EXPECT_EQ (XPlainDialog::XgetInstance(), dialog);
    dialog->XsetDialogID (12);

    XPlainDialog::XclearInstance();
    // The second call finds no instance and must accept that. The pointer in dialog is stale from
    // the first clear onwards and is not used again.
    XPlainDialog::XclearInstance();

    auto* fresh = XPlainDialog::XgetInstance();
    // The ID is compared, not the address, since a new dialog may be placed in the memory the old
    // one freed. A surviving dialog would still answer 12.
    EXPECT_EQ (fresh->XgetDialogID(), -1);
    XPlainDialog::XclearInstance();
}

TEST (XDialogManagerTest, CleanupWithNoDialogMadeCompletes)
{
    XDialogManager::XcleanupDialogs();
    // The first call may still delete dialogs left by earlier tests; the second is certain to find
    // none. Coming through both without a crash is the whole check.
    XDialogManager::XcleanupDialogs();
    SUCCEED();
}

TEST (XDialogManagerTest, CleanupDeletesTheRegisteredDialogs)
{
    // Both dialogs get an ID and contents that differ from the defaults, so a dialog that survives
    // the clean-up can be told from a new one.
    XAsyncUserSelectionDialog::XgetInstance()->XsetDialogID (3);
    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList ("Pick", { "a", "b" }, 1);
    XAsyncUserInputDialog::XgetInstance()->XsetDialogID (5);
    XAsyncUserInputDialog::XgetInstance()->XsetInputValue ("Name", "old", false);

    XDialogManager::XcleanupDialogs();

    // A later use makes fresh dialogs with their default contents.
    EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstance()->XgetDialogID(), -1);
    // Contents are checked besides the ID, so merely resetting the ID on an old dialog would not
    // be enough to pass.
    EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstance()->XgetSelectedIndex(), -1);
    EXPECT_EQ (XAsyncUserInputDialog::XgetInstance()->XgetDialogID(), -1);
    EXPECT_EQ (XAsyncUserInputDialog::XgetInstance()->XgetUserInput(), String());
    // The checks above have created both dialogs anew just by asking for them, so they are deleted
    // again before the next test.
    XDialogManager::XcleanupDialogs();
}

// The designer's tool and device setup dialogs and the controller's own full-screen dialogs are registered too:
// after the clean-up each comes back as a fresh dialog without the ID its owner gave it.
TEST (XDialogManagerTest, CleanupDeletesTheToolAndControllerDialogs)
{
    // Holds functions instead of pointers, because a pointer taken before the clean-up would
    // dangle after it; each call asks for the current instance and creates it if there is none.
    // The common base type lets one loop handle them all. Only dialogs listed here are checked, so
    // a newly registered one needs its own entry.
    const std::vector<std::function<XBaseDialog*()>> dialogs {
        [] { return static_cast<XBaseDialog*> (XDeviceSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XDeviceForceDanteSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XDeviceWithDanteSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XDanteDeviceSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XIP232DeviceSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XControlConfigDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XControlNetworkConfigDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleDeviceIPMappingDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleDocumentDataDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleNewPresetDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XControlScreenSelectDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XNetworkInterfaceSelectionDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsole3rdPartyDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsole3rdPartyTestDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleGenericControlDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsole3rdPartyControlConfigDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsole3rdPartyControlManagerDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleBOMDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleProjectPrintDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleNativeControlStringDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XDeviceCardConfigDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XDeviceCardConfigWarningDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleGoOnlineDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleLuaDriverBuilderDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XControlExitDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleProjectTypeDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleStartUpDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleRegionSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleLanguageSetupDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsolePreferenceDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleProjectPasswordDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (PalvetAboutDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (PalvetNetworkSelectionDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (PalvetConfigDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (PalvetNetworkConfigDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (PalvetPasswordDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (PalvetScreenSelectionDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleDeviceMappingDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleDeviceUSBUpgradeDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsolePresetManagerDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsolePresetDetailDialog::XgetInstance()); },
        [] { return static_cast<XBaseDialog*> (XConsoleWanDeviceDialog::XgetInstance()); },
    };
    // This loop also creates the dialogs, so all of them exist when the clean-up runs. IDs start
    // at 1, the first entry getting 1 and the third 3, and so never match the default of -1.
    for (size_t i = 0; i < dialogs.size(); ++i)
        dialogs[i]()->XsetDialogID (static_cast<int> (i) + 1);

    XDialogManager::XcleanupDialogs();

    // A dialog the clean-up missed still returns its old ID: a failure at "dialog 2" showing 3
    // means the third entry, XDeviceWithDanteSetupDialog, was not deleted.
    for (size_t i = 0; i < dialogs.size(); ++i)
        EXPECT_EQ (dialogs[i]()->XgetDialogID(), -1) << "dialog " << i;
    // Asking for the IDs has made a full new set of dialogs, which must not be left over for later
    // tests.
    XDialogManager::XcleanupDialogs();
}
