#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDisplayTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include <gtest/gtest.h>

namespace XControlDisplayFactoryTests
{
    using namespace XDisplayTest;

    class XControlDisplayFactoryTest : public XDisplayFixture {};

    // The object table makes the run-time display of a page under 215000, bound to the page it
    // was given as creation data, as the root component and the designer's panels ask for it.
    TEST_F (XControlDisplayFactoryTest, ThePageDisplayIsMadeForThePageItWasGiven)
    {
        auto& page = xpage ("CONTAINER_WIDTH=\"640\" CONTAINER_HEIGHT=\"360\"",
                            xbutton (4, 0, { 10, 10, 60, 40 }) + xchild (112100, 6, 1, { 100, 10, 80, 30 }));
        XBaseObject owner;

        XLogCapture log;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_displayID, &owner, static_cast<XBaseObject*> (&page)));
        std::unique_ptr<XBaseObject> asked (page.XcreateControlDisplay (&owner));
        EXPECT_EQ (log.XcountLinesContaining ("Not Yet Implemented"), 0) << log.XgetText();

        for (auto* object : { made.get(), asked.get() })
        {
            auto* display = dynamic_cast<XControlDisplay*> (object);
            ASSERT_NE (display, nullptr);
            EXPECT_EQ (display->XgetObjectID(), C_displayID);
            EXPECT_EQ (display->XgetParent(), &owner);
            EXPECT_EQ (display->XgetDataModelContainerObject(), static_cast<XBaseContainer*> (&page));
            EXPECT_EQ (display->XgetPanelContainer(), &page);
            EXPECT_EQ (display->XgetGUIContainerMode(), KorvelGUIRunTimeMode);
            EXPECT_EQ (display->XgetContainerWidth(), 640);
            EXPECT_EQ (display->XgetContainerHeight(), 360);

            // Built as the root component builds it: one run-time view per child of the page.
            display->XinstantiateContainerGUIComponent();
            EXPECT_EQ (xviewIDs (*display), Array<int> ({ 4, 6 }));
            EXPECT_EQ (xview (*display, 4)->XgetGUIOperatingMode(), KorvelGUIRunTimeMode);
        }

        // Both displays follow the page until they go.
        made.reset();
        auto* added = XBaseObject::XcreateObject (112005, &page, nullptr);
        page.XaddChild (added);
        EXPECT_NE (xview (*dynamic_cast<XControlDisplay*> (asked.get()), added->XgetComponentID()), nullptr);
    }

    TEST_F (XControlDisplayFactoryTest, WithoutAContainerTheDisplayShowsNothingAndGivesTheDefaults)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_displayID, nullptr, nullptr));
        auto* display = dynamic_cast<XControlDisplay*> (made.get());
        ASSERT_NE (display, nullptr);
        EXPECT_EQ (display->XgetDataModelContainerObject(), nullptr);
        display->XinstantiateContainerGUIComponent();
        EXPECT_EQ (display->XgetNumberOfChild(), 0);
        EXPECT_EQ (display->XgetTimeoutTime(), -1);
    }
}
