/*
 * Generates the sample panel as text, loads it through the real controller reader and compares the
 * resulting objects with the constants the generator uses. The fixture's xread writes and loads
 * the file, xpages walks the pages in display order, and xfirstPageFaders picks the faders the
 * address tests need. The protocol and driver files are then written to their upload places in the
 * data folder and read by the definition libraries. The closing test reloads the shared libraries
 * in controller mode before it reads the panel and counts logged errors. A change to the panel's
 * layout or constants therefore has to agree with the index-based expectations here.
 */
#include "KorvelDataModel/XTaldorControlDeviceTestSupport.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinitionLibrary.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "support/DemoPanel.h"
#include "support/PeerNetwork.h"

// The sample panel that the end-to-end story and the demo upload is a panel file the controller
// reads as it reads any: its pages in display order, their guards, the access password of the
// variant, the fader bound to the fake processor's gain and the two level faders bound to the
// devices of its protocol file and its Lua driver file, which read as the libraries read them.
namespace DemoPanelTest
{
    using namespace XTaldorControlTest;
    namespace DemoPanel = korveltest::DemoPanel;

    class DemoPanelFixture : public XControlDeviceFixture
    {
    protected:
        // A function that returns a value cannot use the ASSERT macros, so failures are recorded
        // with EXPECT and the device is returned regardless. It can be null, or present after a
        // failed load, so callers check for null before using it.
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
            // The loop has no upper bound and relies on XgetNextOrderedObject giving null after
            // the last child.
            for (int order = 0;; ++order)
            {
                // The call gets its own variable, so the loop counter stays the same whatever
                // happens to the argument.
                int wanted = order;
                auto* child = device.XgetNextOrderedObject (wanted);
                if (child == nullptr)
                    break;
                // A child that is not a panel page is passed over without ending the walk.
                if (auto* page = dynamic_cast<XTaldorControlPanelContainer*> (child))
                    pages.push_back (page);
            }
            return pages;
        }

