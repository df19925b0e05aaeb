#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyTestDialog.h"
#include "KorvelID/X3rdPartyTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <vector>

/*  The 3rd-party control string dialog and its test dialog as a control view shows them: set up
    for an address, in a modal window on the display, every message box answered and recorded. */
namespace thirdpartydialogtest
{
    // Answers every box with its first button and keeps its text.
    class XRecordingResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override
        {
            texts.add (text);
            return true;
        }
        StringArray texts;
    };

    // The view that opened the dialog: hears every modal dialog's end.
    class XResultOwner : public XModalDialogResultListener
    {
    public:
        void XmodalDialogResultCallback (int dialogID, int result) override    { calls.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> calls;
    };

    class XConsole3rdPartyFixture : public ::testing::Test
    {
    protected:
        static constexpr int C_dialogID = 4;

        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&responder);
            XModalDialog::XaddDialogResultListener (&owner);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&owner);
            XConsole3rdPartyDialog::XclearInstance();
            XConsole3rdPartyTestDialog::XclearInstance();
            XMessageBox::XsetResponder (nullptr);
        }

        // Sets the dialog up for the address as a control view does and shows it in its window.
        XConsole3rdPartyDialog& xopen (XDSP3rdPartyParameterID& address, bool allowRead = true, bool allowWrite = true,
                                       XControlBaseComponent* control = nullptr)
        {
            auto* dialog = dynamic_cast<XConsole3rdPartyDialog*> (
                XConsole3rdPartyDialog::Xsetup3rdPartyDialog (control, &address, allowRead, allowWrite));
            EXPECT_NE (dialog, nullptr);
            XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (427), true, false, C_dialogID);
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([dialog]
            {
                auto* peer = dialog->getPeer();
                return dialog->isShowing() && peer != nullptr && peer->isFocused();
            }));
            GuiTestSupport::pumpMessages (50);
            return *dialog;
        }

        static XConsole3rdPartyScreen& xscreen()    { return *XConsole3rdPartyDialog::XgetScreen(); }

        // Replaces the editor's text as a user does (focus, select all, type) and ends with the
        // key, or with moving the focus to the description editor when the key is none.
        static void xtype (XConsole3rdPartyScreen::XEditorID id, const String& text, const KeyPress& key)
        {
            auto& screen = xscreen();
            auto& editor = screen.XgetEditor (id);
            auto& window = *editor.getTopLevelComponent();
            // A window that was just mapped may still lose the X focus to the one closed before
            // it: the focus is taken until it stays.
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&editor]
            {
                if (! GuiTestSupport::takeFocus (editor))
                    return false;
                GuiTestSupport::pumpMessages (XTextEditor::C_highlightDelayMs + 30);
                return editor.hasKeyboardFocus (true);
            }));
            GuiTestSupport::pressKey (window, KeyPress ('a', ModifierKeys::commandModifier, 0));
            GuiTestSupport::typeText (window, text);
            if (key.isValid())
                GuiTestSupport::pressKey (window, key);
            else
            {
                auto& other = screen.XgetEditor (id == XConsole3rdPartyScreen::C_descriptionEditor
                                                 ? XConsole3rdPartyScreen::C_portEditor
                                                 : XConsole3rdPartyScreen::C_descriptionEditor);
                ASSERT_TRUE (GuiTestSupport::takeFocus (other));
            }
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
        }

        static void xchoose (XConsole3rdPartyScreen::XListID id, int itemID)
        {
            xscreen().XgetList (id).setSelectedId (itemID, sendNotificationSync);
        }

        // The address as its XML element writes it.
        static String xxml (XDSP3rdPartyParameterID& address)
        {
            TemporaryFile file;
            {
                FileOutputStream stream (file.getFile());
                EXPECT_TRUE (address.XupdateDSPParamXML (&stream));
            }
            return file.getFile().loadFileAsString();
        }

        // A text device: "SET 0000" written, "GET" read, "VAL 0000" replied, CR ends.
        static void xtextDevice (XDSP3rdPartyParameterID& address)
        {
            thirdpartytest::Settings { address }
                .end (Korvel3rdPartyStringEndCR)
                .valueFormat (Korvel3rdPartyValueFormatDecimalString)
                .range (0, 100)
                .write ("SET 0000")
                .read ("GET")
                .reply ("VAL 0000")
                .writeValue (5, 4)
                .replyValue (5, 4);
            bool changed = false;
            address.XsetReadEnable (true, changed);
            address.ipAddress = "10.77.0.2";
            address.port = 502;
            address.transport = 0;
            address.XregenerateProxyKey();
        }

        XRecordingResponder responder;
        XResultOwner owner;
    };
}
