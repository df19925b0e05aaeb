#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyBuilderDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolDetailScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolListScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "XConsoleDialogTestSupport.h"

/*  The universal protocol builder as its opener shows it: the dialog in a modal window over a
    generic-protocol library of a built-in protocol (with parameters, tables, messages and a
    periodic message whose IDs have gaps) and custom protocols, in a data folder of the test's own,
    every message box answered and recorded. */
namespace XProtocolBuilderTest
{
    using Detail = XConsole3rdPartyProtocolDetailScreen;

    // A built-in protocol whose IDs are not compact: key parameters 2 and 5, device parameter 3,
    // tables 4 and 9, messages 3 and 7 (7 incoming, on the processing list); message 3's field
    // carries key parameter 5 through table 4, and the periodic message names message 3.
    inline const String C_builtInProtocol (
        "<DEFINITION ID=\"2000017\" NAME=\"PJLink\" DESC=\"Projectors\" MANUFACTURER=\"JBMIA\" TRANSPORT=\"0\""
        " REMOTE_PORT=\"4352\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" PROCESS_MESSAGE_ID_LIST=\"7\">"
        "<MSG ID=\"3\" NAME=\"Power\" DESC=\"Power on\"><FIELD ID=\"0\" IS_KEY=\"TRUE\" PARAM_NUM=\"5\" FIELD_D_TYPE=\"10\""
        " STRING_LOOKUP_TABLE=\"4\"/></MSG>"
        "<MSG ID=\"7\" NAME=\"Reply\" DESC=\"Lamp reply\" IN_OUT=\"1\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\"/></MSG>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"9\"><ENTRY DSP_STR=\"OFF\" DSP_INT=\"0\"/></STRING_TO_INT_TABLE>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"2\" NAME=\"input\" DEFAULT=\"1\"/>"
        "<KEY_PARAM_ID ID=\"5\" PARAM_ID_D_TYPE=\"2\" NAME=\"lamp\" DEFAULT=\"0\"/>"
        "<DEVICE_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"12\" NAME=\"password\" DEFAULT=\"x\"/>"
        "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"3\" PERIODIC_TIME=\"1000\" MSG_SEND_GAP=\"50\"/></TCP_PERIODIC_MESSAGE>"
        "</DEFINITION>");

    inline ReferenceCountedObjectPtr<XGenericProtocolDefinition> xprotocolFrom (const String& text)
    {
        ReferenceCountedObjectPtr<XGenericProtocolDefinition> protocol (new XGenericProtocolDefinition());
        auto element = XDefinitionTest::xparse (text);
        protocol->XloadXML (element.get());
        return protocol;
    }

    // The protocol as the custom file writes it: the test's measure of "the same definition".
    inline String xtextOf (XGenericProtocolDefinition& protocol)
    {
        return XDefinitionTest::xcaptureWrite ([&protocol] (FileOutputStream* stream) { return protocol.XupdateXML (stream); });
    }

    inline XDefinitionLibraryManager& xlibraries()    { return *XDefinitionLibraryManager::XgetInstance(); }

    inline XGenericProtocolDefinition* xlibraryProtocol (unsigned int id)
    {
        return dynamic_cast<XGenericProtocolDefinition*> (xlibraries().XgetDefinition (id).get());
    }

    // Every protocol of the custom file in the data folder, read by a library of its own.
    class XReadBack : public XGenericProtocolDefinitionLibrary
    {
    public:
        XReadBack()    { loaded = XloadLibraryConfigFile (C_customFileName); }
        XGenericProtocolDefinition* xprotocol (unsigned int id) const
        {
            return dynamic_cast<XGenericProtocolDefinition*> (XgetDefinition (id).get());
        }
        bool loaded = false;
    };

    class XBuilderFixture : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;

