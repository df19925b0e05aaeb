#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

namespace XDeviceGUIComponentTest
{
    using namespace XDeviceCardTest;

    class XDeviceGUIComponentTest : public XDeviceCardFixture {};

    // A card whose model is no device: the card connectivity view with the four edit items, no
    // device ID.
    TEST_F (XDeviceGUIComponentTest, ACardWithoutADeviceOffersTheEditItemsAndNoDeviceID)
    {
        XDeviceGUIComponent card (nullptr);
        card.XobjectInitialize();

        bool shown = false;
        const auto rows = xprepareMenu (card, &shown);
        EXPECT_TRUE (shown);
        StringArray lines;
        for (const auto& row : rows)
            lines.add (row.xdescribe());
        EXPECT_EQ (lines, StringArray ({ "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" }));

        XLogCapture log;
        EXPECT_EQ (card.XgetDeviceID(), 0);
        EXPECT_EQ (log.XcountErrorLines ("XDeviceGUIComponent->XgetDeviceID : Null data model"), 1);
        EXPECT_EQ (card.XgetMinimumWidth(), XDeviceGUIComponent::C_minimumWidth);
        EXPECT_EQ (card.XgetMinimumHeight(), XDeviceGUIComponent::C_minimumHeight);
    }
}
