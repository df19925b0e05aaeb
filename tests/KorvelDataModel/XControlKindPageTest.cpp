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

// Every line of an export that does not reach its stream fails the export; the page is then abandoned.
TEST_F (XControlKindPageTest, RefusedWritesFailTheExportOfEachKind)
{
    struct XCase
    {
        KorvelObjectID id;
        const char* attributes;
        int scriptWrites;   // in a whole export: the entry's head and type, the base's four, the kind's own
        int pageWrites;
    };

    const XCase cases[] = {
        { 112003, "COMP_ID=\"1\" METER_TYPE=\"1\"", 7, 10 },
        { 112006, "COMP_ID=\"2\"", 7, 8 },
        { 116004, "COMP_ID=\"3\"", 6, 8 },
    };

    for (const auto& c : cases)
    {
        auto control = xloadControl<XControlBaseComponent> (c.id, c.attributes);
        ASSERT_NE (control, nullptr);
        EXPECT_TRUE (XDrawingTest::xwriteWebPiece (*control, 0, c.pageWrites, c.scriptWrites).written) << c.id;

        for (int allowed = 0; allowed < c.scriptWrites; ++allowed)
        {
            const auto piece = XDrawingTest::xwriteWebPiece (*control, 0, c.pageWrites, allowed);
            EXPECT_FALSE (piece.written) << c.id << " script " << allowed;
            EXPECT_EQ (piece.objectIndex, 1) << c.id << " script " << allowed;
        }
        for (int allowed = 0; allowed < c.pageWrites; ++allowed)
            EXPECT_FALSE (XDrawingTest::xwriteWebPiece (*control, 0, allowed, c.scriptWrites).written) << c.id << " page " << allowed;
    }
}
