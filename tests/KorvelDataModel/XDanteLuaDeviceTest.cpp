#include "XDanteDeviceTestSupport.h"
#include "XFakeControls.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XXMLReader.h"

using namespace XDanteTest;

namespace
{
    // The driver's identity as a check's message lists it.
    String xdriverLines (const String& description, const String& manufacturer, const String& author, const String& date)
    {
        return "\n      - " + XLabelText::XgetLabel (405) + description + "\n      - " + XLabelText::XgetLabel (24) + manufacturer
             + "\n      - " + XLabelText::XgetLabel (401) + author + "\n      - " + XLabelText::XgetLabel (935) + date;
    }

    // The attributes a device writes, read back as an element.
    std::unique_ptr<XmlElement> xreadBack (XBaseObject& device)
    {
        String error;
        auto element = XXMLReader::XparseText ("<DANTE_DEVICE" + XModelTest::xwriteAttributes (device) + "/>", error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    // The audio (IO type 4) and Dante (IO type 2) points, as "audio in/out, Dante in/out".
    String xdriverPoints (XDanteDevice& device)
    {
        return String (device.XgetNumberOfPointForType (4, KorvelIOBehaviorInput)) + "/"
             + String (device.XgetNumberOfPointForType (4, KorvelIOBehaviorOutput)) + " "
             + String (device.XgetNumberOfPointForType (2, KorvelIOBehaviorInput)) + "/"
             + String (device.XgetNumberOfPointForType (2, KorvelIOBehaviorOutput));
    }
}

class XDanteLuaDeviceTest : public XDanteFixture
{
protected:
    // A device of the ID that has read an element with the given attributes.
    std::unique_ptr<XDanteLuaDevice> xread (KorvelObjectID id, const String& attributes)
    {
        auto device = xmake<XDanteLuaDevice> (id);
        String error;
        const auto element = XXMLReader::XparseText ("<DANTE_DEVICE DEF_ID=\"" + String (id) + "\" " + attributes + "/>", error);
        EXPECT_NE (element, nullptr) << error;
        if (device != nullptr && element != nullptr)
            EXPECT_TRUE (device->XloadXMLAttribute (element.get()));
        return device;
    }
};

TEST_F (XDanteLuaDeviceTest, TheDriverCheckFindsCustomDriversBySignatureAndOfficialOnesInTheCache)
{
    const String identity ("LUA_MANF=\"Maker\" LUA_DESC=\"Amp\" LUA_AUTHOR=\"Ann\" LUA_CDATE=\"2020\"");
    struct Case
    {
        const char* what;
        KorvelObjectID id;
        String attributes;
        bool result;
        KorvelObjectID found;
        bool changed;
        String message;
    };
    const Case cases[] = {
        { "custom driver installed under another ID", 4500009, identity + " LUA_SIGN=\"sig-one\"", true, C_customDriverID, true, "kept" },
        { "custom driver under its own ID", C_customDriverID, identity + " LUA_SIGN=\"sig-one\"", true, C_customDriverID, false, "kept" },
        { "only a deleted driver has the signature", C_deletedDriverID, identity + " LUA_SIGN=\"sig-three\"", false, 0, false,
          XLiteral::XgetString (467) + "4500003" + xdriverLines ("Amp", "Maker", "Ann", "2020") },
        { "no driver has the signature", 4500009, "LUA_SIGN=\"sig-none\" LUA_DESC=\"Amp\"", false, 0, false,
          XLiteral::XgetString (467) + "4500009" + xdriverLines ("Amp", "", "", "") },
        { "official driver known but not cached", C_officialDriverID, identity, false, 0, false,
          XLiteral::XgetString (466) + "4000001" + xdriverLines ("Amp", "Maker", "Ann", "2020") + XLiteral::XgetString (468) },
        { "official driver not known", 4000009, {}, false, 0, false,
          XLiteral::XgetString (466) + "4000009" + xdriverLines ("", "", "", "") + XLiteral::XgetString (468) },
        { "official driver known and cached", C_cachedOfficialID, {}, true, 0, false, "kept" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XLogCapture quiet;
        auto device = xread (c.id, c.attributes);
        ASSERT_NE (device, nullptr);

        KorvelObjectID found = -5;
        bool changed = true;
        String message ("kept");
        EXPECT_EQ (device->XcheckAndValidateCustomLuaDriver (found, changed, message), c.result);
        EXPECT_EQ (found, c.found);
        EXPECT_EQ (changed, c.changed);
        EXPECT_EQ (message, c.message);
    }

    // A device whose object ID is no driver's is refused with a log line and no message.
    XDanteLuaDevice stray;
    KorvelObjectID found = -5;
    bool changed = true;
    String message ("kept");
    XLogCapture log;
    EXPECT_FALSE (stray.XcheckAndValidateCustomLuaDriver (found, changed, message));
    EXPECT_EQ (found, 0);
    EXPECT_FALSE (changed);
    EXPECT_EQ (message, "kept");
    EXPECT_EQ (log.XcountErrorLines ("XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : 9999999"), 1);
}

TEST_F (XDanteLuaDeviceTest, TheDriverIdentityIsWrittenFromTheInstalledDriver)
{
    const String stored ("LUA_MANF=\"Stored\" LUA_DESC=\"Stored\" LUA_AUTHOR=\"Stored\" LUA_CDATE=\"Stored\" LUA_SIGN=\"stored\"");
    struct Case
    {
        const char* what;
        KorvelObjectID id;
        const char* manufacturer;
        const char* description;
        const char* author;
        const char* date;
        const char* signature;    // null: not written
    };
    const Case cases[] = {
        { "official driver: no signature", C_officialDriverID, "Lua Maker", "Official driver", "Bob", "2019", nullptr },
        { "custom driver: its signature", C_customDriverID, "Lua Maker", "CustomAmp driver", "Ann", "2020-01-02 03:04:05", "sig-one" },
        { "no driver installed: nothing", 4500009, nullptr, nullptr, nullptr, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XLogCapture quiet;
        auto device = xread (c.id, stored);
        const auto element = xreadBack (*device);
        ASSERT_NE (element, nullptr);

        const auto expect = [&] (const char* attribute, const char* value)
        {
            EXPECT_EQ (element->hasAttribute (attribute), value != nullptr) << attribute;
            if (value != nullptr)
                EXPECT_EQ (element->getStringAttribute (attribute), String (value)) << attribute;
        };
        expect ("LUA_MANF", c.manufacturer);
        expect ("LUA_DESC", c.description);
        expect ("LUA_AUTHOR", c.author);
        expect ("LUA_CDATE", c.date);
        expect ("LUA_SIGN", c.signature);
        EXPECT_EQ (element->getStringAttribute ("DEF_ID"), String (c.id));
    }
}

TEST_F (XDanteLuaDeviceTest, TheDriverIdentityIsWrittenSafeForXML)
{
    // A driver whose description holds the characters XML reserves.
    folder.XwriteFile ("LuaDriverCache/Lua_4500002.xml",
                       xdriverFile (C_secondDriverID, "Amp &amp; &quot;Pro&quot;", "sig-two", {}));
    String errors;
    ASSERT_TRUE (manager().XreloadDeviceAndDriverFromLocallyInstalledList ({ 4500002u }, errors)) << errors;

    auto device = xmake<XDanteLuaDevice> (C_secondDriverID);
    const String text = XModelTest::xwriteAttributes (*device);
    EXPECT_TRUE (text.contains (" LUA_DESC=\"Amp &amp; &quot;Pro&quot; driver\""));

    const auto element = xreadBack (*device);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("LUA_DESC"), String ("Amp & \"Pro\" driver"));
}

TEST_F (XDanteLuaDeviceTest, ASignatureReadsBackAsItWasWritten)
{
    for (const String signature : { String ("0123456789abcdef0123456789abcdef"), String ("a&b\"c<d>e'f") })
    {
        SCOPED_TRACE (signature);
        folder.XwriteFile ("LuaDriverCache/Lua_4500002.xml",
                           xdriverFile (C_secondDriverID, "OtherAmp", XXMLUtility::XconvertTextForXML (signature), {}));
        String errors;
        ASSERT_TRUE (manager().XreloadDeviceAndDriverFromLocallyInstalledList ({ 4500002u }, errors)) << errors;
        ASSERT_EQ (manager().XgetLuaDeviceDriverDefinition ((unsigned int) C_secondDriverID)->XgetDriverSignature(), signature);

        auto device = xmake<XDanteLuaDevice> (C_secondDriverID);
        const String text = XModelTest::xwriteAttributes (*device);
        if (signature.containsOnly ("0123456789abcdef"))
            EXPECT_TRUE (text.contains (" LUA_SIGN=\"" + signature + "\"")) << "a hexadecimal signature is written as it is";

        const auto element = xreadBack (*device);
        ASSERT_NE (element, nullptr);
        auto copy = xmake<XDanteLuaDevice> (C_secondDriverID);
        ASSERT_TRUE (copy->XloadXMLAttribute (element.get()));
        EXPECT_EQ (copy->XgetLuaDriverSignature(), signature);
    }
}

TEST_F (XDanteLuaDeviceTest, TheDriversCountsWinOverTheUnitsOnAConfigurableMasterBoard)
{
    XDanteUnit unit;
    auto device = xmake<XDanteLuaDevice> (C_customDriverID, unit.entry.get());
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (device->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (xdriverPoints (*device), "2/2 4/4");

    device->XdeviceDanteNumberIOChangedHandler (8, 8);
    EXPECT_EQ (xdriverPoints (*device), "2/2 4/4");
    EXPECT_EQ (device->XgetNumberOfPointForType (9, KorvelIOBehaviorInput), 2) << "the unit's interfaces still count";
}

TEST_F (XDanteLuaDeviceTest, MovingToAnotherDriverReachesThePagesAndTheirControls)
{
    auto device = xmake<XDanteLuaDevice> (C_customDriverID);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    device->XaddChild (XBaseObject::XcreateObject (XModelTest::C_leafID, device.get(), nullptr));
    ASSERT_EQ (device->XgetNumberOfChild(), 3);

    // One control on each page records what reaches it.
    StringArray journal;
    int pages = 0;
    for (auto* child : device->XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XTaldorControlPanelContainer*> (child))
            page->XaddChild (new XFakeControls::XFakeControl (journal, "on " + page->XgetComponentName()));
    device->XreMapObjectID (C_secondDriverID);

    EXPECT_EQ (device->XgetObjectID(), C_secondDriverID);
    EXPECT_EQ (xdriverPoints (*device), "1/1 3/3") << "the points follow the new driver";
    for (auto* child : device->XgetAllChildrenArray())
        if (dynamic_cast<XTaldorControlPanelContainer*> (child) != nullptr)
            ++pages;
    EXPECT_EQ (pages, 2);
    const String driver (C_secondDriverID);
    EXPECT_EQ (journal.joinIntoString (","), "on Main:driver " + driver + ",on Zones:driver " + driver);
}

//==============================================================================
// The Lua-driven devices of a project.

namespace
{
    // A control that records the driver IDs it is told, as "device=driver".
    class DriverRecordingControl : public XFakeControls::XFakeControl
    {
    public:
        explicit DriverRecordingControl (StringArray& journalToUse)
            : XFakeControls::XFakeControl (journalToUse, "control"), record (journalToUse) {}

        void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& map) override
        {
            StringArray pairs;
            for (HashMap<short, KorvelObjectID>::Iterator entry (map); entry.next();)
                pairs.add (String (entry.getKey()) + "=" + String (entry.getValue()));
            pairs.sort (false);
            record.add (pairs.joinIntoString (" "));
        }

        StringArray& record;
    };

    std::unique_ptr<XProjectContainer> xmakeProject()
    {
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (
            XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
        EXPECT_NE (project, nullptr);
        return project;
    }

    const String C_driverIdentity ("LUA_MANF=\"Maker\" LUA_DESC=\"Amp\" LUA_AUTHOR=\"Ann\" LUA_CDATE=\"2020\"");
}

// A device whose custom driver is installed here under another ID moves to it, and the
// controllers' controls follow by the device's component ID; a device whose driver is missing
// fails the check with its reason, and the others are still checked.
TEST_F (XDanteLuaDeviceTest, AProjectsDriverCheckMovesTheControlsOfDevicesWhoseDriverMoved)
{
    auto project = xmakeProject();
    ASSERT_NE (project, nullptr);
    auto* moved = xread (4500009, C_driverIdentity + " LUA_SIGN=\"sig-one\"").release();
    project->XaddChild (moved);
    auto* kept = xread (C_customDriverID, C_driverIdentity + " LUA_SIGN=\"sig-one\"").release();
    project->XaddChild (kept);

    StringArray journal;
    auto* controller = new XTaldorControlDevice();
    project->XaddChild (controller);
    auto* page = dynamic_cast<XTaldorControlPanelContainer*> (XBaseObject::XcreateObject (130020, controller, nullptr));
    ASSERT_NE (page, nullptr);
    controller->XaddChild (page);
    page->XaddChild (new DriverRecordingControl (journal));

    bool changed = false;
    String message ("before ");
    {
        XLogCapture quiet;
        EXPECT_TRUE (project->XvalidateLuaDeviceDriver (changed, message));
    }
    EXPECT_TRUE (changed);
    EXPECT_EQ (message, "before ");
    EXPECT_EQ (moved->XgetObjectID(), C_customDriverID);
    EXPECT_EQ (kept->XgetObjectID(), C_customDriverID);
    EXPECT_EQ (journal, StringArray (String (moved->XgetComponentID()) + "=" + String (C_customDriverID)));

    // Once moved, nothing changes; a device whose driver is gone fails with its reason.
    auto* lost = xread (C_deletedDriverID, C_driverIdentity + " LUA_SIGN=\"sig-three\"").release();
    project->XaddChild (lost);
    journal.clear();
    message = "before ";
    {
        XLogCapture quiet;
        EXPECT_FALSE (project->XvalidateLuaDeviceDriver (changed, message));
    }
    EXPECT_FALSE (changed);
    EXPECT_EQ (message, "before " + XLiteral::XgetString (467) + "4500003" + xdriverLines ("Amp", "Maker", "Ann", "2020"));
    EXPECT_TRUE (journal.isEmpty());
}

// Before a project file is read, the Lua-driven Dante devices of its element are checked on
// temporary devices: only those, every one of them, with each failure's reason.
TEST_F (XDanteLuaDeviceTest, APROJECTElementsLuaDevicesAreCheckedBeforeItIsRead)
{
    auto project = xmakeProject();
    ASSERT_NE (project, nullptr);
    auto device = [] (KorvelObjectID id, const String& attributes)
    {
        return "<DANTE_DEVICE DEF_ID=\"" + String (id) + "\" " + attributes + "/>";
    };
    String error;
    const auto element = XXMLReader::XparseText ("<PROJECT DEF_ID=\"130001\">"
                                                 + device (4500009, "LUA_SIGN=\"sig-none\" LUA_DESC=\"First\"")
                                                 + device (4500009, C_driverIdentity + " LUA_SIGN=\"sig-one\"")
                                                 + device (C_genericDanteID, {})
                                                 + device (4000009, "LUA_DESC=\"Second\"")
                                                 + "</PROJECT>", error);
    ASSERT_NE (element, nullptr) << error;

    String message ("left over");
    {
        XLogCapture quiet;
        EXPECT_FALSE (project->XpreValidateXMLForLuaDeviceDriver (element.get(), message));
    }
    EXPECT_EQ (message, XLiteral::XgetString (467) + "4500009" + xdriverLines ("First", "", "", "")
                        + XLiteral::XgetString (466) + "4000009" + xdriverLines ("Second", "", "", "") + XLiteral::XgetString (468));
    EXPECT_EQ (project->XgetNumberOfChild(), 0);

    // All of them found: true and an empty message.
    const auto good = XXMLReader::XparseText ("<PROJECT DEF_ID=\"130001\">" + device (4500009, C_driverIdentity + " LUA_SIGN=\"sig-one\"")
                                              + device (C_cachedOfficialID, {}) + "</PROJECT>", error);
    ASSERT_NE (good, nullptr) << error;
    EXPECT_TRUE (project->XpreValidateXMLForLuaDeviceDriver (good.get(), message));
    EXPECT_EQ (message, String());
}
