#pragma once

#include "KorvelJuceHeader.h"
#include "XConsoleDialogTestSupport.h"
#include "XDeviceSetupScreenHost.h"
#include "KorvelDataModel/XDanteRoutingSupport.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelUtility/XLiteral.h"

#include <memory>

/*  A Dante setup page as the Dante setup dialog shows it: in a scroll window of a modal window on
    the display, attached to a live detail device of a Dante unit whose real proxy is fed through
    its update operations (the entry points of a Dante monitoring component), with the unit's
    registry entry recording the commands the page sends and answering them as the test says.
    Message boxes are answered and recorded by the fixture's responder. */
namespace XDanteSetupPageTest
{
    constexpr int64 C_pageUnitID = 0x001DC1000066ll;

    class XDantePageFixture : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            // The unit answers from its proxy unless a test hands out tables of its own.
            unit.entry->tables = nullptr;
            // Made by the factory as the Dante setup dialog makes it.
            ASSERT_TRUE (definitions.loaded);
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, nullptr, unit.entry.get()));
            device.reset (dynamic_cast<XDanteConnectionDetailDevice*> (made.get()));
            ASSERT_NE (device, nullptr);
            made.release();
        }

        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            host.reset();
        }

        // The page in its scroll window, shown in a modal window of this width.
        void xshowPage (Component& page, int width, int height = 500)
        {
            page.setSize (width - 20, page.getHeight() > 0 ? page.getHeight() : height);
            host = std::make_unique<XDeviceSetupTest::XScreenHost> (page, width, height);
            xshow (*host, "Dante Device Setup");
        }

        // Delivers what the proxy's updates posted to the entry and on to the detail device.
        static void xdeliver()    { GuiTestSupport::pumpPosted(); }

        // The number of warnings that said the device type does not support the operation.
        int xrefusalWarnings() const
        {
            int count = 0;
            for (size_t i = 0; i < responder.kinds.size(); ++i)
                if (responder.kinds[i] == KorvelMessageBoxWarning && responder.texts[(int) i] == XLiteral::XgetString (327))
                    ++count;
            return count;
        }

        static Point<int> xinside (Component& child, int dx = 6)
        {
            return child.getBounds().getPosition() + Point<int> (dx, child.getHeight() / 2);
        }

        XDanteRouting::XEmbeddedTables definitions;
        XDanteRouting::XUnit unit { C_pageUnitID, "Stagebox", 0, 0 };
        std::unique_ptr<XDanteConnectionDetailDevice> device;
        std::unique_ptr<XDeviceSetupTest::XScreenHost> host;
    };
}
