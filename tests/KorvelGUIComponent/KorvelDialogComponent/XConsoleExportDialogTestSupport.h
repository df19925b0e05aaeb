#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XProjectTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIUtility/XWidgetTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XMessageBox.h"
#include "support/GuiTestSupport.h"
#include "support/OfficeReadBack.h"
#include <gtest/gtest.h>

/*  The two list dialogs that export a workbook, as a designer's opener shows them: set up for a
    real project, in a modal window on the display, message boxes and the file chooser answered by
    scripts, the export button clicked with real X input, screenshots checked at table pixels. */
namespace exportdialogtest
{
    class XExportDialogFixture : public XProjectTest::ProjectFixture
    {
    protected:
        static constexpr int C_dialogID = 34;
        static constexpr uint32 C_oddRow = 0xffeeeeee;

        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&responder);
            XModalDialog::XaddDialogResultListener (&recorder);
            ASSERT_TRUE (out.createDirectory().wasOk());
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&recorder);
            XMessageBox::XsetResponder (nullptr);
            out.deleteRecursively();
        }

        static void xshow (Component& dialog, const String& title)
        {
            XModalDialog::XdisplayModalDialog (&dialog, title, false, true, C_dialogID);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&dialog] { return dialog.isShowing(); }));
            GuiTestSupport::pumpMessages (80);
        }

        // A real X click on the button and the wait until the message box it leads to was asked.
        void xclickForMessage (Button& button)
        {
            const int before = responder.texts.size();
            ASSERT_TRUE (button.isShowing());
            ASSERT_TRUE (xrealClick (button.getScreenBounds().getCentre()));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return responder.texts.size() > before; })) << "no message after the click";
        }

        // A real click at the screen point. The pointer goes beside it first: a synchronous move
        // to where the pointer already is would wait for a motion that never comes.
        static bool xrealClick (Point<int> at)
        {
            return GuiTestSupport::runXdotool ({ "mousemove", String (at.x + 3), String (at.y + 3) })
                && GuiTestSupport::xdotoolClickAt (at);
        }

        // The table's cell (column ID, row) as the screen shows it: the point `offset` inside the cell.
        static Point<int> xcellPoint (TableListBox& table, int columnID, int row, Point<int> offset)
        {
            const auto cell = table.getCellPosition (columnID, row, true);
            return table.localPointToGlobal (cell.getPosition() + offset);
        }

        // The colours of screen points in a screenshot that the test output keeps.
        static std::vector<uint32> xscreenPixels (const String& name, std::initializer_list<Point<int>> points)
        {
            const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (name));
            std::vector<uint32> pixels;
            for (auto point : points)
                pixels.push_back (GuiTestSupport::pixelAt (image, point.x, point.y));
            return pixels;
        }

        File out { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet_export", "") };
        XWidgetTest::XResultRecorder recorder;
        XWidgetTest::XScriptedResponder responder;
        XWidgetTest::XScriptedFileChooser chooser;
    };
}
