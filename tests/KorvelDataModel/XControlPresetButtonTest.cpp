/*
 * Checks the preset button and the preset update control: attributes, factory defaults, cloning,
 * listener registration and web output. In the listener test a fake project owns a fake preset
 * list, and a button made with that project as parent joins the list's listeners. A change to the
 * list goes to the map first and then to the listeners, where the button takes up its new name,
 * while a button made without a parent keeps the name it was given. The web tests have the button
 * write its page and script pieces and compare the text they get back.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "XControlBaseTestKind.h"
#include "XControlButtonTestSupport.h"
#include "support/ScriptLiteral.h"
#include "../KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <map>

using namespace XButtonTest;

namespace
{
    // A project's preset list as the project keeps it: names by ID, the last power-off IDs
    // named by the label table, and its listeners told of every change.
    class XFakePresetList : public XProjectPresetContainer
    {
    public:
        // The two last power-off IDs are answered before the map is searched, so an entry stored
        // under either would not be seen. An ID missing from the map logs an error and gives label
        // 652. After xremove (3), a lookup of 3 ends there.
        String XgetPresetName (uint16 id) override
        {
            if (id == C_lastPowerOffPresetID || id == C_lastPowerOffPresetAltID)
                return XLabelText::XgetLabel (696);
            const auto preset = presets.find (id);
            if (preset != presets.end())
                return preset->second;
            XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XgetPresetName: Cannot locate preset:" + String (id));
            return XLabelText::XgetLabel (652);
        }

        // A ListenerList takes the same listener once, so a second add leaves its size unchanged.
        void XaddProjectPresetModifiedListener (XProjectPresetContainerListener* listener) override       { listeners.add (listener); }
        void XremoveProjectPresetModifiedListener (XProjectPresetContainerListener* listener) override    { listeners.remove (listener); }
        // From here on the answers are fixed, and no test here asserts on them: null for the two
        // pointer lookups, and the last power-off ID whatever name is asked for.
        const StringArray* XgetPresetNamePointers() override                   { return nullptr; }
        XProjectPreset* XgetProjectPreset (uint16) override                    { return nullptr; }
        uint16 XgetPresetIDByName (const String&) override                     { return C_lastPowerOffPresetID; }
        const StringArray& XgetpresetOptionNameList() override                 { return optionNames; }
        const Array<int>& XgetpresetOptionIDList() override                    { return optionIDs; }

        // The map is changed before the listeners are called. A listener that looks its name up
        // inside the callback would otherwise still get the old one.
        void xset (uint16 id, const String& name)
        {
            presets[id] = name;
            listeners.call ([this] (XProjectPresetContainerListener& l) { l.XpresetModified (this); });
        }

        // Erasing an ID that is not in the map changes nothing, yet the listeners are told all the
        // same.
        void xremove (uint16 id)
        {
            presets.erase (id);
            listeners.call ([this] (XProjectPresetContainerListener& l) { l.XpresetModified (this); });
        }

        // Public, so that a test can put a name in without telling the listeners.
        std::map<uint16, String> presets;
        StringArray optionNames;
        Array<int> optionIDs;
        ListenerList<XProjectPresetContainerListener> listeners;
    };

    class XPresetProject : public XControlBaseTest::XControlTestProject
    {
    public:
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return &presets; }
        XFakePresetList presets;
    };

    // Counts the change messages a control sends to its views.
    struct XPresetViewCounter : public ChangeListener
    {
        void changeListenerCallback (ChangeBroadcaster*) override    { ++count; }
        int count = 0;
    };

    // Gives a bare new object, so the caller has to pass it on or delete it. The web test hands it
    // straight to XaddDSPParameter.
    XDSPKorvelParameterID* xpresetAddress()
    {
        auto* address = new XDSPKorvelParameterID();
        address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
        address->XsetModuleDefinitionName ("VKRCPU_0");
        address->XsetModulePermID (1);
        address->XsetDSPParamID (4);
        address->XsetDevicePhysicalID (0x0012AB34CD56ull);
        address->XregenerateProxyKey();
        return address;
    }
}

class XControlPresetButtonTest : public XButtonFixture
{
protected:
    // The cast gives null when the factory makes nothing or another type. A helper that returns a
    // value cannot use ASSERT, so the failure is recorded here and the tests that go on to use the
    // button can stop by themselves.
    std::unique_ptr<XControlPresetButtonComponent> xmakeIn (const XBaseObject* parent)
    {
        std::unique_ptr<XControlPresetButtonComponent> button (
            dynamic_cast<XControlPresetButtonComponent*> (XBaseObject::XcreateObject (C_presetButtonID, parent, nullptr)));
        EXPECT_NE (button, nullptr);
        return button;
    }

    // A fixture member outlives the buttons, which are locals of the test bodies. A button leaves
    // the preset list when it is destroyed, so the list must still exist then.
    XPresetProject project;
};

//==============================================================================
TEST_F (XControlPresetButtonTest, AttributesDefaultsAndXML)
{
    struct Case
    {
        const char* attributes;
        const char* name;
        int id;
        const char* written;
    };

    // The rows tell a missing ID from an unreadable one: without PRESET_ID the default 1000 stays,
    // while "x" reads as 0. The value 40000 lies above 32767 and would come back as -25536 from a
    // signed 16-bit number. An empty name is not written at all.
    const Case cases[] = {
        { "", "", 1000, " PRESET_ID=\"1000\"" },
        { "PRESET_NAME=\"Evening &amp; late\" PRESET_ID=\"3\"", "Evening & late", 3, " PRESET_NAME=\"Evening &amp; late\" PRESET_ID=\"3\"" },
        { "PRESET_ID=\"40000\"", "", 40000, " PRESET_ID=\"40000\"" },
        { "PRESET_ID=\"x\"", "", 0, " PRESET_ID=\"0\"" },
    };

    // The base attributes are measured and not spelled out. A button read from nothing has no name
    // to write, so whatever stands before PRESET_ID comes from the base.
    auto bare = xread<XControlPresetButtonComponent> (C_presetButtonID, "");
    ASSERT_NE (bare, nullptr);
    const String baseText = XModelTest::xwriteAttributes (*bare).upToFirstOccurrenceOf (" PRESET_ID=", false, false);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto button = xread<XControlPresetButtonComponent> (C_presetButtonID, c.attributes);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->XgetPresetName(), String (c.name));
        EXPECT_EQ ((int) button->XgetPresetID(), c.id);
        EXPECT_EQ (XModelTest::xwriteAttributes (*button), baseText + c.written);

        // Reading the written text again shows that escaping and unescaping agree: "Evening &
        // late" goes out with &amp; and must come back with a plain ampersand.
        auto copy = xroundTrip (*button);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->XgetPresetName(), button->XgetPresetName());
        EXPECT_EQ (copy->XgetPresetID(), button->XgetPresetID());
    }
}

TEST_F (XControlPresetButtonTest, TheFactoryMakesAWiderOfflineButtonThatSendsEveryPress)
{
    auto button = xmakeIn (nullptr);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->XgetComponentWidth(), 80);
    EXPECT_EQ (button->XgetComponentHeight(), 40);
    EXPECT_EQ ((int) button->XgetPresetID(), 1000);
    EXPECT_FALSE (button->XisOnline());

    // The range is the preset ID's business, not the sheet's.
    XPropertyDataList list;
    ASSERT_TRUE (button->XloadPropertyAttributes (list, true, true));
    for (int row : { 23, 24, 25 })
        EXPECT_FALSE (list.XhasData (static_cast<KorvelPropertyID> (row))) << row;

    // The clone copies name and ID.
    button->XsetPresetName ("Day");
    button->XsetPresetID (7);
    auto target = xmakeIn (nullptr);
    // The object the clone is called on is the source and the argument is the target, so "Day" and
    // 7 travel from button to target.
    button->XobjectClone (target.get(), false);
    EXPECT_EQ (target->XgetPresetName(), "Day");
    EXPECT_EQ ((int) target->XgetPresetID(), 7);

    // The capture starts after the good clone, so the single error line counted below can come
    // only from the leaf, which is no preset button.
    XLogCapture log;
    XModelTest::XTestLeaf other;
    button->XobjectClone (&other, false);
    EXPECT_EQ (log.XcountErrorLines ("XControlPresetButtonComponent::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XControlPresetButtonTest, ButtonsFollowTheProjectsPresets)
{
    project.presets.presets[3] = "Morning";
    auto three = xmakeIn (&project);
    auto lastOff = xmakeIn (&project);
    auto outside = xmakeIn (nullptr);
    ASSERT_NE (three, nullptr);
    three->XsetPresetID (3);
    outside->XsetPresetID (3);
    outside->XsetPresetName ("Given");
    // Two and not three, because outside has no parent and so no project whose list it could join.
    EXPECT_EQ (project.presets.listeners.size(), 2);

    XPresetViewCounter views;
    three->addChangeListener (&views);

    // One change reaches both listeners. outside has ID 3 as well, but it is told nothing and
    // keeps "Given".
    project.presets.xset (3, "Evening");
    EXPECT_EQ (three->XgetPresetName(), "Evening");
    EXPECT_EQ (lastOff->XgetPresetName(), XLabelText::XgetLabel (696));
    EXPECT_EQ (outside->XgetPresetName(), "Given");
    // JUCE change messages are posted and not delivered on the spot. Without this call the count
    // would still be 0, as no message loop runs in between.
    three->dispatchPendingMessages();
    EXPECT_EQ (views.count, 1);

    {
        // Both buttons are told of the removal, but lastOff is answered from the label before the
        // map is searched. That is why the error line appears once and not twice.
        XLogCapture log;
        project.presets.xremove (3);
        EXPECT_EQ (three->XgetPresetName(), "Invalid Preset");
        EXPECT_EQ (log.XcountErrorLines ("XProjectPresetContainer::XgetPresetName: Cannot locate preset:3"), 1);
    }

    // Another list's change empties the name.
    XFakePresetList strange;
    three->XpresetModified (&strange);
    EXPECT_TRUE (three->XgetPresetName().isEmpty());

    // A button that goes leaves the list.
    three->removeChangeListener (&views);
    three.reset();
    EXPECT_EQ (project.presets.listeners.size(), 1);
    // If the destroyed button were still in the list, this change would call into freed memory.
    project.presets.xset (5, "Night");
    EXPECT_EQ (lastOff->XgetPresetName(), XLabelText::XgetLabel (696));

    // Initialising again does not register twice.
    lastOff->XobjectInitialize();
    EXPECT_EQ (project.presets.listeners.size(), 1);
    // One removal must empty the list, which shows again that the second initialisation left a
    // single registration behind.
    lastOff.reset();
    EXPECT_TRUE (project.presets.listeners.isEmpty());
}

//==============================================================================
TEST_F (XControlPresetButtonTest, WebEntryCarriesPresetAndDevices)
{
    struct Case
    {
        const char* attributes;
        // The end of the script entry, from the comma after the base fields to the closing brace.
        String ownFields;
    };

    // Device IDs are read as decimal and written as twelve hex digits: 79048368726 becomes
    // 0x001267A66256 and 255 becomes 0x0000000000FF. In the second row the quotes, apostrophes and
    // backslash each gain a backslash, for an unescaped quote would end the string and let the
    // following "};" close the object early.
    const Case cases[] = {
        { "PRESET_ID=\"40000\" PRESET_NAME=\"Scene\"", ",\npresetID:40000, presetNameString:\"Scene\"\n\n};\n" },
        // The name stays inside its string literal.
        { "PRESET_ID=\"3\" PRESET_NAME=\"Sc&quot;};x(&apos;1&apos;);//\\\"",
          ",\npresetID:3, presetNameString:\"Sc\\\"};x(\\'1\\');//\\\\\"\n\n};\n" },
        { "PRESET_ID=\"2\" TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"79048368726, 255\" ALL_DSP_TYPE=\"1, 1\"",
          ",\ntoAllDevice:true, deviceList:[0x001267A66256, 0x0000000000FF],\npresetID:2, presetNameString:\"\"\n\n};\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto button = xread<XControlPresetButtonComponent> (C_presetButtonID, c.attributes);
        ASSERT_NE (button, nullptr);
        // The export needs at least one DSP parameter, as the next test shows, so a button that
        // was read without one gets an address here.
        if (button->XgetNumberOfDSPParameters() == 0)
            ASSERT_TRUE (button->XaddDSPParameter (xpresetAddress()));

        const File htmlFile = File::createTempFile ("html"), scriptFile = File::createTempFile ("script");
        XSizableComponent::XWebControlMap map;
        // Starting at 4 shows that the entry's index comes from the caller. The export has to move
        // it on by one for the next object.
        int pageIndex = 2, objectIndex = 4;
        {
            // The inner block ends the streams, which flushes and closes both files before they
            // are read back.
            FileOutputStream html (htmlFile), script (scriptFile);
            EXPECT_TRUE (button->XgenerateWebFiles (&html, &script, map, pageIndex, objectIndex));
        }
        const String script = scriptFile.loadFileAsString(), page = htmlFile.loadFileAsString();
        htmlFile.deleteFile();
        scriptFile.deleteFile();
        // The map holds plain pointers and does not delete them, so whatever the export put in is
        // deleted here.
        for (XSizableComponent::XWebControlMap::Iterator entry (map); entry.next();)
            delete entry.getValue();

        EXPECT_EQ (objectIndex, 5);
        EXPECT_TRUE (script.startsWith ("G_objectList[4] =\n{\nobjType:\"PresetButton\", objName:\"X_12\", \n")) << script;
        EXPECT_TRUE (script.endsWith (c.ownFields)) << script;
        EXPECT_EQ (page, "   <!-- Preset Button -->\n"
                         "   <div class=\"XPresetObject\" id=\"X_12_Obj\" >\n"
                         "   <div class=\"XPresetNumber\" id=\"X_12_Number\"></div>\n"
                         "   <div class=\"XPresetName\" id=\"X_12_Name\"></div>\n"
                         "   <div class=\"XPresetAction\" id=\"X_12_Action\"></div>\n   </div>\n");

        // The checks above compare text. This one takes the entry apart as script, so a name that
        // broke out of its string would show here.
        const auto entries = XScriptLiteral::XobjectListEntries (script);
        ASSERT_EQ (entries.size(), 1);
        String error;
        EXPECT_TRUE (XScriptLiteral::XisObjectLiteral (entries[0], error)) << error;
    }
}

TEST_F (XControlPresetButtonTest, WithoutAParameterThePageCannotBeExported)
{
    auto button = xread<XControlPresetButtonComponent> (C_presetButtonID, "");
    ASSERT_NE (button, nullptr);
    XLogCapture log;
    const auto piece = XDrawingTest::xwriteWebPiece (*button);
    EXPECT_FALSE (piece.written);
    // The script may have been started before the export failed, so the test asks that its closing
    // "};" is missing, not that the script is empty.
    EXPECT_FALSE (piece.script.contains ("};"));
    EXPECT_TRUE (piece.page.isEmpty());
    EXPECT_EQ (log.XcountLinesContaining ("XControlPresetButtonComponent::XgenerateWebFiles"), 1);
}

//==============================================================================
TEST_F (XControlPresetButtonTest, ThePresetUpdateButtonIsTheControlBaseAsItStands)
{
    // The last two attributes mean nothing to the update control: reading has to pass over them
    // and writing must not give them back.
    const String attributes = "MAX=\"9\" MIN=\"1\" STEP=\"2\" VALUE=\"4\" NON_CONTROLLABLE=\"TRUE\" PRESET_ID=\"5\" BUTTON_TYPE=\"4\"";
    // Held through the base type, so the object is freed even when the cast below gives null.
    std::unique_ptr<XBaseObject> fresh (XBaseObject::XcreateObject (C_presetUpdateID, nullptr, nullptr));
    auto* made = dynamic_cast<XControlPresetUpdateComponent*> (fresh.get());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->XgetComponentWidth(), 60);
    EXPECT_TRUE (made->XisOnline());

    auto update = xread<XControlPresetUpdateComponent> (C_presetUpdateID, attributes);
    ASSERT_NE (update, nullptr);
    EXPECT_EQ (update->XgetUIRawTargetValue(), 4);
    EXPECT_TRUE (update->XisOnline());

    const String written = XModelTest::xwriteAttributes (*update);
    for (const char* attribute : { " MAX=\"9\"", " MIN=\"1\"", " STEP=\"2\"", " VALUE=\"4\"", " NON_CONTROLLABLE=\"TRUE\"" })
        EXPECT_TRUE (written.contains (attribute)) << written;
    EXPECT_FALSE (written.contains ("PRESET_ID")) << written;
    EXPECT_FALSE (written.contains ("BUTTON_TYPE")) << written;

    auto copy = xroundTrip (*update);
    ASSERT_NE (copy, nullptr);
    // Whole texts are compared, which also covers the attributes not listed above.
    EXPECT_EQ (XModelTest::xwriteAttributes (*copy), written);
}
