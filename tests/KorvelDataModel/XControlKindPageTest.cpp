#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "XControlKindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class XControlKindPageTest : public XControlKindTest::XControlKindFixture {};
}

// A web page of a meter, an LED and a text box: one entry each in the page's object list, every
// one a script object literal, and each kind's block in the page.
TEST_F (XControlKindPageTest, WebPageOfTheKindsHasOneLiteralEntryEach)
{
    XDrawingTest::XDataFolderScope dataFolder;
    auto page = xelement<XControlPanelWebContainer> (130015);
    ASSERT_NE (page, nullptr);
    page->XsetName ("Levels");

    page->XaddChild (xloadControl<XControlMeterComponent> (112004, "COMP_ID=\"1\" METER_TYPE=\"2\" LED_COLOR=\"a&quot;b\"").release());
    page->XaddChild (xloadControl<XControlLedComponent> (112006, "COMP_ID=\"2\" LED_COLOR=\"&lt;/script&gt;\"").release());
    page->XaddChild (xloadControl<XControlTextBoxComponent> (116004, "COMP_ID=\"3\"").release());

    XSizableComponent::XWebControlMap map;
    int pageIndex = 0;
    StringArray exported;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    ASSERT_TRUE (page->XgenerateContainerWebFiles (map, pageIndex, exported, status, message)) << message;

    const File web = dataFolder.folder.getChildFile ("web");
    const String script = web.getChildFile ("javascript/XObjectList_0.js").loadFileAsString();
    EXPECT_EQ (XControlKindTest::xcheckScriptEntries (script), 3) << script;
    EXPECT_TRUE (script.contains ("objType:\"HorizontalMeter\", objName:\"X_1\", \n")) << script;
    EXPECT_TRUE (script.contains ("objType:\"Led\", objName:\"X_2\", \n")) << script;

    const String html = web.getChildFile ("Levels.html").loadFileAsString();
    EXPECT_TRUE (html.contains ("   <div class=\"XHorizontalMeterObject\" id=\"X_1_Obj\" >\n")) << html;
    EXPECT_TRUE (html.contains ("   <!-- Led -->\n   <div class=\"XLedObject\" id=\"X_2_Obj\" >\n")) << html;
    EXPECT_TRUE (html.contains ("   <!-- Text Box -->\n   <div class=\"XLedObject\" id=\"X_3_Obj\" >\n")) << html;
}
