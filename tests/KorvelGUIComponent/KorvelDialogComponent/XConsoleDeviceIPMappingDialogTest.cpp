#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleAttributeText.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "XConsoleDialogTestSupport.h"
#include <functional>
#include <memory>

using namespace XConsoleDialogTest;

namespace XConsoleDeviceIPMappingDialogTest
{
    class XIPMappingTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (dialog != nullptr)
                dialog->XdeactivateDialog();
            XConsoleDeviceIPMappingDialog::XclearInstance();
        }

        // A description of the type named as the protocol names its parameter.
        XGenericParameterIDDescription* xdescribe (const String& name, int type)
        {
            auto* description = new XGenericParameterIDDescription();
            description->XsetName (name);
            description->XsetDataType ((KorvelGenericParamType) type);
            owned.add (description);
            descriptions.add (description);
            return description;
        }

        // Sets the dialog up and shows it at the size its callers give it.
        void xopen (const String& address, XDeviceGenericParameterID* attributes, bool withDescriptions = true)
        {
            dialog->XsetupDialog (address, attributes, withDescriptions ? &descriptions : nullptr);
            dialog->setSize (XConsoleDeviceIPMappingDialog::C_dialogWidth,
                             XConsoleDeviceIPMappingDialog::XgetDialogHeightFor (withDescriptions ? descriptions.size() : 0));
            xshow (*dialog, XLabelText::XgetLabel (640));
        }

        XTextEditor& xrow (int row)    { return *dialog->XgetScreen().XgetValueEditor (row); }

        // Three parameters: bytes, an unsigned byte and a text, as the device has them.
        void xthreeParameters (XDeviceGenericParameterID& attributes)
        {
            xdescribe ("Key", 1);
            xdescribe ("Zone", 2);
            xdescribe ("Label", 12);
            const unsigned char key[] = { 0x01, 0x02 };
            attributes.XaddDeviceAttr (key, 2u);
            attributes.XaddDeviceAttr ((unsigned char) 7);
            attributes.XaddDeviceAttr (String ("Hall"));
        }

        static String xrowsOf (const XDeviceGenericParameterID& attributes)
        {
            StringArray rows;
            for (unsigned int i = 0; i < attributes.XgetNumberOfDeviceAttributers(); ++i)
            {
                const int type = attributes.XgetDeviceAttributes().XgetAttrType (i);
                rows.add (XConsoleAttributeText::XformatAttribute (attributes.XgetDeviceAttributes(), i, type));
            }
            return rows.joinIntoString ("|");
        }

        XConsoleDeviceIPMappingDialog* dialog = nullptr;
        OwnedArray<XGenericParameterIDDescription> owned;
        Array<XGenericParameterIDDescription*> descriptions;
    };
}

using namespace XConsoleDeviceIPMappingDialogTest;

TEST_F (XIPMappingTest, TheAddressTakesOnlyNonZeroIPv4AddressesAndOkReportsIt)
{
    xopen ("10.0.0.5", nullptr, false);
    auto& screen = dialog->XgetScreen();
    EXPECT_EQ (dialog->getHeight(), 130);
    EXPECT_EQ (screen.getHeight(), 65);
    EXPECT_EQ (screen.XgetRowCount(), 0);
    EXPECT_EQ (screen.XgetIPEditor().getText(), "10.0.0.5");

    struct Entry
    {
        const char* typed;
        bool warned;
        const char* address;
    };
    const Entry entries[] = {
        { "0.0.0.0", true, "10.0.0.5" },
        { "1.2.3", true, "10.0.0.5" },
        { "", false, "10.0.0.5" },
        { "192.168.7.20", false, "192.168.7.20" },
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.typed);
        responder.texts.clear();
        xtype (screen.XgetIPEditor(), entry.typed);
        EXPECT_EQ (responder.texts.joinIntoString ("|"), entry.warned ? XLiteral::XgetString (53) : String());
        EXPECT_EQ (screen.XgetIPEditor().getText(), entry.address);
        EXPECT_EQ (dialog->XgetResultIPAddress(), entry.address);
    }

    // Only the first group is drawn.
    const auto pixels = xscreenshotPixels (screen, "ip-mapping-address-only", { { 20, 40 }, { 150, 10 }, { 150, 75 } });
    EXPECT_EQ (pixels[0], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    EXPECT_NE (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());

    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
    EXPECT_EQ (dialog->XgetResultIPAddress(), "192.168.7.20");
}