        // The faders of the first page, in the order the file gives them.
        static std::vector<XControlDialComponent*> xfirstPageFaders (XTaldorControlDevice& device)
        {
            // With no pages the result is simply empty, so callers must assert the size before
            // they index into it.
            std::vector<XControlDialComponent*> faders;
            const auto pages = xpages (device);
            if (! pages.empty())
                for (auto* child : pages[0]->XgetAllChildrenArray())
                    if (auto* fader = dynamic_cast<XControlDialComponent*> (child))   // beside the meter and the labels
                        faders.push_back (fader);
            return faders;
        }
    };

    TEST_F (DemoPanelFixture, PagesComeInDisplayOrderWithTheirPasswordsAndTimeOuts)
    {
        auto device = xread ({});
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->XgetAccessPassword(), String());
        EXPECT_TRUE (device->XgetDisplayScreenMenu());

        const auto pages = xpages (*device);
        // The loop below uses the page number as an index into rows, so this has to stop the test
        // on a mismatch. A page added to the panel needs a row of its own here.
        ASSERT_EQ ((int) pages.size(), DemoPanel::C_pageCount);

        struct Row { const char* name; const char* password; bool logout; bool home; int seconds; };
        // "Main" has no password and keeps the default time-out. The other two share password and
        // time and differ in the home flag, which shows that logout and home are stored
        // independently.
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
        // A time-out of 0 in the options reads back as -1, while 4000 comes back unchanged.
        for (const Row row : { Row { 0, -1 }, Row { 4000, 4000 } })
        {
            SCOPED_TRACE (row.timeoutMs);
            // The first option selects the variant with an access password; the default options
            // give an empty one.
            auto device = xread ({ true, row.timeoutMs });
            ASSERT_NE (device, nullptr);
            EXPECT_EQ (device->XgetAccessPassword(), String (DemoPanel::C_accessPassword));
            EXPECT_EQ (device->XgetAccessTimeout(), row.expected);
            // The password does not change what is loaded: the pages are all present before
            // anybody has entered it.
            EXPECT_EQ ((int) xpages (*device).size(), DemoPanel::C_pageCount);
        }
    }

    TEST_F (DemoPanelFixture, TheFaderOfTheFirstPageAddressesTheFakeProcessorsGain)
    {
        auto device = xread ({});
        ASSERT_NE (device, nullptr);
        const auto faders = xfirstPageFaders (*device);
        // The file order is fixed: index 0 is the gain fader, 1 the generic protocol fader and 2
        // the Lua fader. The test of the level faders uses the same indexes.
        ASSERT_EQ (faders.size(), 3u);

        auto* fader = faders[0];
        ASSERT_NE (fader, nullptr);
        EXPECT_EQ (fader->XgetDialType(), KorvelControlDialTypeHorizontalSlider);
        EXPECT_EQ (fader->XgetUIRawMaxValue(), DemoPanel::C_gainMax);
        EXPECT_EQ (fader->XgetComponentX(), DemoPanel::C_faderX);
        EXPECT_EQ (fader->XgetComponentWidth(), DemoPanel::C_faderWidth);

        // The class of the address tells the kinds of fader apart: this one has an
        // XDSPKorvelParameterID, the level faders an XDSPGenericParameterID.
        auto* address = dynamic_cast<XDSPKorvelParameterID*> (fader->XgetFirstControlParamID());
        ASSERT_NE (address, nullptr);
        // The control string is brought up to date before the target string is read.
        address->XupdateKorvelControlString();
        EXPECT_EQ (address->XgetProtocolTargetString(), String (DemoPanel::C_gainTarget));
        EXPECT_EQ (address->XgetDevicePhysicalID(), DemoPanel::C_processorID);

        unsigned char mac[6] = {};
        ASSERT_TRUE (XUtility::XconvertStringToMacAddress (DemoPanel::C_processorMac, mac));
        unsigned long long fromMac = 0;
        // The physical ID is the MAC address read as one number with the first byte highest. Each
        // step shifts by 8 bits and adds a byte, so 00:00:00:00:01:02 would give 0x0102, which is
        // 258. Six bytes need 48 bits and fit the 64-bit type.
        for (auto byte : mac)
            fromMac = (fromMac << 8) | byte;
        EXPECT_EQ (fromMac, DemoPanel::C_processorID);
    }

    // The uploaded files' place in the data folder ("/./" stands for the folder).
    String xdataPath (const char* uploadPath)
    {
        // The marker itself is dropped, so "/./a/b.xml" becomes "a/b.xml". A path without the
        // marker gives an empty string.
        return String (uploadPath).fromFirstOccurrenceOf ("/./", false, false);
    }

    TEST_F (DemoPanelFixture, TheLevelFadersAddressTheirDevicesThroughTheProtocolAndDriverFiles)
    {
        auto device = xread ({});
        ASSERT_NE (device, nullptr);
        const auto faders = xfirstPageFaders (*device);
        ASSERT_EQ (faders.size(), 3u);

        // The child field is the fader's index on the first page. The lua flag decides which of
        // the two control kinds is expected and which form the key has.
        struct Row { int child; bool lua; unsigned int protocol; DemoPanel::Area area; };
        for (const Row row : { Row { 1, false, DemoPanel::C_genericProtocolID, DemoPanel::C_genericFader },
                               Row { 2, true, DemoPanel::C_luaDriverID, DemoPanel::C_luaFader } })
        {
            SCOPED_TRACE (row.protocol);
            auto* fader = faders[(size_t) row.child];
            ASSERT_NE (fader, nullptr);
            EXPECT_EQ (fader->XgetDialType(), KorvelControlDialTypeHorizontalSlider);
            // The two questions must have opposite answers, so a fader that claims both kinds or
            // neither fails.
            EXPECT_EQ (fader->XisGenericControl(), ! row.lua);
            EXPECT_EQ (fader->XisLuaDriverControl(), row.lua);
            EXPECT_EQ (fader->XgetUIRawMaxValue(), DemoPanel::C_levelMax);
            EXPECT_EQ (fader->XgetComponentX(), row.area.x);
            EXPECT_EQ (fader->XgetComponentY(), row.area.y);
            EXPECT_EQ (fader->XgetComponentWidth(), row.area.width);

            auto* address = dynamic_cast<XDSPGenericParameterID*> (fader->XgetFirstControlParamID());
            ASSERT_NE (address, nullptr);
            EXPECT_EQ (address->XgetDeviceIPString(), String (korveltest::PeerNetwork::C_peerAddress));
            EXPECT_EQ (address->XgetProtocolID(), row.protocol);
            EXPECT_EQ (address->XgetDSPMax(), DemoPanel::C_levelMax);
            // Both kinds have a single key attribute, but its type differs: an object name for the
            // Lua driver, a channel byte for the generic protocol. The variable passed to
            // XreadKeyAttr must match it.
            ASSERT_EQ (address->XgetNumberOfKeyAttributes(), 1u);
            if (row.lua)
            {
                String name;
                EXPECT_TRUE (address->XreadKeyAttr (0, name));
                EXPECT_EQ (name, String (DemoPanel::C_luaObjectName));
                // The Lua address has no write message and gives 0, while the generic one names
                // messages 1 and 3, which the protocol file has to define.
                EXPECT_EQ (address->XgetWriteMessageID(), 0u);
            }
            else
            {
                unsigned char channel = 0;
                EXPECT_TRUE (address->XreadKeyAttr (0, channel));
                EXPECT_EQ (channel, DemoPanel::C_genericChannel);
                EXPECT_EQ (address->XgetWriteMessageID(), 1u);
                EXPECT_EQ (address->XgetReadMessageID(), 3u);
            }
        }

        // The panel lists its Lua driver as installed with it, so a load reads the driver file.
        Array<unsigned int> installed;
        device->XgetListOfLocallyInstalledLuaDriverID (installed);
        EXPECT_EQ (installed, Array<unsigned int> { DemoPanel::C_luaDriverID });

        // The protocol file as the controller reads its user-described protocols.
        data.XwriteFile (xdataPath (DemoPanel::C_genericProtocolUploadPath), String (DemoPanel::genericProtocolFile()));
        // The library is given the bare file name, so it finds the file only if the upload path
        // leads to the place where the library looks.
        XGenericProtocolDefinitionLibrary protocols;
        ASSERT_TRUE (protocols.XloadLibraryConfigFile (XDefinitionLibraryManager::C_customProtocolFileName));
        // The returned smart pointer is a temporary, so the raw pointer relies on the library
        // keeping the definition alive and must not be used after protocols is gone.
        auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (protocols.XgetDefinition (DemoPanel::C_genericProtocolID).get());
        ASSERT_NE (protocol, nullptr);
        const auto* description = protocol->XgetProtocolDescription();
        EXPECT_EQ (description->XgetRemotePort(), DemoPanel::C_genericPort);
        EXPECT_EQ (description->XgetFramingType(), XGenericProtocolDescription::C_framingFixedLength);
        EXPECT_EQ (description->XgetFixedLength(), DemoPanel::C_genericMessageSize);
        // Messages 1 and 3 are the write and read messages the generic fader refers to; without
        // them its address would name nothing.
        for (unsigned int message : { 1u, 2u, 3u })
            EXPECT_NE (description->XgetMessageDefinition (message), nullptr) << message;

        // The driver file as a load reinstalls it: the script keeps its lines.
        const File driverFile = data.XwriteFile (xdataPath (DemoPanel::C_luaDriverUploadPath), String (DemoPanel::luaDriverFile()));
        // The library builds this path from the driver ID alone, so the upload path must name
        // exactly the same file for an uploaded driver to be picked up.
        EXPECT_EQ (driverFile.getFullPathName(), XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (DemoPanel::C_luaDriverID));
        XLuaDeviceDriverDefinitionLibrary drivers;
        ASSERT_TRUE (drivers.XreInstallLuaDriverXML (driverFile.getFullPathName()));
        auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (drivers.XgetDefinition (DemoPanel::C_luaDriverID).get());
        ASSERT_NE (driver, nullptr);
        EXPECT_EQ (driver->XgetLuaScript(), String (DemoPanel::luaDriverScript()));
    }
}

namespace DemoPanelTest
{
    // The controller reads the sample panel with the definitions of its own library mode, which
    // hold no IO boards (those are the designer's), and logs no error doing so.
    TEST_F (DemoPanelFixture, TheControllerReadsItWithItsOwnDefinitionsWithoutAnError)
    {
        // The manager is one shared instance, so its present content is cleared before it is
        // filled again for the controller mode.
        auto* libraries = XDefinitionLibraryManager::XgetInstance();
        libraries->XcleanupLibraries();
        ASSERT_TRUE (libraries->XinitLibraries (KorvelLibraryModeController));
        // This is the premise of the test: with IO boards loaded, a clean log would not show that
        // the panel can do without them.
        ASSERT_EQ (libraries->XgetNumberOfDefinition (KorvelDefintionLibraryIOBoard), 0);

        // The capture starts after the libraries are loaded, so messages from that step do not
        // count against the panel.
        XLogCapture log;
        auto device = xread ({});
        ASSERT_NE (device, nullptr);
        // The page count guards against a load that logs nothing because it read nothing.
        EXPECT_EQ ((int) xpages (*device).size(), DemoPanel::C_pageCount);
        EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
    }
}
