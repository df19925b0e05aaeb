#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemLink.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemIO.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"
#include "KorvelGUIComponent/XCatalogueEditorTestSupport.h"

#include <gtest/gtest.h>

// The cables of the system view: their label, their colour from the colour name, the stroke by
// selection and loop display, as the Dante subscription line (a subclass) relies on them; and
// cables made by real X drags between the ports of real system components in an editor.

namespace
{
    using namespace XSchematicViewTest;

    constexpr KorvelObjectID C_systemAudioCableID = 290004;
    constexpr KorvelObjectID C_systemNetworkAudioCableID = 290002;

    // A cable line as a routing view derives it: the geometry it sets itself, the label and
    // stroke of the system cable.
    template <typename Kind>
    class XCableProbe : public Kind
    {
    public:
        using Kind::Kind;
        using Kind::startX;
        using Kind::startY;
        using Kind::numberOfPoints;
        using Kind::pointsX;
        using Kind::pointsY;
        using Kind::guiContainer;

        void xplace (int sx, int sy, std::vector<Point<int>> bends)
        {
            startX = sx;
            startY = sy;
            numberOfPoints = (int) bends.size();
            for (int i = 0; i < numberOfPoints; ++i)
            {
                pointsX[i] = bends[(size_t) i].x;
                pointsY[i] = bends[(size_t) i].y;
            }
        }

        // The line lives on an editor of its own choosing.
        void xshowOn (XComponent* editor)    { guiContainer = editor; }

    };

    using XProbeCable = XCableProbe<XGUISystemLink>;

    class XSystemCableViewTest : public XCatalogueEditorTest::XCatalogueEditorFixture
    {
    protected:
        void TearDown() override
        {
            probes.clear();
            cables.clear();
            XCatalogueEditorTest::XCatalogueEditorFixture::TearDown();
        }

        // A cable of the kind with its texts, as the property grid sets them.
        XSystemLink& xcable (KorvelObjectID id, const String& type, const String& cableID, const String& colour)
        {
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            auto* cable = dynamic_cast<XSystemLink*> (made);
            if (cable == nullptr)
            {
                delete made;
                throw std::runtime_error ("no cable made");
            }
            cables.push_back (std::unique_ptr<XBaseObject> (made));
            xsetCableTexts (*cable, type, cableID, colour);
            return *cable;
        }

        // The probe over the cable, on the editor of the window.
        template <typename Kind = XGUISystemLink>
        XCableProbe<Kind>& xprobe (XSystemLink& cable)
        {
            auto& shown = xshowEditorOnce();
            auto made = std::make_unique<XCableProbe<Kind>> (&cable);
            auto& probe = *made;
            probe.XobjectInitialize();
            probe.xshowOn (dynamic_cast<XComponent*> (&shown));
            probe.XobtainDataFromModel();
            probes.push_back (std::move (made));
            return probe;
        }

        XSchematicTestEditor& xshowEditorOnce()
        {
            if (editor == nullptr)
                xshowEditor();
            return *editor;
        }

        std::vector<std::unique_ptr<XBaseObject>> cables;
        std::vector<std::unique_ptr<XGUISystemLink>> probes;
    };
}

//==============================================================================
// The label.

