#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"
#include "KorvelDataModel/XDeviceKindTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelID/XLogCapture.h"
#include <gtest/gtest.h>
#include <memory>

namespace XGenericDeviceTest
{
    using namespace XDeviceKindTest;

    constexpr KorvelObjectID C_userDefinedID = 701004;
    constexpr KorvelObjectID C_serialAdapterID = 701006;    // its embedded model names the adapter tile
    constexpr KorvelObjectID C_pageID = XGenericDevice::C_controllerPageObjectID;
    constexpr KorvelObjectID C_displayID = XGenericDevice::C_controlDisplayObjectID;

    const String C_loadError ("XGenericDevice::XcreateDefaultChild: Error loading panel. Aborted!");

    // The model test classes; the control display is the real one of the object table.
    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        return XModelTest::xmakeTestObject (id, data, gui, names, ids);
    }

    String xtemplateText (int xmlType, const String& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"" + String (xmlType) + "\"/>" + body
               + "</KORVEL>\n";
    }

    // A page element; one that fails holds a child that no page takes (a device).
    String xpage (const String& name, bool fail = false)
    {
        return "<TALDOR_PANEL DEF_ID=\"130020\" NAME=\"" + name + "\">" + (fail ? "<COMPONENT DEF_ID=\"701004\"/>" : "")
               + "</TALDOR_PANEL>";
    }

    StringArray xchildNames (XBaseContainer& device)
    {
        StringArray names;
        for (auto* child : device.XgetAllChildrenArray())
            names.add (dynamic_cast<XNamedComponent*> (child) != nullptr ? dynamic_cast<XNamedComponent*> (child)->XgetComponentName()
                                                                        : String ("?"));
        return names;
    }

    class XGenericDeviceFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            XBaseObject::XsetTestObjectMaker (&xmakeObject);
        }

        void TearDown() override    { XBaseObject::XsetTestObjectMaker (nullptr); }

        // A serial adapter whose model names the page template `templateName`.
        std::unique_ptr<XGenericDevice> xdeviceWithTemplate (const String& templateName)
        {
            xfileDeviceDefinition ("ID=\"701006\" NAME=\"NET-232\" DESC=\"IP to RS232 Adapter\" BOOT_ID=\"0x4010\" CHILD=\""
                                   + templateName + "\"");
            return xcreate<XGenericDevice> (C_serialAdapterID);
        }

        void xwriteTemplate (const String& name, const String& text)
        {
            data.XwriteFile (XGenericDevice::C_pageTemplateFolderName + "/" + name, text);
        }

        XEmbeddedDeviceDefinitions definitions;
        XDefinitionTest::XDataFolderScope data;
    };

    //==============================================================================
    TEST_F (XGenericDeviceFixture, TheFactoryMakesAGenericDeviceForEachOfItsModels)
    {
        for (KorvelObjectID id : { 701004, 701006, 701007, 701036 })
        {
            auto device = xcreate<XGenericDevice> (id);
            ASSERT_NE (device, nullptr) << id;
            EXPECT_EQ (device->XgetObjectID(), id);
            EXPECT_NE (device->XgetObjectDefinitionCache(), nullptr) << id;
        }
    }

    TEST_F (XGenericDeviceFixture, ANewUserDefinedDeviceGetsNoPage)
    {
        auto device = xcreate<XGenericDevice> (C_userDefinedID);
        ASSERT_NE (device, nullptr);

        XLogCapture log;
        EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
        EXPECT_EQ (device->XgetNumberOfChild(), 0);
        EXPECT_EQ (log.XgetText(), String());
    }

    TEST_F (XGenericDeviceFixture, TemplatePagesAreAddedInFileOrderAndTheLastIsReturned)
    {
        xwriteTemplate ("amp.xml", xtemplateText (4, xpage ("Main") + "<OTHER NAME=\"x\"/>" + xpage ("Zones") + xpage ("Setup")));
        auto device = xdeviceWithTemplate ("amp.xml");
        ASSERT_NE (device, nullptr);

        auto* last = device->XcreateDefaultChild();

        EXPECT_EQ (xchildNames (*device), StringArray ({ "Main", "Zones", "Setup" }));
        ASSERT_EQ (device->XgetNumberOfChild(), 3);
        EXPECT_EQ (last, device->XgetAllChildrenArray()[2]);
        EXPECT_NE (dynamic_cast<XTaldorControlPanelContainer*> (last), nullptr);
        EXPECT_EQ (last->XgetParent(), device.get());
        EXPECT_EQ (last->XgetDisplayOrder(), 2);
    }

    TEST_F (XGenericDeviceFixture, NoTemplatePageWithoutAnUsableTemplateFile)
    {
        struct Case
        {
            const char* what;
            const char* templateName;
            const char* fileName;
            int xmlType;
        };
        const Case cases[] = {
            { "a page file of the controller", "amp.xml", "amp.xml", 3 },
            { "no such file", "amp.xml", "other.xml", 4 },
            { "a file without pages", "empty.xml", "empty.xml", 4 },
        };

        for (const auto& c : cases)
        {
            xwriteTemplate (c.fileName, xtemplateText (c.xmlType, String (c.fileName) == "empty.xml" ? String() : xpage ("Main")));
            auto device = xdeviceWithTemplate (c.templateName);
            ASSERT_NE (device, nullptr);

            XLogCapture log;
            EXPECT_EQ (device->XcreateDefaultChild(), nullptr) << c.what;
            EXPECT_EQ (device->XgetNumberOfChild(), 0) << c.what;
            EXPECT_EQ (log.XgetText(), String()) << c.what;
        }
    }

    TEST_F (XGenericDeviceFixture, APageThatFailsStopsTheTemplateAndKeepsThePagesBeforeIt)
    {
        struct Case
        {
            const char* what;
            int failingPage;
            StringArray pagesLeft;
        };
        const Case cases[] = {
            { "the second page cannot read its element", 1, { "Main" } },
            { "the first page cannot read its element", 0, {} },
        };

        for (const auto& c : cases)
        {
            xwriteTemplate ("amp.xml", xtemplateText (4, xpage ("Main", c.failingPage == 0) + xpage ("Zones", c.failingPage == 1)
                                                             + xpage ("Setup")));
            auto device = xdeviceWithTemplate ("amp.xml");
            ASSERT_NE (device, nullptr);

            XLogCapture log;
            EXPECT_EQ (device->XcreateDefaultChild(), nullptr) << c.what;
            EXPECT_EQ (xchildNames (*device), c.pagesLeft) << c.what;
            EXPECT_EQ (log.XcountErrorLines (C_loadError), 1) << c.what;
        }
    }

    TEST_F (XGenericDeviceFixture, ATemplateNameLeadingOutOfTheTemplateFolderIsRefused)
    {
        data.XwriteFile ("amp.xml", xtemplateText (4, xpage ("Main")));
        auto device = xdeviceWithTemplate ("../amp.xml");
        ASSERT_NE (device, nullptr);

        XLogCapture log;
        EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
        EXPECT_EQ (device->XgetNumberOfChild(), 0);
        EXPECT_EQ (log.XcountErrorLines ("XGenericDevice::XcreateDefaultChild: Template name outside the template folder: ../amp.xml"), 1);
    }

    //==============================================================================
    TEST_F (XGenericDeviceFixture, EachControllerPageGetsADisplayInDisplayOrder)
    {
        auto device = xcreate<XGenericDevice> (C_userDefinedID);
        ASSERT_NE (device, nullptr);

        auto addPage = [&device] (const String& name)
        {
            auto* page = XBaseObject::XcreateObject (C_pageID, device.get(), nullptr);
            dynamic_cast<XNamedComponent*> (page)->XsetName (name);
            device->XaddChild (page);
            return page;
        };
        auto* lobby = addPage ("Lobby");
        auto* other = XBaseObject::XcreateObject (XModelTest::C_leafID, device.get(), nullptr);
        device->XaddChild (other);
        auto* hall = addPage ("Hall");
        device->XinsertChildDisplayOrder (hall, 0);    // Hall, Lobby, the other child
        lobby->XsetDisplayOrder (7);                   // a gap before it, as a file may give: Lobby last

        XBaseObject owner;
        Array<XBaseObject*> displays;
        StringArray names;
        XLogCapture log;
        EXPECT_TRUE (device->XcreateObjectControlPanel (&owner, displays, names));
        EXPECT_EQ (log.XcountLinesContaining ("Not Yet Implemented"), 0);

        EXPECT_EQ (names, StringArray ({ "Hall", "Lobby" }));
        ASSERT_EQ (displays.size(), 2);
        for (int i = 0; i < displays.size(); ++i)
        {
            std::unique_ptr<XBaseObject> display (displays[i]);
            auto* shown = dynamic_cast<XControlDisplay*> (display.get());
            ASSERT_NE (shown, nullptr);
            EXPECT_EQ (shown->XgetObjectID(), C_displayID);
            EXPECT_EQ (shown->XgetParent(), &owner);
            EXPECT_EQ (shown->XgetDataModelContainerName(), names[i]);
        }
    }

    TEST_F (XGenericDeviceFixture, ADeviceWithoutPagesGivesNoDisplayAndTrue)
    {
        auto device = xcreate<XGenericDevice> (C_userDefinedID);
        ASSERT_NE (device, nullptr);

        Array<XBaseObject*> displays;
        StringArray names;
        EXPECT_TRUE (device->XcreateObjectControlPanel (nullptr, displays, names));
        EXPECT_TRUE (displays.isEmpty());
        EXPECT_TRUE (names.isEmpty());
    }

    TEST_F (XGenericDeviceFixture, TheNetworkViewShowsThePlainTileWhateverTheModelNames)
    {
        auto device = xcreate<XGenericDevice> (C_serialAdapterID);
        ASSERT_NE (device, nullptr);

        EXPECT_EQ (device->XTaldorBaseDevice::XgetNetworkViewGUIObjectID(), 410010);   // the adapter's own tile
        EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410000);
        XBaseDevice& asDevice = *device;
        EXPECT_EQ (asDevice.XgetNetworkViewGUIObjectID(), 410000);
    }

    //==============================================================================
    TEST_F (XGenericDeviceFixture, TheElementIsWrittenUnderItsTagAndReadsBack)
    {
        auto device = xcreate<XGenericDevice> (C_userDefinedID);
        ASSERT_NE (device, nullptr);
        device->XsetName ("Projector");
        device->XsetControlDeviceID ("10.0.0.5");
        auto* page = XBaseObject::XcreateObject (C_pageID, device.get(), nullptr);
        dynamic_cast<XNamedComponent*> (page)->XsetName ("Main");
        device->XaddChild (page);
        ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());    // as a loaded device has them

        const String text = XModelTest::xwriteToText (*device);
        EXPECT_TRUE (text.startsWith ("\n<GENERIC_DEVICE DEF_ID=\"701004\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</GENERIC_DEVICE>")) << text;
        EXPECT_TRUE (text.contains (" MAPPED_CONTROL_IP=\"10.0.0.5\"")) << text;

        const auto element = XModelTest::xparse (text);
        ASSERT_NE (element, nullptr);
        auto copy = xcreate<XGenericDevice> (XBaseObject::XgetXMLObjectType (element.get()));
        ASSERT_NE (copy, nullptr);
        ASSERT_TRUE (copy->XloadXML (element.get()));

        EXPECT_EQ (copy->XgetComponentName(), String ("Projector"));
        EXPECT_EQ (copy->XgetControlDeviceIP(), String ("10.0.0.5"));
        EXPECT_EQ (xchildNames (*copy), StringArray ({ "Main" }));
        EXPECT_EQ (XModelTest::xwriteToText (*copy), text);
    }

    TEST_F (XGenericDeviceFixture, AWriteThatFailsStopsAtOnce)
    {
        auto device = xcreate<XGenericDevice> (C_userDefinedID);
        ASSERT_NE (device, nullptr);

        for (int allowed : { 0, 1, 5 })
        {
            const File file = File::createTempFile ("generic");
            {
                XModelTest::XFailingStream stream (file, allowed);
                EXPECT_FALSE (device->XupdateXML (&stream, false, false, false)) << allowed;
                EXPECT_EQ (stream.attempts, allowed + 1) << allowed;
            }
            file.deleteFile();
        }
    }
}
