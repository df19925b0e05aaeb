#include "KorvelDataModel/XTaldorControlDeviceTestSupport.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "support/DemoPanel.h"

// The sample panel that the end-to-end story and the demo upload is a panel file the controller
// reads as it reads any: its pages in display order, their guards, the access password of the
// variant and the fader bound to the fake processor's gain.
namespace DemoPanelTest
{
    using namespace XTaldorControlTest;
    namespace DemoPanel = korveltest::DemoPanel;

    class DemoPanelFixture : public XControlDeviceFixture
    {
    protected:
        std::unique_ptr<XTaldorControlDevice> xread (const DemoPanel::Options& options)
        {
            const File file = data.XwriteFile (DemoPanel::C_fileName, String (DemoPanel::text (options)));
            auto device = xmakeController();
            EXPECT_NE (device, nullptr);
            if (device != nullptr)
                EXPECT_TRUE (device->XloadTaldorControlDeviceXML (file.getFullPathName()));
            return device;
        }

        // The pages in the order the controller shows them.
        static std::vector<XTaldorControlPanelContainer*> xpages (XTaldorControlDevice& device)
        {
            std::vector<XTaldorControlPanelContainer*> pages;
            for (int order = 0;; ++order)
            {
                int wanted = order;
                auto* child = device.XgetNextOrderedObject (wanted);
                if (child == nullptr)
                    break;
                if (auto* page = dynamic_cast<XTaldorControlPanelContainer*> (child))
                    pages.push_back (page);
            }
            return pages;
        }
    };

    TEST_F (DemoPanelFixture, PagesComeInDisplayOrderWithTheirPasswordsAndTimeOuts)
    {
        auto device = xread ({});
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->XgetAccessPassword(), String());
        EXPECT_TRUE (device->XgetDisplayScreenMenu());

        const auto pages = xpages (*device);
        ASSERT_EQ ((int) pages.size(), DemoPanel::C_pageCount);

        struct Row { const char* name; const char* password; bool logout; bool home; int seconds; };
        const Row rows[] = {
            { "Main", "", false, false, XControlPanelContainer::C_defaultTimeoutTime },
            { "Locked", DemoPanel::C_pagePassword, true, false, DemoPanel::C_pageTimeoutSeconds },
            { "Both", DemoPanel::C_pagePassword, true, true, DemoPanel::C_pageTimeoutSeconds },
        };
        for (size_t i = 0; i < pages.size(); ++i)
        {
            SCOPED_TRACE (rows[i].name);
            EXPECT_EQ (pages[i]->XgetComponentName(), String (rows[i].name));
            EXPECT_EQ (pages[i]->XgetPanelPassword(), String (rows[i].password));
            EXPECT_EQ (pages[i]->XisTimeoutLogout(), rows[i].logout);
            EXPECT_EQ (pages[i]->XisTimeoutHome(), rows[i].home);
            EXPECT_EQ (pages[i]->XgetTimeoutTime(), rows[i].seconds);
        }
    }

    TEST_F (DemoPanelFixture, TheAccessVariantGuardsThePanelWithItsPasswordAndTimeOut)
    {
        struct Row { int timeoutMs; int expected; };
        for (const Row row : { Row { 0, -1 }, Row { 4000, 4000 } })
        {
            SCOPED_TRACE (row.timeoutMs);
            auto device = xread ({ true, row.timeoutMs });
            ASSERT_NE (device, nullptr);
            EXPECT_EQ (device->XgetAccessPassword(), String (DemoPanel::C_accessPassword));
            EXPECT_EQ (device->XgetAccessTimeout(), row.expected);
            EXPECT_EQ ((int) xpages (*device).size(), DemoPanel::C_pageCount);
        }
    }

    TEST_F (DemoPanelFixture, TheFaderOfTheFirstPageAddressesTheFakeProcessorsGain)
    {
        auto device = xread ({});
        ASSERT_NE (device, nullptr);
        const auto pages = xpages (*device);
        ASSERT_FALSE (pages.empty());
        ASSERT_EQ (pages[0]->XgetNumberOfChild(), 1);

        auto* fader = dynamic_cast<XControlDialComponent*> (pages[0]->XgetAllChildrenArray()[0]);
        ASSERT_NE (fader, nullptr);
        EXPECT_EQ (fader->XgetDialType(), KorvelControlDialTypeHorizontalSlider);
        EXPECT_EQ (fader->XgetUIRawMaxValue(), DemoPanel::C_gainMax);
        EXPECT_EQ (fader->XgetComponentX(), DemoPanel::C_faderX);
        EXPECT_EQ (fader->XgetComponentWidth(), DemoPanel::C_faderWidth);

        auto* address = dynamic_cast<XDSPKorvelParameterID*> (fader->XgetFirstControlParamID());
        ASSERT_NE (address, nullptr);
        address->XupdateKorvelControlString();
        EXPECT_EQ (address->XgetProtocolTargetString(), String (DemoPanel::C_gainTarget));
        EXPECT_EQ (address->XgetDevicePhysicalID(), DemoPanel::C_processorID);

        unsigned char mac[6] = {};
        ASSERT_TRUE (XUtility::XconvertStringToMacAddress (DemoPanel::C_processorMac, mac));
        unsigned long long fromMac = 0;
        for (auto byte : mac)
            fromMac = (fromMac << 8) | byte;
        EXPECT_EQ (fromMac, DemoPanel::C_processorID);
    }
}