TEST_F (XSystemCableViewTest, TheLabelNamesTypeAndIDAndIsFiveTimesItsBytesPlusEightWide)
{
    struct XCase
    {
        const char* type;
        const char* cableID;
        const char* text;
        int width;
    };
    const XCase cases[] = {
        { "", "", "", 0 },
        { "", "7", "ID:7", 28 },
        { "CAT6", "", "CAT6", 28 },
        { "CAT6", "12", "CAT6 ID:12", 58 },
        // Two bytes for the letter in UTF-8: the width counts bytes.
        { "\xc3\x98", "5", "\xc3\x98 ID:5", 43 },
    };

    int y = 20;
    for (const auto& c : cases)
    {
        auto& cable = xcable (C_systemAudioCableID, String::fromUTF8 (c.type), c.cableID, {});
        auto& probe = xprobe (cable);
        probe.xplace (100, y, {});
        probe.xupdateCableLabel();
        EXPECT_EQ (probe.XgetCableLabelText(), String::fromUTF8 (c.text)) << c.text;

        auto* label = probe.XgetCableLabel();
        if (c.width == 0)
        {
            EXPECT_EQ (label, nullptr);
            continue;
        }
        ASSERT_NE (label, nullptr) << c.text;
        EXPECT_EQ (label->getParentComponent(), editor.get());
        EXPECT_TRUE (label->isVisible());
        EXPECT_EQ (label->getText(), String::fromUTF8 (c.text));
        EXPECT_EQ (label->getBounds(), Rectangle<int> (103, y, c.width, 9)) << c.text;
        EXPECT_EQ (label->findColour (Label::backgroundColourId).getARGB(), 0xffffff00u);
        EXPECT_EQ (label->findColour (Label::textColourId).getARGB(), 0xff000000u);
        EXPECT_EQ (label->getBorderSize(), BorderSize<int> (0, 4, 0, 0));
        y += 20;
    }

    const auto shot = xscreenshot ("system-cable-labels");
    // Inside the 58-wide label, right of its text, the yellow background.
    EXPECT_EQ (xpixel (shot, { 103 + 56, 20 + 2 * 20 + 4 }) & 0xffffffu, 0xffff00u);
}

TEST_F (XSystemCableViewTest, TheLabelSitsLeftOfTheStartWhenTheFirstBendIsNotRightOfIt)
{
    struct XCase
    {
        int startX;
        std::vector<Point<int>> bends;
        int x;
    };
    // "CAT6 ID:12" is 58 wide.
    const std::vector<XCase> cases = {
        { 200, {}, 203 },
        { 200, { { 240, 50 }, { 240, 90 } }, 203 },
        { 200, { { 200, 50 }, { 200, 90 } }, 200 - 58 - 3 },
        { 200, { { 160, 50 }, { 160, 90 } }, 200 - 58 - 3 },
        // A label that would start left of the editor starts at 0.
        { 40, { { 20, 50 }, { 20, 90 } }, 0 },
    };

    auto& cable = xcable (C_systemAudioCableID, "CAT6", "12", {});
    auto& probe = xprobe (cable);
    for (const auto& c : cases)
    {
        probe.xplace (c.startX, 50, c.bends);
        probe.xupdateCableLabel();
        ASSERT_NE (probe.XgetCableLabel(), nullptr);
        EXPECT_EQ (probe.XgetCableLabel()->getBounds(), Rectangle<int> (c.x, 50, 58, 9)) << c.startX << " " << c.bends.size();
    }
}

TEST_F (XSystemCableViewTest, TheLabelFollowsTheTextAndLeavesWithIt)
{
    auto& cable = xcable (C_systemAudioCableID, "", "", {});
    auto& probe = xprobe (cable);
    probe.xplace (100, 100, {});
    probe.xupdateCableLabel();
    EXPECT_EQ (probe.XgetCableLabel(), nullptr);

    // An ID shows at the next path update.
    xsetCableTexts (cable, "", "5", {});
    probe.XobtainDataFromModel();
    EXPECT_EQ (probe.XgetCableLabel(), nullptr);
    probe.xupdateCableLabel();
    ASSERT_NE (probe.XgetCableLabel(), nullptr);
    EXPECT_EQ (probe.XgetCableLabel()->getText(), "ID:5");
    EXPECT_EQ (probe.XgetCableLabel()->getWidth(), 28);

    // The same text again keeps the width, even one set by hand.
    probe.XgetCableLabel()->setSize (70, 9);
    probe.xupdateCableLabel();
    EXPECT_EQ (probe.XgetCableLabel()->getWidth(), 70);

    // Clearing the ID takes the label off the editor.
    xsetCableTexts (cable, "", "", {});
    probe.XobtainDataFromModel();
    probe.xupdateCableLabel();
    EXPECT_EQ (probe.XgetCableLabel(), nullptr);
    for (auto* child : editor->getChildren())
        EXPECT_EQ (dynamic_cast<Label*> (child), nullptr);
}

