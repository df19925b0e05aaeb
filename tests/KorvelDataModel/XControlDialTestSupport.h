#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelID/XPropertyDataList.h"
#include "XDrawingElementTestSupport.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"

#include <gtest/gtest.h>
#include <memory>

/*  Dials as the factory makes them, with the program's own definition tables loaded (a dial's
    definition names it and lets it write web pages) and one DSP module of the tests' own whose
    parameters give the ranges and texts the cases need. */
namespace XControlDialTest
{
    constexpr KorvelObjectID C_dialModuleID = 6100910;

    // 1 a plain dB range; 2 four named values; 3 named values on a range that starts below 0;
    // 4 an empty range; 5 named values with a step of 0; 6 named values on the widest range.
    inline const char* const C_dialModuleDefinition =
        "<DEFINITION ID=\"6100910\" NAME=\"DIALMOD\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\" UNIT=\"dB\" DEFAULT=\"10\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"MODE\" D_MIN=\"0\" D_MAX=\"3\" D_STEP=\"1\" MAP_STR=\"TRUE\""
        " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"SIGNED\" D_MIN=\"-2\" D_MAX=\"3\" D_STEP=\"1\" MAP_STR=\"TRUE\""
        " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"FIXED\" D_MIN=\"5\" D_MAX=\"5\" D_STEP=\"1\" UNIT=\"dB\" DEFAULT=\"5\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"ZERO\" D_MIN=\"0\" D_MAX=\"2\" D_STEP=\"0\" MAP_STR=\"TRUE\" STR_0=\"a\" STR_1=\"b\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"WIDE\" D_MIN=\"0\" D_MAX=\"2147483647\" D_STEP=\"1\" MAP_STR=\"TRUE\" STR_0=\"a\"/>"
        "</DEFINITION>";

    // The object IDs of the dial and slider rows.
    inline const KorvelObjectID C_dialRowIDs[] = { 112000, 112001, 112002, 112009, 112011, 112013, 112014, 112021, 115001, 116001 };

    // The address of one of the module's parameters.
    inline String xdialAddress (int parameter)
    {
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"DIALMOD\" MID=\"3\" MT=\"0\" C=\"0\" A=\"0\" P=\"" + String (parameter) + "\"/>";
    }

    inline String xdialElement (KorvelObjectID id, const String& attributes, const String& children = {})
    {
        return "<COMPONENT DEF_ID=\"" + String (id) + "\" " + attributes + ">" + children + "</COMPONENT>";
    }

    // Counts the modified marks; made as the factory makes a vertical slider.
    class XCountingDial : public XControlDialComponent
    {
    public:
        XCountingDial()
        {
            XreMapObjectID (112001);
            XobjectInitialize();
        }

        void XpropagateParentModifiedState (bool modified) override
        {
            ++modifiedCalls;
            XControlDialComponent::XpropagateParentModifiedState (modified);
        }

        int modifiedCalls = 0;
    };

    class XDialFixture : public XDrawingTest::XDrawingFixture
    {
    protected:
        void SetUp() override
        {
            XDrawingTest::XDrawingFixture::SetUp();
            XDSPTest::xinstallDSPDefinition (C_dialModuleDefinition);
        }

        void TearDown() override
        {
            XDSPTest::xremoveDSPDefinition (C_dialModuleID);
            XDrawingTest::XDrawingFixture::TearDown();
        }

        // A new dial of the row, made and initialised by the factory.
        static std::unique_ptr<XControlDialComponent> xmakeDial (KorvelObjectID id = 112001)
        {
            return xelement<XControlDialComponent> (id);
        }

        // A dial of the row read from a COMPONENT element with the attributes and children.
        static std::unique_ptr<XControlDialComponent> xloadDial (const String& attributes, const String& children = {},
                                                                 KorvelObjectID id = 112001)
        {
            auto dial = xmakeDial (id);
            if (dial != nullptr)
                xread (*dial, id, attributes, children);
            return dial;
        }

        // The same for the counting dial.
        static std::unique_ptr<XCountingDial> xloadCountingDial (const String& attributes, const String& children = {})
        {
            auto dial = std::make_unique<XCountingDial>();
            xread (*dial, 112001, attributes, children);
            return dial;
        }

    private:
        static void xread (XControlDialComponent& dial, KorvelObjectID id, const String& attributes, const String& children)
        {
            const auto parsed = XModelTest::xparse (xdialElement (id, attributes, children));
            if (parsed != nullptr)
                EXPECT_TRUE (dial.XloadXML (parsed.get())) << attributes;
        }
    };
}