TEST_F (XIPMappingTest, RowsEditTheWorkingCopyAndOkCopiesIt)
{
    XDeviceGenericParameterID attributes;
    xthreeParameters (attributes);
    xopen ("10.0.0.5", &attributes);

    auto& screen = dialog->XgetScreen();
    ASSERT_EQ (screen.XgetRowCount(), 3);
    EXPECT_EQ (dialog->getHeight(), 255);
    EXPECT_EQ (screen.getHeight(), 75 + 75 + 30);
    EXPECT_EQ (screen.XgetNameLabel (1)->getText(), "Zone :");
    EXPECT_EQ (screen.XgetTypeLabel (0)->getText(), "Binary Data (Hex)");
    EXPECT_EQ (screen.XgetTypeLabel (1)->getText(), "Unsigned 8 bit Integer");
    EXPECT_EQ (xrow (0).getText(), "01 02");

    xtype (xrow (0), "0a ff 3");
    EXPECT_EQ (xrow (0).getText(), "0a ff 03");
    xtype (xrow (1), "300");     // past the byte: refused, not cut to 44
    EXPECT_EQ (xrow (1).getText(), "7");
    xtype (xrow (1), "44");
    xtype (xrow (0), "");        // empty bytes change nothing
    EXPECT_EQ (xrow (0).getText(), "0a ff 03");
    xtypeThenEscape (xrow (2), "Foyer");    // Escape drops the entry
    EXPECT_EQ (xrow (2).getText(), "Hall");
    // Nothing reached the caller yet.
    EXPECT_EQ (xrowsOf (attributes), "01 02|7|Hall");

    const auto pixels = xscreenshotPixels (screen, "ip-mapping-three-rows", { { 20, 40 }, { 150, 75 } });
    EXPECT_EQ (pixels[0], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    EXPECT_NE (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());

    // The last entry is taken even when OK comes before its focus-loss notice.
    xfocusSettled (xrow (2));
    xrow (2).setText ("Stage");
    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
    EXPECT_EQ (xrowsOf (attributes), "0a ff 03|44|Stage");
}

TEST_F (XIPMappingTest, ClosingLeavesTheCallersParametersAsTheyWere)
{
    struct Close
    {
        const char* name;
        std::function<bool (XConsoleDeviceIPMappingDialog&)> close;
    };
    const Close closes[] = {
        { "close button", [] (XConsoleDeviceIPMappingDialog& d) { return xcloseButton (d); } },
        { "real Escape", [] (XConsoleDeviceIPMappingDialog& d) { return xrealEscape (d.XgetOkButton()); } },
        { "Cancel", [] (XConsoleDeviceIPMappingDialog& d) { xpress (d.XgetCancelButton()); return true; } },
    };
    XDeviceGenericParameterID attributes;
    xthreeParameters (attributes);
    for (const auto& close : closes)
    {
        SCOPED_TRACE (close.name);
        recorder.calls.clear();
        xopen ("10.0.0.5", &attributes);
        xtype (xrow (1), "99");
        xtype (dialog->XgetScreen().XgetIPEditor(), "10.0.0.6");
        ASSERT_TRUE (close.close (*dialog));
        EXPECT_EQ (xresult(), 1);
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (xrowsOf (attributes), "01 02|7|Hall");
    }
}

TEST_F (XIPMappingTest, RowsFollowTheDescriptionsOfEachUse)
{
    XDeviceGenericParameterID attributes;
    xthreeParameters (attributes);
    dialog->XsetupDialog ("10.0.0.5", &attributes, &descriptions);
    auto& screen = dialog->XgetScreen();
    EXPECT_EQ (screen.XgetRowCount(), 3);
    auto* firstEditor = screen.XgetValueEditor (0);

    // Then one description: one row, the first one reused.
    Array<XGenericParameterIDDescription*> one { descriptions[1] };
    XDeviceGenericParameterID oneAttribute;
    oneAttribute.XaddDeviceAttr ((unsigned char) 3);
    dialog->XsetupDialog ("10.0.0.5", &oneAttribute, &one);
    EXPECT_EQ (screen.XgetRowCount(), 1);
    EXPECT_EQ (screen.XgetValueEditor (0), firstEditor);
    EXPECT_EQ (screen.XgetValueEditor (1), nullptr);
    EXPECT_EQ (screen.XgetNameLabel (0)->getText(), "Zone :");
    EXPECT_EQ (firstEditor->getText(), "3");
    EXPECT_EQ (screen.getNumChildComponents(), 2 + 3);
    EXPECT_EQ (screen.getHeight(), 75 + 25 + 30);
    EXPECT_EQ (XConsoleDeviceIPMappingDialog::XgetDialogHeightFor (1), 205);

    // Then none: the first group alone.
    dialog->XsetupDialog ("10.0.0.5", nullptr, nullptr);
    EXPECT_EQ (screen.XgetRowCount(), 0);
    EXPECT_EQ (screen.getNumChildComponents(), 2);
    EXPECT_EQ (screen.getHeight(), 65);
    EXPECT_EQ (XConsoleDeviceIPMappingDialog::XgetDialogHeightFor (0), 130);
}

TEST_F (XIPMappingTest, DescriptionsWithoutAttributesStartFromNothing)
{
    // An earlier use leaves its attributes in the working copy.
    XDeviceGenericParameterID earlier;
    xthreeParameters (earlier);
    dialog->XsetupDialog ("10.0.0.5", &earlier, &descriptions);
    xdescribe ("Odd", 14);
    xdescribe ("Negative", -1);

    xopen ("10.0.0.5", nullptr);
    auto& screen = dialog->XgetScreen();
    ASSERT_EQ (screen.XgetRowCount(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ (xrow (row).getText(), "") << row;
    EXPECT_EQ (screen.XgetTypeLabel (3)->getText(), "Unknown");
    EXPECT_EQ (screen.XgetTypeLabel (4)->getText(), "Unknown");

    // Nothing to edit: every entry shows the (empty) stored value again.
    xtype (xrow (1), "5");
    xtype (xrow (3), "5");
    EXPECT_EQ (xrow (1).getText(), "");
    EXPECT_EQ (xrow (3).getText(), "");
    EXPECT_EQ (screen.XgetWorkingAttributes().XgetNumberOfDeviceAttributers(), 0u);
    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
    EXPECT_EQ (xrowsOf (earlier), "01 02|7|Hall");
}