TEST_F (XSystemCableViewTest, OutsideAnEditorNoLabelIsShownAndEachUpdateSaysWhy)
{
    auto& cable = xcable (C_systemAudioCableID, "CAT6", "12", {});
    XProbeCable probe (&cable);
    probe.XobjectInitialize();
    probe.XobtainDataFromModel();

    XLogCapture log;
    probe.xupdateCableLabel();
    probe.xupdateCableLabel();
    EXPECT_EQ (probe.XgetCableLabel(), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XGUISystemLink->xupdateCableLabel : Null container to show label"), 2) << log.XgetText();
}

//==============================================================================
// Colour and stroke.

TEST_F (XSystemCableViewTest, TheColourNameGivesTheCableColourAndAnUnknownNameKeepsTheDefault)
{
    struct XCase
    {
        KorvelObjectID cable;
        const char* name;
        uint32 colour;
        bool logged;
    };
    const XCase cases[] = {
        { C_systemAudioCableID, "", 0xff2020a0u, false },
        { C_systemNetworkAudioCableID, "", 0xff202020u, false },
        { C_systemAudioCableID, "RED", 0xffff0000u, false },
        { C_systemAudioCableID, "red", 0xffff0000u, false },
        { C_systemNetworkAudioCableID, "Green", 0xff008000u, false },
        // A name that names no colour would hide a real cable: the default colour, and a log line.
        { C_systemAudioCableID, "Redd", 0xff2020a0u, true },
        { C_systemNetworkAudioCableID, "blau", 0xff202020u, true },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        auto& cable = xcable (c.cable, "CAT6", "1", c.name);
        XGUISystemLink& probe = c.cable == C_systemNetworkAudioCableID ? (XGUISystemLink&) xprobe<XGUISystemNetworkLink> (cable)
                                                                 : (XGUISystemLink&) xprobe (cable);
        EXPECT_EQ (probe.XgetCableColour().getARGB(), c.colour) << c.name;
        EXPECT_EQ (probe.getStrokeFill().colour.getARGB(), c.colour) << c.name;
        EXPECT_EQ (log.XcountErrorLines ("XGUISystemLink::XobtainDataFromModel: Unknown cable colour name:" + String (c.name)),
                   c.logged ? 1 : 0) << c.name << " " << log.XgetText();
    }
}

TEST_F (XSystemCableViewTest, SelectionAndLoopDisplayChangeOnlyTheStroke)
{
    auto& cable = xcable (C_systemAudioCableID, "", "", "red");
    auto& probe = xprobe (cable);

    // Selected with all its bends (no bends): orange, 4 wide.
    probe.XsetSelectState (true);
    ASSERT_TRUE (probe.XisAllPointsSelected());
    EXPECT_EQ (probe.getStrokeFill().colour.getARGB(), 0xffffa500u);
    EXPECT_FLOAT_EQ (probe.getStrokeType().getStrokeThickness(), 4.0f);

    // Selecting again changes nothing, even a stroke set meanwhile.
    probe.setStrokeFill (Colours::pink);
    probe.XsetSelectState (true);
    EXPECT_EQ (probe.getStrokeFill().colour, Colours::pink);

    // Deselected: the cable's own colour, 1 wide.
    probe.XsetSelectState (false);
    EXPECT_EQ (probe.getStrokeFill().colour.getARGB(), 0xffff0000u);
    EXPECT_FLOAT_EQ (probe.getStrokeType().getStrokeThickness(), 1.0f);

    // A loop shown while selected is red and 4 wide; ending it restores the cable colour.
    xsetCableTexts (cable, "", "", "blue");
    probe.XobtainDataFromModel();
    probe.XsetSelectState (true);
    probe.XshowLinkLoop (true);
    EXPECT_EQ (probe.getStrokeFill().colour.getARGB(), 0xffff0000u);
    EXPECT_FLOAT_EQ (probe.getStrokeType().getStrokeThickness(), 4.0f);
    probe.XshowLinkLoop (false);
    EXPECT_EQ (probe.getStrokeFill().colour.getARGB(), 0xff0000ffu);
    EXPECT_FLOAT_EQ (probe.getStrokeType().getStrokeThickness(), 1.0f);
    EXPECT_EQ (probe.XgetCableColour().getARGB(), 0xff0000ffu);
}