            builtIn = xprotocolFrom (C_builtInProtocol);
            ASSERT_TRUE (xlibraries().XreplaceDefinition (KorvelDefintionLibraryGenericProtocol, 2000017, builtIn.get()));
            customID = XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1;
            xaddCustom (customID, "MyProjector");
        }

        void TearDown() override
        {
            if (auto* dialog = XConsole3rdPartyBuilderDialog::XgetProtocolList() != nullptr ? XConsole3rdPartyBuilderDialog::XgetInstance() : nullptr)
                dialog->XdeactivateDialog();
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            XConsole3rdPartyBuilderDialog::XclearInstance();
        }

        // A custom protocol filed as the start-up read files one: the highest custom ID follows.
        XGenericProtocolDefinition* xaddCustom (unsigned int id, const String& name)
        {
            auto protocol = xprotocolFrom ("<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name
                                           + "\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" REMOTE_PORT=\"5000\" LOCAL_UDP_PORT=\"6000\"/>");
            EXPECT_TRUE (xlibraries().XreplaceDefinition (KorvelDefintionLibraryGenericProtocol, id, protocol.get()));
            XGenericProtocolDefinition::XupdateMaxCustomProtocolID (id);
            return protocol.get();
        }

        XConsole3rdPartyBuilderDialog& xdialog()                    { return *XConsole3rdPartyBuilderDialog::XgetInstance(); }
        XConsole3rdPartyProtocolListScreen& xlist()                 { return *XConsole3rdPartyBuilderDialog::XgetProtocolList(); }
        Detail& xeditor()                                           { return *XConsole3rdPartyBuilderDialog::XgetProtocolDetail(); }
        XGenericProtocolDefinition& xworking()                      { return *xeditor().XgetWorkingDefinition(); }
        XGenericProtocolDescription& xdescription()                 { return *xworking().XgetProtocolDescription(); }

        // The dialog set up on the protocol list and shown in its window.
        void xopenList()
        {
            xdialog().XsetupDialog (KorvelBuilderScreenProtocolList);
            xshow (xdialog(), "Universal Protocol Builder");
        }

        // The row of the protocol in the list, -1 when it has none.
        int xrowOf (unsigned int id)
        {
            for (int row = 0; row < xlist().getNumRows(); ++row)
                if (xlist().XgetRowDefinition (row)->XgetDefinitionID() == id)
                    return row;
            return -1;
        }

        // The button cell of the row and column as the table shows it (null when it has none).
        XButtonTableComponent* xcell (int row, int column)
        {
            xlist().XgetTable().scrollToEnsureRowIsOnscreen (row);
            GuiTestSupport::pumpMessages (10);
            return dynamic_cast<XButtonTableComponent*> (xlist().XgetTable().getCellComponent (column, row));
        }

        // Clicks the button of the protocol's row in the column, as the user does.
        bool xclickRow (unsigned int id, int column)
        {
            auto* cell = xcell (xrowOf (id), column);
            if (cell == nullptr)
                return false;
            xpress (*dynamic_cast<Button*> (cell->XgetUIComponent()));
            return true;
        }

        // The editor on a new protocol, on a copy of the built-in one, on the custom one.
        void xopenNew()        { xopenList(); xpress (xlist().XgetCreateButton()); }
        void xopenCopy()       { xopenList(); ASSERT_TRUE (xclickRow (2000017, XConsole3rdPartyProtocolListScreen::XColumnEdit)); }
        void xopenCustom()     { xopenList(); ASSERT_TRUE (xclickRow (customID, XConsole3rdPartyProtocolListScreen::XColumnEdit)); }

        // Clicks a button of the editor as the user does, after scrolling it into the view.
        void xpressOnEditor (Button& button)
        {
            auto* scroll = XConsole3rdPartyBuilderDialog::XgetProtocolDetailScroll();
            const auto area = button.getBoundsInParent();
            scroll->setViewPosition (jmax (0, area.getX() - 20), jmax (0, area.getY() - 40));
            GuiTestSupport::pumpMessages (10);
            xpress (button);
        }
        void xadd (Detail::XAddButtonID add)    { xpressOnEditor (xeditor().XgetAddButton (add)); }

        // Types into a fixed field of the editor and presses Return.
        void xtypeField (Detail::XFieldID field, const String& text)    { xtype (xeditor().XgetField (field), text); }

        int xwarnings() const
        {
            return (int) std::count (responder.kinds.begin(), responder.kinds.end(), KorvelMessageBoxWarning);
        }

        XDefinitionTest::XDataFolderScope folder;
        XDefinitionTest::XManagerScope manager;
        ReferenceCountedObjectPtr<XGenericProtocolDefinition> builtIn;
        unsigned int customID = 0;
    };
}
