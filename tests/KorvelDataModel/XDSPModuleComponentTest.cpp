#include "KorvelJuceHeader.h"
#include "XDeviceTestSupport.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<XDSPComponentEditingAttributes> xcreateGraphAttributes()
    {
        auto* object = XBaseObject::XcreateObject ((KorvelObjectID) 231002, nullptr, nullptr);
        auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (object);
        EXPECT_NE (attributes, nullptr);
        if (attributes == nullptr)
            delete object;
        return std::unique_ptr<XDSPComponentEditingAttributes> (attributes);
    }
}

TEST (XDSPComponentEditingAttributes, DefaultsWriteOnlyTheEditorPlace)
{
    auto attributes = xcreateGraphAttributes();
    ASSERT_NE (attributes, nullptr);
    attributes->XsetPosition (10, 20);
    EXPECT_FALSE (attributes->XsetGraphAttributes (40.0, -40.0, KorvelBooleanAttributeFalse, KorvelBooleanAttributeFalse));

    const String text = XDeviceTest::xwriteAttributes (*attributes);
    EXPECT_TRUE (text.contains (" X=\"10\" Y=\"20\"")) << text;
    EXPECT_FALSE (text.contains ("GRAPH")) << text;
    EXPECT_FALSE (text.contains ("GARPH")) << text;
}

TEST (XDSPComponentEditingAttributes, ChangedGraphSettingsRoundTrip)
{
    auto attributes = xcreateGraphAttributes();
    ASSERT_NE (attributes, nullptr);
    EXPECT_TRUE (attributes->XsetGraphAttributes (12.5, -40.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse));
    EXPECT_FALSE (attributes->XsetGraphAttributes (12.5, -40.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse));
    // A value that is not a number never equals the stored one.
    EXPECT_TRUE (attributes->XsetGraphAttributes (std::nan (""), -40.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse));
    EXPECT_TRUE (attributes->XsetGraphAttributes (12.5, -6.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeTrue));

    const String text = XDeviceTest::xwriteAttributes (*attributes);
    EXPECT_TRUE (text.contains (" GRAPH_MAX=\"12.5\" GARPH_MIN=\"-6\" GRAPH_SHOW_MAG=\"1\" GRAPH_SHOW_PHASE=\"1\"")) << text;

    XDSPComponentEditingAttributes read;
    ASSERT_TRUE (read.XloadXMLAttribute (XDeviceTest::xparse ("<EDIT_ATTR" + text + "/>").get()));
    double max = 0, min = 0;
    KorvelBooleanAttribute mag {}, phase {};
    read.XgetGraphAttributes (max, min, mag, phase);
    EXPECT_EQ (max, 12.5);
    EXPECT_EQ (min, -6.0);
    EXPECT_EQ (mag, KorvelBooleanAttributeTrue);
    EXPECT_EQ (phase, KorvelBooleanAttributeTrue);

    XDSPComponentEditingAttributes defaults;
    ASSERT_TRUE (defaults.XloadXMLAttribute (XDeviceTest::xparse ("<EDIT_ATTR GRAPH_MIN=\"-3\"/>").get()));
    defaults.XgetGraphAttributes (max, min, mag, phase);
    EXPECT_EQ (max, 40.0);
    EXPECT_EQ (min, -40.0);   // only the files' spelling GARPH_MIN is read
}
