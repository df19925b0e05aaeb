/*
 * Drives the touch and the PC panel device through creation, saving, loading, compiling and
 * pushing, and compares the outcome with exact bytes, status values and message lines. The device
 * tests mostly loop over C_twins and pick the methods of the right class by the twin's rawRanges
 * flag. A fixture supplies a data folder, one unit record, and a recording proxy with a physical
 * device for either kind, so a test can read back what a push sent. A compile has to come before a
 * push, because it makes the image list that the push sends and then releases. The last two tests
 * call the shared push-file and compile steps directly, without a device.
 */
#include "KorvelDataModel/XControlButtonTestSupport.h"
#include "KorvelDataModel/XPanelTestControl.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/XTaldorControlDeviceTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDeviceSteps.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"

#include <gtest/gtest.h>
#include <iostream>
#include "support/FileWriting.h"

// The touch and PC panel devices: their panel file, compile, push and the steps they share with
// the other panel kinds. Every test runs for both twins.
namespace XCabrelonTouchDeviceTest
{
    using korveltest::Recording;
    using XModelTest::XScriptedResponder;
    namespace PanelSteps = XCabrelonPanelDeviceSteps;

    // The ID in the fixture's unit record. The tests expect it back from the device's mapping, the
    // image list and the pushed panel, and it is part of the push file's name. It is signed, so
    // comparisons with the devices' IDs cast it to uint64 first.
    constexpr int64 C_unitID = 0x00125A0000D4;
    // The same number stands as text in the expected DEF_ID strings of the image button cases, so
    // the two have to change together.
    constexpr KorvelObjectID C_imageButtonID = 112018;

    // What the panel file writer has always made of the page in ThePanelFileKeepsTheBytesTheWriterAlwaysGaveIt.
    const String C_panelBytes = String::fromUTF8 (R"PANEL(<?xml version="1.0" encoding="utf-8" ?>
<KORVEL>
  <KORVEL_HEADER XML_TYPE="3" XML_CONSOLE_APP="TaldorConsole" XML_APP_VERSION="4.6.0" XML_OEM_ID="0"></KORVEL_HEADER>
<OZKPANEL_TOUCH_DEVICE DEF_ID="700104" WIDTH="250" HEIGHT="120" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" CONTAINER_WIDTH="3000" CONTAINER_HEIGHT="2000" NAME="Foyer">
<TOUCH_PANEL DEF_ID="130013" COMP_ID="1" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" CONTAINER_WIDTH="800" CONTAINER_HEIGHT="430" NAME="Mix &amp; &lt;Bus&gt;" BG_COLOR="transparentBlack">
<COMPONENT DEF_ID="112000" COMP_ID="1" DISPLAY_ORDER="0" WIDTH="70" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" MAX="100" MIN="-20" STEP="1" D_MAX="1" D_MIN="0" D_STEP="1" UNIT="" PRECISION="0" MAP_STR="TRUE" STR_0="Off" STR_1="On">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="1">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112003" COMP_ID="2" DISPLAY_ORDER="1" X="80" Y="43" WIDTH="70" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
<DSP_CONTROL DSP_TYPE="0" MN="Gain &amp; &lt;trim&gt; &quot;A&quot;" DEVICE_PERM_ID="7" MT="9" C="210" A="255" P="77" DESC_NAME="Level &amp; &quot;fade&quot;">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112006" COMP_ID="3" DISPLAY_ORDER="2" X="160" WIDTH="70" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
<DSP_CONTROL VKR_PROC_T="1" DSP_TYPE="1" MN="CTL_BLOCK" MID="65535" DEVICE_PHYSICAL_ID="18446744073709551615" DEVICE_PERM_ID="65535" MT="1" C="232" A="231" P="160">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112005" COMP_ID="4" DISPLAY_ORDER="3" X="240" WIDTH="70" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" BUTTON_ON_TEXT="On &amp; off" NAME="On &amp; off">
<DSP_CONTROL VKR_PROC_T="2" DSP_TYPE="1" MN="Grüße" MID="12" MT="2" C="255" A="251" P="249">
</DSP_CONTROL>
</COMPONENT>
</TOUCH_PANEL>
</OZKPANEL_TOUCH_DEVICE></KORVEL>)PANEL");

    // What the writer has always made of the page in ThePanelFileKeepsItsBytesForEveryFormOfControl,
    // by the touch panel and by the PC panel.
    const String C_formsTouchBytes = String::fromUTF8 (R"PANEL(<?xml version="1.0" encoding="utf-8" ?>
<KORVEL>
  <KORVEL_HEADER XML_TYPE="3" XML_CONSOLE_APP="TaldorConsole" XML_APP_VERSION="4.6.0" XML_OEM_ID="0"></KORVEL_HEADER>
<OZKPANEL_TOUCH_DEVICE DEF_ID="700104" WIDTH="250" HEIGHT="120" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" CONTAINER_WIDTH="3000" CONTAINER_HEIGHT="2000" NAME="Kiosk &quot;①&quot; &amp; &lt;more&gt;">
<TOUCH_PANEL DEF_ID="130013" COMP_ID="65535" X="-5" Y="12345" COMP_COLOR="r&amp;b &lt;1&gt;" BORDER_COLOR="" TEXT_COLOR="grün" CONTAINER_WIDTH="1024" CONTAINER_HEIGHT="768" NAME="Übersicht &#9;&#10;&#13;&apos;x&apos;" BG_COLOR="transparentBlack">
<COMPONENT DEF_ID="112000" COMP_ID="1000" DISPLAY_ORDER="999" X="-80" Y="-1" WIDTH="2999" HEIGHT="1000" COMP_COLOR="&quot;q&quot;" BORDER_COLOR="a&#9;b" TEXT_COLOR="€" F_SIZE="9" SHOW_UNIT="FALSE" MAX="-3" MIN="-2147483648" STEP="1000" VALUE="-77" CTRL_DESC="Desc &amp; &lt;&gt; é" NON_CONTROLLABLE="TRUE" ONLINE_DISABLE="TRUE" USE_AUX="TRUE" ALWAYS_ONLINE="TRUE" NET_DELAY="1500">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="1000" DEVICE_PHYSICAL_ID="999" MT="0" C="99" A="100" P="232">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112003" COMP_ID="2" DISPLAY_ORDER="1" X="80" Y="43" WIDTH="70" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" F_SIZE="1234" MIN="0" STEP="1" TO_ALL_DEVICES="TRUE" ALL_DEVICE_ID="120982601728 120982601729" ALL_DSP_TYPE="1 1" D_MAX="1" D_MIN="0" D_STEP="1" UNIT="" PRECISION="0" MAP_STR="TRUE" STR_0="Off" STR_1="On">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="1">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112005" COMP_ID="3" DISPLAY_ORDER="2" X="100" Y="10" WIDTH="10" HEIGHT="10" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" BUTTON_TEXT="off&#10;line" BUTTON_ON_TEXT="&lt;on&gt; &amp; &quot;日&quot;" BUTTON_OFF_COLOR="dark&amp;grey" NAME="&lt;on&gt; &amp; &quot;日&quot;">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="2">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112006" COMP_ID="4" DISPLAY_ORDER="3" X="1" Y="2" WIDTH="30" HEIGHT="300" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" LED_COLOR="&apos;red&apos;">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="3">
</DSP_CONTROL>
</COMPONENT>
</TOUCH_PANEL>
</OZKPANEL_TOUCH_DEVICE></KORVEL>)PANEL");
    // Differs from the touch bytes in the device and page tags with their DEF_IDs, and in the
    // second control, which here ends after ALL_DSP_TYPE and has no D_MAX to STR_1 attributes. The
    // line breaks inside the raw string are part of the comparison, so indenting this text would
    // make the test fail.
    const String C_formsPCBytes = String::fromUTF8 (R"PANEL(<?xml version="1.0" encoding="utf-8" ?>
<KORVEL>
  <KORVEL_HEADER XML_TYPE="3" XML_CONSOLE_APP="TaldorConsole" XML_APP_VERSION="4.6.0" XML_OEM_ID="0"></KORVEL_HEADER>
<OZKPANEL_PC_DEVICE DEF_ID="700100" WIDTH="250" HEIGHT="120" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" CONTAINER_WIDTH="3000" CONTAINER_HEIGHT="2000" NAME="Kiosk &quot;①&quot; &amp; &lt;more&gt;">
<PC_PANEL DEF_ID="130007" COMP_ID="65535" X="-5" Y="12345" COMP_COLOR="r&amp;b &lt;1&gt;" BORDER_COLOR="" TEXT_COLOR="grün" CONTAINER_WIDTH="1024" CONTAINER_HEIGHT="768" NAME="Übersicht &#9;&#10;&#13;&apos;x&apos;" BG_COLOR="transparentBlack">
<COMPONENT DEF_ID="112000" COMP_ID="1000" DISPLAY_ORDER="999" X="-80" Y="-1" WIDTH="2999" HEIGHT="1000" COMP_COLOR="&quot;q&quot;" BORDER_COLOR="a&#9;b" TEXT_COLOR="€" F_SIZE="9" SHOW_UNIT="FALSE" MAX="-3" MIN="-2147483648" STEP="1000" VALUE="-77" CTRL_DESC="Desc &amp; &lt;&gt; é" NON_CONTROLLABLE="TRUE" ONLINE_DISABLE="TRUE" USE_AUX="TRUE" ALWAYS_ONLINE="TRUE" NET_DELAY="1500">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="1000" DEVICE_PHYSICAL_ID="999" MT="0" C="99" A="100" P="232">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112003" COMP_ID="2" DISPLAY_ORDER="1" X="80" Y="43" WIDTH="70" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" F_SIZE="1234" MIN="0" STEP="1" TO_ALL_DEVICES="TRUE" ALL_DEVICE_ID="120982601728 120982601729" ALL_DSP_TYPE="1 1">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="1">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112005" COMP_ID="3" DISPLAY_ORDER="2" X="100" Y="10" WIDTH="10" HEIGHT="10" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" BUTTON_TEXT="off&#10;line" BUTTON_ON_TEXT="&lt;on&gt; &amp; &quot;日&quot;" BUTTON_OFF_COLOR="dark&amp;grey" NAME="&lt;on&gt; &amp; &quot;日&quot;">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="2">
</DSP_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="112006" COMP_ID="4" DISPLAY_ORDER="3" X="1" Y="2" WIDTH="30" HEIGHT="300" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" LED_COLOR="&apos;red&apos;">
<DSP_CONTROL DSP_TYPE="1" MN="VKRCPU_0" MID="3" DEVICE_PHYSICAL_ID="120982601728" MT="0" C="0" A="0" P="3">
</DSP_CONTROL>
</COMPONENT>
</PC_PANEL>
</OZKPANEL_PC_DEVICE></KORVEL>)PANEL");

    // A control that tells in the panel file which writer flags it was given.
    class XFlagProbe : public XPanelTest::XTestPanelControl
    {
    public:
        // Lets the parent write its attributes first and appends the two flags only if that
        // succeeded. Called with second false and third true it adds PROBE_RAW="0"
        // PROBE_PANEL="1", which is what the PC save has to give; the touch save has to give "1"
        // for both.
        bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override
        {
            return XPanelTest::XTestPanelControl::XupdateXMLAttribute (stream, second, third)
                && XXMLUtility::XappendText (stream, String (" PROBE_RAW=\"") + (second ? "1" : "0") + "\" PROBE_PANEL=\""
                                                         + (third ? "1" : "0") + "\"");
        }
    };

    // A control whose attributes the stream does not take while it refuses: the save stops at it.
    class XRefusingControl : public XPanelTest::XTestPanelControl
    {
    public:
        // While refuse is set, the parent's writer is not called, so this control adds nothing to
        // the stream and the false result is what ends the save. Once refuse is cleared it writes
        // like any test control.
        bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override
        {
            return ! refuse && XPanelTest::XTestPanelControl::XupdateXMLAttribute (stream, second, third);
        }
        // Starts as true, so the first save fails without further setup. The test clears it
        // afterwards to let the same device be saved.
        bool refuse = true;
    };

    // A page of the kind whose compile fails, with a line of its own or without.
    template <typename Page>
    class XFailingPage : public Page
    {
    public:
        // Leaves the maps and the status untouched and reports failure by its result alone, so an
        // error status seen after the compile must have been set by the device and not by the
        // page.
        bool XcompilePanel (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, KorvelResultStatus&,
                            String& message) override
        {
            // Appends, so text that was already in the message stays. With an empty line the page
            // fails silently, which is the case where the device has to supply a line of its own.
            if (line.isNotEmpty())
                message << line;
            return false;
        }
        // Has to carry its own line break, as in "page says no\n"; nothing is added to it when it
        // is appended.
        String line;
    };

    // One twin: its factory ID, its class test, the kind's unit on a recording proxy and the push
    // file name.
    struct XTwin
    {
        // Goes into SCOPED_TRACE, so a failure inside a loop over the twins tells which one it
        // belongs to.
        const char* name;
        KorvelObjectID objectID;
        // Points at the class's static description. The tests read tags, method names, file names
        // and codes from it, and the factory test compares its address.
        const XCabrelonPanelDevice::XKind* kind;
        // Does two jobs: it is the raw-range flag the panel file is expected to be written with,
        // and it selects the class, proxy and unit in the helpers below. A third kind of device
        // could not be told apart by this one flag.
        bool rawRanges;
    };

    // The order matters: tests use index 0 as the touch twin and index 1 as the PC twin. Some find
    // the opposite twin by comparing the address of the loop variable with that of the first
    // entry, so those loops must bind by reference. With a copy the addresses would differ and the
    // PC entry would no longer be picked for the touch twin.
    const XTwin C_twins[] = {
        { "touch", 700104, &XCabrelonTouchDevice::C_kind, true },
        { "PC", 700100, &XCabrelonPCDevice::C_kind, false },
    };

    // Builds an expected message line: the text of the row, the device name, a line break. For
    // example, xline (68, "Foyer") is the text of row 68 followed by "Foyer" and "\n".
    String xline (int row, const String& name)  { return XLiteral::XgetString (row) + name + "\n"; }
    // Unlike xline, this line has text on both sides of the name, row 12 before it and row 15
    // after it.
    String xnotMapped (const String& name)      { return XLiteral::XgetString (12) + name + XLiteral::XgetString (15) + "\n"; }

    // Gives the image's buffer as text so that it can be compared with a file; an image without a
    // buffer gives an empty string.
    String xbufferText (XCabrelonPanelConfig& image)
    {
        unsigned int size = 0;
        // The call fills size, so it has to come before size is used. The length is passed on
        // explicitly, so the buffer needs no terminating zero.
        auto* bytes = image.XgetPanelConfigBuffer (size);
        return bytes != nullptr ? String::fromUTF8 ((const char*) bytes, (int) size) : String();
    }

    // A recording proxy that keeps the images each load carried.
    template <typename ProxyClass>
    class XKeepingProxy : public Recording<ProxyClass>
    {
    public:
        using Recording<ProxyClass>::Recording;

        // Stores the two images before the base class records the command. A test that has taken
        // the command therefore finds its images already in the arrays.
        bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            {
                // The inner block ends the lock before the base class is called, so the lock is
                // not held while the command is recorded.
                const ScopedLock guard (imageLock);
                // Commands with fewer than two arguments are passed on without being kept. An
                // index into the arrays therefore counts the commands that had at least two
                // arguments, which can differ from the count of all commands.
                if (arguments.XgetCount() > 1)
                {
                    // An argument of another type becomes a null entry instead of being left out,
                    // which keeps the two arrays in step. The arrays hold references, so a sent
                    // image stays alive here after the device has released it.
                    panels.add (dynamic_cast<XCabrelonPanelConfig*> (arguments[0].getObject()));
                    lists.add (dynamic_cast<XCabrelonPanelImageConfig*> (arguments[1].getObject()));
                }
            }
            return Recording<ProxyClass>::XperformRemoteCommand (command, arguments);
        }

        // Returns a counted pointer taken under the lock. An index past the last load gives null,
        // which the push test checks before it uses the panel.
        XCabrelonPanelConfig::Ptr xpanel (int index)          { const ScopedLock guard (imageLock); return panels[index]; }
        XCabrelonPanelImageConfig::Ptr xlist (int index)      { const ScopedLock guard (imageLock); return lists[index]; }

    private:
        // Guards both arrays together, in the command handler and in the two getters.
        CriticalSection imageLock;
        ReferenceCountedArray<XCabrelonPanelConfig> panels;
        ReferenceCountedArray<XCabrelonPanelImageConfig> lists;
    };

    // Googletest makes a new fixture for each test, so the proxies start without any recorded
    // load. Inside a test the twins share the fixture, but each has its own proxy, so index 0 is
    // the first load of that twin.
    class XPanelDeviceFixture : public XButtonTest::XButtonFixture
    {
    protected:
        // Runs before the fixture's members are destroyed. Pending messages are delivered first,
        // while the proxies and units they may refer to still exist, and only then does the base
        // fixture tear down.
        void TearDown() override
        {
            korveltest::drainMessages();
            XButtonTest::XButtonFixture::TearDown();
        }

        // The unit of the twin's kind, on a recording proxy of its own class.
        XPhysicalDevice* xunitOf (const XTwin& twin)
        {
            // The casts give both branches the same type; two pointers to different unit classes
            // could not stand in one conditional expression.
            return twin.rawRanges ? (XPhysicalDevice*) &touch : (XPhysicalDevice*) &pc;
        }

        template <typename Proxy>
        static XKeepingProxy<Proxy>& xproxy (XKeepingProxy<Proxy>& proxy)  { return proxy; }

        // Tests that expect a push to be refused pass 0 here and compare with an empty array, to
        // show that no command reached the proxy.
        StringArray xtakeCommands (const XTwin& twin, int count)
        {
            return twin.rawRanges ? touchProxy.take (count) : pcProxy.take (count);
        }

        // The index counts loads on this twin's proxy over the whole test, not since the last
        // call.
        XCabrelonPanelConfig::Ptr xsentPanel (const XTwin& twin, int index)
        {
            return twin.rawRanges ? touchProxy.xpanel (index) : pcProxy.xpanel (index);
        }

        XCabrelonPanelImageConfig::Ptr xsentList (const XTwin& twin, int index)
        {
            return twin.rawRanges ? touchProxy.xlist (index) : pcProxy.xlist (index);
        }

        // Goes through the object factory, so the class comes from the twin's object ID. Returns
        // null if the factory gives something that is not a panel device. The unit may be null,
        // which leaves the device unmapped; saving and loading work without one.
        std::unique_ptr<XCabrelonPanelDevice> xmakeDevice (const XTwin& twin, XPhysicalDevice* unit, const String& name = "Foyer")
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (twin.objectID, nullptr, unit));
            // From here until the release below, two owners point at the same object. If the cast
            // fails, device is null and made still deletes the object.
            std::unique_ptr<XCabrelonPanelDevice> device (dynamic_cast<XCabrelonPanelDevice*> (made.get()));
            if (device != nullptr)
            {
                // Gives up the first ownership; without this the object would be deleted twice
                // when both pointers go out of scope.
                made.release();
                device->XsetName (name);
            }
            return device;
        }

        // A page named `name` holding an image button with two pictures and the button name "Go".
        XControlPanelContainer* xaddPage (XCabrelonPanelDevice& device, const String& name)
        {
            // The device adds the default page to itself, so the returned pointer is not owned by
            // the caller. A child that is not a control panel container ends the helper with null.
            auto* page = dynamic_cast<XControlPanelContainer*> (device.XcreateDefaultChild());
            if (page == nullptr)
                return nullptr;
            // Replaces the name the device gave the page, which is "Page 1" for the first one.
            page->XsetName (name);

            // The picture bytes are short texts and not real images. Their lengths, 6 and 5, are
            // given explicitly and leave out the terminating zero.
            const String off = XPictureData::XencodeMemoryBlock (MemoryBlock ("OFFPNG", 6));
            const String on = XPictureData::XencodeMemoryBlock (MemoryBlock ("ONPNG", 5));
            // The on-text "Go" is what the panel file test later looks for as NAME="Go". The two
            // pictures are what the compile collects, so a device with two of these pages has four
            // images.
            auto button = xread (C_imageButtonID, "BUTTON_TYPE=\"8\" BUTTON_ON_TEXT=\"Go\" BUTTON_IMG_NAME=\"off.png\""
                                                  " BUTTON_ON_IMG_NAME=\"on.png\" BUTTON_IMG_DATA=\"" + off
                                                  + "\" BUTTON_ON_IMG_DATA=\"" + on + "\"");
            // Ownership of the button passes to the page. If the button could not be read, the
            // page is still returned, without a button, and the tests that count pictures or look
            // for its name fail instead.
            if (button != nullptr)
                page->XaddChild (button.release());
            return page;
        }

        // Holds what a compile takes and gives back. The starting values differ from the expected
        // results where the compile has to write one, so a value left untouched shows up.
        struct XCompileResult
        {
            bool result = false, mapped = true, online = false;
            // The text "before" has to survive when the device is not mapped, and has to be
            // replaced by the unit's name when it is.
            String target { "before" }, message;
            KorvelResultStatus status = KorvelResultStatusOK;
            // Starts as modified, so the not-checked value expected after a mapped compile proves
            // that the compile wrote it.
            KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistModified;
        };

        // Status and online go in with the caller's value and come out with whatever the compile
        // left there. The maps are new for each call, so one compile does not see IDs collected by
        // another.
        static XCompileResult xcompile (XBaseDevice& device, KorvelResultStatus status = KorvelResultStatusOK, bool online = false)
        {
            XDeviceIDMap ids, dspIDs;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            XCompileResult out;
            out.status = status;
            out.online = online;
            out.result = device.XcompileDevice (ids, dspIDs, generic, types, out.mapped, out.target, out.online, out.modified,
                                                out.message, out.status);
            return out;
        }

        // Lists the names of files and folders directly in the data folder, without going into
        // subfolders. The order of a directory listing is not fixed, hence the sort. Tests delete
        // their own files first, so an empty result means the push left nothing.
        StringArray xleftovers()
        {
            StringArray names;
            for (const auto& entry : RangedDirectoryIterator (data.folder, false, "*", File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());
            names.sort (false);
            return names;
        }

        // Declared before the proxies and units, so it is destroyed after them. Besides the tests'
        // own files, the push files land in this folder, as the shared-steps test further down
        // checks.
        XDefinitionTest::XDataFolderScope data;
        // The proxies copy the record when they are made.
        static std::unique_ptr<XCabrelonDeviceID> xunitRecord()
        {
            // "Lobby Unit" is the name a mapped compile has to report as its target, which tells
            // it apart from the device's own name, "Foyer".
            auto made = std::make_unique<XCabrelonDeviceID>();
            made->XsetDeviceID (C_unitID);
            made->XsetDeviceName ("Lobby Unit");
            return made;
        }

        // Members are initialised in the order of their declaration: the proxies need the record,
        // and the units need the proxies. Moving this line below the proxies would hand them a
        // pointer from a member that is not yet constructed.
        const std::unique_ptr<XCabrelonDeviceID> record = xunitRecord();
        XKeepingProxy<XCabrelonTouchDeviceProxy> touchProxy { record.get() };
        XKeepingProxy<XCabrelonPCDeviceProxy> pcProxy { record.get() };
        // Destroyed before the proxy it points at, because members go in reverse order of
        // declaration.
        XCabrelonTouchPhysicalDevice touch { &touchProxy };
        XCabrelonPCPhysicalDevice pc { &pcProxy };
    };

    //==============================================================================
    TEST_F (XPanelDeviceFixture, TheFactoryMakesEachTwinForItsRows)
    {
        struct Row { KorvelObjectID id; const XCabrelonPanelDevice::XKind* kind; };
        // Three object IDs for each class. Only 700104 and 700100 are used by the twins, so the
        // others are checked in this test alone.
        const Row rows[] = {
            { 130012, &XCabrelonTouchDevice::C_kind }, { 700104, &XCabrelonTouchDevice::C_kind }, { 700642, &XCabrelonTouchDevice::C_kind },
            { 700100, &XCabrelonPCDevice::C_kind }, { 700451, &XCabrelonPCDevice::C_kind }, { 701000, &XCabrelonPCDevice::C_kind },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.id);
            // The touch unit is given to the PC rows too. The mapped ID is expected to be the
            // unit's in all six rows, so reporting the ID does not depend on the unit being of the
            // device's own kind.
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (row.id, nullptr, &touch));
            auto* device = dynamic_cast<XCabrelonPanelDevice*> (made.get());
            ASSERT_NE (device, nullptr);
            // Compares addresses, so XgetKind has to return the class's static object itself and
            // not a copy of it.
            EXPECT_EQ (&device->XgetKind(), row.kind);
            // One check for both directions: a touch row has to cast to the touch class, and a PC
            // row must not.
            EXPECT_EQ (row.kind == &XCabrelonTouchDevice::C_kind, dynamic_cast<XCabrelonTouchDevice*> (device) != nullptr);
            EXPECT_EQ (device->XgetMappedDeviceID(), (uint64) C_unitID);
            // A new device starts without pages; they come from XcreateDefaultChild, from
            // XaddChild or from a file.
            EXPECT_EQ (device->XgetAllChildrenArray().size(), 0);
        }
    }

    // The panel file: header of kind 3, the device element framing the pages, the button names
    // and panel types in both, the raw ranges in the touch file only; owner-only, read back whole.
    TEST_F (XPanelDeviceFixture, ThePanelFileFramesTheDeviceAndCarriesWhatItsKindAsksFor)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, nullptr);
            ASSERT_NE (device, nullptr);
            auto* page = xaddPage (*device, "Main");
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->XgetComponentName(), "Main");
            // The probe sits on the page beside the image button, so its two attributes show which
            // flags came down from the save through the device and the page to a control.
            auto* probe = XPanelTest::xinitialise (new XFlagProbe());
            page->XaddChild (probe);

            const File target = data.XgetFile ("saved.xml");
            // The two classes have save methods of different names, so the base reference is cast
            // to the twin's class. The static_cast relies on the factory having made that class
            // for the twin's ID.
            const bool saved = twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (target.getFullPathName())
                                              : static_cast<XCabrelonPCDevice&> (*device).XsavePCDeviceXML (target.getFullPathName());
            ASSERT_TRUE (saved);
            const String text = target.loadFileAsString();
            const String tag (twin.kind->elementTag);

            // Header and footer are produced by the same writer functions the save uses. This test
            // therefore checks how the parts are joined, while the byte tests below pin their
            // exact text.
            const String header = XTaldorControlTest::xwritten ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLHeader (&s, KorvelXMLTypeControlPanel); });
            const String footer = XTaldorControlTest::xwritten ([] (FileOutputStream& s) { return XXMLUtility::XwriteXMLFooter (&s); });
            // Writes the device element a second time from the same device, with the raw flag of
            // its kind. It has to equal what the save wrote between header and footer, although
            // the save has cleared the modified marks by then.
            const String element = XTaldorControlTest::xwritten ([&] (FileOutputStream& s) { return device->XupdateXML (&s, false, twin.rawRanges, true); });
            EXPECT_EQ (text, header + element + footer);
            // The line break belongs to the start of the element, and none follows its end tag, so
            // the footer comes directly after it, as in "</OZKPANEL_TOUCH_DEVICE></KORVEL>".
            EXPECT_TRUE (element.startsWith ("\n<" + tag + " ")) << element;
            EXPECT_TRUE (element.endsWith ("\n</" + tag + ">")) << element;
            EXPECT_TRUE (text.contains (" NAME=\"Go\"")) << text;
            EXPECT_TRUE (text.contains (" PROBE_PANEL=\"1\""));
            // Both values are looked for. A touch file has to contain the "1" form and not the "0"
            // form, a PC file the reverse, so a probe that was not written at all fails for either
            // twin.
            EXPECT_EQ (text.contains (" PROBE_RAW=\"1\""), twin.rawRanges);
            EXPECT_EQ (text.contains (" PROBE_RAW=\"0\""), ! twin.rawRanges);
            EXPECT_EQ (XTaldorControlTest::xothersMode (target), 0);
            // The save must not leave a temporary file next to its target.
            EXPECT_EQ (korveltest::tempsBeside (data.XgetFile ("saved.xml")), StringArray());
            target.deleteFile();
        }
    }

    TEST_F (XPanelDeviceFixture, ASavedPanelFileReadsBackIntoANewDevice)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, nullptr);
            xaddPage (*device, "Main");
            xaddPage (*device, "Second");
            const File target = data.XgetFile ("panel.xml");
            auto& any = *device;
            // Passes the File itself, where the test above passes a path; the save methods take
            // either.
            ASSERT_TRUE (twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (any).XsaveTouchDeviceXML (target)
                                        : static_cast<XCabrelonPCDevice&> (any).XsavePCDeviceXML (target));

            // A new device has no pages, so the two found after the load must have come from the
            // file.
            auto copy = xmakeDevice (twin, nullptr, "Other");
            ASSERT_TRUE (twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (*copy).XloadTouchDeviceXML (target.getFullPathName())
                                        : static_cast<XCabrelonPCDevice&> (*copy).XloadPCDeviceXML (target.getFullPathName()));
            const auto pages = copy->XgetAllChildrenArray();
            ASSERT_EQ (pages.size(), 2);
            EXPECT_TRUE (twin.kind->isPage (pages[0]));
            // The pages keep their order: the one added second is at index 1 again.
            EXPECT_EQ (dynamic_cast<XControlPanelContainer*> (pages[1])->XgetComponentName(), "Second");
            target.deleteFile();
        }
    }

    // The unit reads the panel file itself, so its bytes stay those the device has always
    // written: controls bound to parameters of every form (texts to escape, IDs left out at 0,
    // the largest IDs, the control-logic and binary processors, a description name).
    TEST_F (XPanelDeviceFixture, ThePanelFileKeepsTheBytesTheWriterAlwaysGaveIt)
    {
        // The channel fields are given beyond one byte, and the writer keeps the low eight bits.
        // C="1234" is written as 210 (1234 - 4 * 256), C="1000" as 232, A="999" as 231, P="100000"
        // as 160 (100000 - 390 * 256), and -1, -5 and -7 as 255, 251 and 249. The module and
        // device IDs are wider and keep their largest values. X and Y of 0 are left out of the
        // written file.
        const String page = String::fromUTF8 (
            "<TOUCH_PANEL DEF_ID=\"130013\" COMP_ID=\"1\" NAME=\"Mix &amp; &lt;Bus&gt;\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"430\">"
            "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" X=\"0\" Y=\"0\" WIDTH=\"70\" HEIGHT=\"40\" MAX=\"100\" MIN=\"-20\" STEP=\"1\">"
            "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601728\" MT=\"0\" C=\"0\" A=\"0\" P=\"1\"></DSP_CONTROL></COMPONENT>"
            "<COMPONENT DEF_ID=\"112003\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\" X=\"80\" Y=\"43\" WIDTH=\"70\" HEIGHT=\"40\">"
            "<DSP_CONTROL DSP_TYPE=\"0\" MN=\"Gain &amp; &lt;trim&gt; &quot;A&quot;\" DEVICE_PERM_ID=\"7\" MT=\"9\" C=\"1234\" A=\"255\" P=\"77\""
            " DESC_NAME=\"Level &amp; &quot;fade&quot;\"></DSP_CONTROL></COMPONENT>"
            "<COMPONENT DEF_ID=\"112006\" COMP_ID=\"3\" DISPLAY_ORDER=\"2\" X=\"160\" Y=\"0\" WIDTH=\"70\" HEIGHT=\"40\">"
            "<DSP_CONTROL VKR_PROC_T=\"1\" DSP_TYPE=\"1\" MN=\"CTL_BLOCK\" MID=\"65535\" DEVICE_PHYSICAL_ID=\"18446744073709551615\""
            " DEVICE_PERM_ID=\"65535\" MT=\"1\" C=\"1000\" A=\"999\" P=\"100000\"></DSP_CONTROL></COMPONENT>"
            "<COMPONENT DEF_ID=\"112005\" COMP_ID=\"4\" DISPLAY_ORDER=\"3\" X=\"240\" Y=\"0\" WIDTH=\"70\" HEIGHT=\"40\" BUTTON_ON_TEXT=\"On &amp; off\">"
            "<DSP_CONTROL VKR_PROC_T=\"2\" DSP_TYPE=\"1\" MN=\"Gr\xc3\xbc\xc3\x9f" "e\" MID=\"12\" MT=\"2\" C=\"-1\" A=\"-5\" P=\"-7\"></DSP_CONTROL></COMPONENT>"
            "</TOUCH_PANEL>");

        auto device = xmakeDevice (C_twins[0], nullptr);
        ASSERT_NE (device, nullptr);
        String error;
        // The element owns the parsed tree and has to live until XloadXML has read it. On a parse
        // failure the reader's error text is shown with the failed check.
        const auto element = XXMLReader::XparseText (page, error);
        ASSERT_NE (element, nullptr) << error;
        // The default page is made first and the text is loaded over it. Attributes the text does
        // not give, such as the page's BG_COLOR and COMP_COLOR, are therefore written with values
        // the page already has.
        auto* added = device->XcreateDefaultChild();
        ASSERT_NE (added, nullptr);
        ASSERT_TRUE (added->XloadXML (element.get()));

        const File target = data.XgetFile ("bytes.xml");
        // The raw ranges of the touch file put D_MAX to STR_1 on the first control, though the
        // input has none of them. The other three controls are written without any.
        ASSERT_TRUE (static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (target));
        const String written = target.loadFileAsString();
        EXPECT_EQ (written, C_panelBytes);
        // EXPECT_EQ does not end the test, so on a mismatch the whole written text is printed in
        // one piece and can be laid beside the constant. The file is still deleted afterwards.
        if (written != C_panelBytes)
            std::cout << "---- written:\n" << written << "\n----\n";

        target.deleteFile();
    }

    // The same for the forms the page above leaves out, on both twins (the PC panel writes no raw
    // ranges): negative and many-digit geometry, a font size, colour names and texts that need
    // every kind of escape or are not ASCII, every optional number of a control, the flags, a
    // description, a control sent to all devices and one with a definition block without
    // mapped texts.
    TEST_F (XPanelDeviceFixture, ThePanelFileKeepsItsBytesForEveryFormOfControl)
    {
        // PAGE and PAGEID are replaced for each twin below. Two values change on the way: P="1000"
        // is written as 232, its low eight bits, and MAX="2147483647" of the second control is
        // left out, while MIN="-2147483648" of the first is kept. The literals are split after
        // some \x escapes because a following letter such as b would otherwise be read as one more
        // hex digit.
        const String page = String::fromUTF8 (
            "<PAGE DEF_ID=\"PAGEID\" COMP_ID=\"65535\" NAME=\"\xc3\x9c" "bersicht &#9;&#10;&#13;&apos;x&apos;\" X=\"-5\" Y=\"12345\""
            " CONTAINER_WIDTH=\"1024\" CONTAINER_HEIGHT=\"768\" COMP_COLOR=\"r&amp;b &lt;1&gt;\" BORDER_COLOR=\"\" TEXT_COLOR=\"gr\xc3\xbcn\">"
            "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"1000\" DISPLAY_ORDER=\"999\" X=\"-80\" Y=\"-1\" WIDTH=\"2999\" HEIGHT=\"1000\""
            " COMP_COLOR=\"&quot;q&quot;\" BORDER_COLOR=\"a&#9;b\" TEXT_COLOR=\"\xe2\x82\xac\" F_SIZE=\"9\" SHOW_UNIT=\"FALSE\""
            " MAX=\"-3\" MIN=\"-2147483648\" STEP=\"1000\" VALUE=\"-77\" CTRL_DESC=\"Desc &amp; &lt;&gt; \xc3\xa9\""
            " NON_CONTROLLABLE=\"TRUE\" ONLINE_DISABLE=\"TRUE\" USE_AUX=\"TRUE\" ALWAYS_ONLINE=\"TRUE\" NET_DELAY=\"1500\">"
            "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"1000\" DEVICE_PHYSICAL_ID=\"999\" MT=\"0\" C=\"99\" A=\"100\" P=\"1000\"></DSP_CONTROL></COMPONENT>"
            "<COMPONENT DEF_ID=\"112003\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\" X=\"80\" Y=\"43\" WIDTH=\"70\" HEIGHT=\"40\" F_SIZE=\"1234\""
            " TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"120982601728 120982601729\" ALL_DSP_TYPE=\"1 1\" MAX=\"2147483647\" MIN=\"0\" STEP=\"1\">"
            "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601728\" MT=\"0\" C=\"0\" A=\"0\" P=\"1\"></DSP_CONTROL></COMPONENT>"
            "<COMPONENT DEF_ID=\"112005\" COMP_ID=\"3\" DISPLAY_ORDER=\"2\" X=\"100\" Y=\"10\" WIDTH=\"10\" HEIGHT=\"10\""
            " BUTTON_ON_TEXT=\"&lt;on&gt; &amp; &quot;\xe6\x97\xa5&quot;\" BUTTON_TEXT=\"off&#10;line\" BUTTON_OFF_COLOR=\"dark&amp;grey\">"
            "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601728\" MT=\"0\" C=\"0\" A=\"0\" P=\"2\"></DSP_CONTROL></COMPONENT>"
            "<COMPONENT DEF_ID=\"112006\" COMP_ID=\"4\" DISPLAY_ORDER=\"3\" X=\"1\" Y=\"2\" WIDTH=\"30\" HEIGHT=\"300\" LED_COLOR=\"&apos;red&apos;\">"
            "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601728\" MT=\"0\" C=\"0\" A=\"0\" P=\"3\"></DSP_CONTROL></COMPONENT>"
            "</PAGE>");

        const std::pair<const XTwin*, String> cases[] = {
            { &C_twins[0], C_formsTouchBytes },
            { &C_twins[1], C_formsPCBytes },
        };
        for (const auto& [twin, expected] : cases)
        {
            SCOPED_TRACE (twin->name);
            // The device's own name goes through the escaping too: the quotes, the ampersand and
            // the angle brackets become entities, and the circled digit stays as it is in UTF-8.
            auto device = xmakeDevice (*twin, nullptr, String::fromUTF8 ("Kiosk \"\xe2\x91\xa0\" & <more>"));
            ASSERT_NE (device, nullptr);
            auto* added = device->XcreateDefaultChild();
            ASSERT_NE (added, nullptr);
            // The kind's first allowed child tag is the tag of its page element, TOUCH_PANEL or
            // PC_PANEL.
            const String pageTag (twin->kind->allowedChildTag[0]);
            String error;
            // The blank after "<PAGE" limits that pattern to the start tag, and the end tag is
            // replaced by its own pattern. For the touch twin "<PAGE DEF_ID=" becomes
            // "<TOUCH_PANEL DEF_ID=", with the kind's page object ID as the value.
            const auto element = XXMLReader::XparseText (page.replace ("PAGEID", String (twin->kind->pageObjectID))
                                                             .replace ("<PAGE ", "<" + pageTag + " ").replace ("</PAGE>", "</" + pageTag + ">"),
                                                         error);
            ASSERT_NE (element, nullptr) << error;
            ASSERT_TRUE (added->XloadXML (element.get()));

            const File target = data.XgetFile ("forms.xml");
            ASSERT_TRUE (twin->rawRanges ? static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (target)
                                         : static_cast<XCabrelonPCDevice&> (*device).XsavePCDeviceXML (target));
            const String written = target.loadFileAsString();
            EXPECT_EQ (written, expected);
            if (written != expected)
                std::cout << "---- written:\n" << written << "\n----\n";
            target.deleteFile();
        }
    }

    // The same for what each kind of control adds to the element, one control a page, on the
    // touch panel (raw ranges and panel attributes): the dial's, meter's, LED's and button's own
    // attributes, the expanding attributes, graph bindings beside the address and an address of
    // a kind that writes its own element.
    TEST_F (XPanelDeviceFixture, ThePanelFileKeepsTheBytesOfWhatEachKindOfControlAdds)
    {
        // Read as a self-closing element, but written as a start tag, a line break and an end tag;
        // the next constant is that written form.
        const String address = "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601728\" MT=\"0\" C=\"0\" A=\"0\" P=\"4\"/>";
        const String writtenAddress = "\n<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601728\" MT=\"0\" C=\"0\" A=\"0\" P=\"4\">\n</DSP_CONTROL>";
        const String off = XPictureData::XencodeMemoryBlock (MemoryBlock ("OFFPNG", 6));
        const String on = XPictureData::XencodeMemoryBlock (MemoryBlock ("ONPNG", 5));
        // Follows DEF_ID in every expected element. The rows give only order, position and size;
        // COMP_ID 12 and the three colours are already on the control by the time it is written.
        const String geometry = " COMP_ID=\"12\" DISPLAY_ORDER=\"0\" X=\"8\" Y=\"9\" WIDTH=\"70\" HEIGHT=\"40\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"";
        // The first two strings are input: the attributes of the control and the elements inside
        // it. The third is the complete written element, starting with the line break the writer
        // puts before it.
        struct XCase
        {
            const char* name;
            KorvelObjectID id;
            String attributes, children, expected;
        };
        // The expected attributes are in the writer's order, not the input's. In the button row
        // BUTTON_TYPE is read before BUTTON_ON_TEXT and written after it, and NAME="On" is added
        // from the on-text. The image buttons have no on-text and get no NAME.
        const XCase cases[] = {
            { "dial", 112000,
              "DIAL_TYPE=\"2\" MAX_LABEL=\"Hi &amp; up\" MIN_LABEL=\"Lo\" OPTION_LABEL=\"&lt;o&gt;\" RADIO_LABEL=\"R\" KNOB_COLOR=\"red\""
              " RAIL_COLOR=\"blue\" NO_TEXT_INPUT=\"TRUE\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10.5\" CTL_REMAP_MIN=\"-3\" CTL_REMAP_DEC=\"2\""
              " CTL_REMAP_UNIT=\"d&lt;B\" DEF_NAME=\"Fader &quot;1&quot;\"",
              address, String::fromUTF8 ("\n<COMPONENT DEF_ID=\"112000\"") + geometry
                  + " DIAL_TYPE=\"2\" MAX_LABEL=\"Hi &amp; up\" MIN_LABEL=\"Lo\" OPTION_LABEL=\"&lt;o&gt;\" RADIO_LABEL=\"R\" KNOB_COLOR=\"red\""
                    " RAIL_COLOR=\"blue\" NO_TEXT_INPUT=\"TRUE\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10.5\" CTL_REMAP_MIN=\"-3\""
                    " CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"d&lt;B\" DEF_NAME=\"Fader &quot;1&quot;\">" + writtenAddress + "\n</COMPONENT>" },
            { "meter", 112003,
              "NUM_LED=\"12\" METER_TYPE=\"2\" LED_COLOR=\"green\" LED_OFF_COLOR=\"grey &amp; dim\" MAX_LABEL=\"0\" MIN_LABEL=\"-60\" DEF_NAME=\"Meter\"",
              address, String ("\n<COMPONENT DEF_ID=\"112003\"") + geometry
                  + " NUM_LED=\"12\" METER_TYPE=\"2\" LED_COLOR=\"green\" LED_OFF_COLOR=\"grey &amp; dim\" MAX_LABEL=\"0\" MIN_LABEL=\"-60\""
                    " DEF_NAME=\"Meter\">" + writtenAddress + "\n</COMPONENT>" },
            { "LED", 112006, "THRESHOLD=\"-20\" LED_COLOR=\"amber\" REVERSE=\"TRUE\"",
              address, String ("\n<COMPONENT DEF_ID=\"112006\"") + geometry
                  + " THRESHOLD=\"-20\" LED_COLOR=\"amber\" REVERSE=\"TRUE\">" + writtenAddress + "\n</COMPONENT>" },
            { "button", 112005,
              "BUTTON_TYPE=\"4\" BUTTON_ON_TEXT=\"On\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"500\" BUTTON_REPEAT_TIME=\"100\" DEF_NAME=\"Mute\"",
              address, String ("\n<COMPONENT DEF_ID=\"112005\"") + geometry
                  + " BUTTON_ON_TEXT=\"On\" BUTTON_TYPE=\"4\" NAME=\"On\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"500\" BUTTON_REPEAT_TIME=\"100\""
                    " DEF_NAME=\"Mute\">" + writtenAddress + "\n</COMPONENT>" },
            { "image button", C_imageButtonID,
              "BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\""
              " IMG_SYS=\"TRUE\" ON_IMG_SYS=\"TRUE\"",
              {}, String ("\n<COMPONENT DEF_ID=\"112018\"") + geometry
                  + " BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\" IMG_SYS=\"TRUE\" ON_IMG_SYS=\"TRUE\" BUTTON_TYPE=\"8\">\n</COMPONENT>" },
            { "image button with its pictures", C_imageButtonID,
              "BUTTON_TYPE=\"8\" BUTTON_TEXT=\"Off\" BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\" BUTTON_IMG_DATA=\"" + off
                  + "\" BUTTON_ON_IMG_DATA=\"" + on + "\"",
              {}, String ("\n<COMPONENT DEF_ID=\"112018\"") + geometry
                  + " BUTTON_TEXT=\"Off\" BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\" BUTTON_IMG_DATA=\"" + off
                  + "\" BUTTON_ON_IMG_DATA=\"" + on + "\" BUTTON_TYPE=\"8\">\n</COMPONENT>" },
            { "expanding", 112006,
              "DYN_MAX_OFFSET=\"3\" DYN_INPUT_MAX=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" HAS_DYN_NAME=\"TRUE\" PER_INPUT=\"TRUE\" PER_CARD=\"TRUE\""
              " CHANNEL_DIRECTION=\"Vertical\" MULTI_X_OFFSET=\"-4\" MULTI_Y_OFFSET=\"6\" DYN_NAME_0=\"In &amp; 1\" DYN_NAME_256=\"Last\"",
              address, String ("\n<COMPONENT DEF_ID=\"112006\"") + geometry
                  + " DYN_MAX_OFFSET=\"3\" DYN_INPUT_MAX=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\" HAS_DYN_NAME=\"TRUE\" PER_INPUT=\"TRUE\""
                    " PER_CARD=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" MULTI_X_OFFSET=\"-4\" MULTI_Y_OFFSET=\"6\" DYN_NAME_0=\"In &amp; 1\""
                    " DYN_NAME_256=\"Last\">" + writtenAddress + "\n</COMPONENT>" },
            { "graphs", 112000, {},
              address + "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"7\" GRAPH_MODULE_DEF_NAME=\"EQ &amp; co\" GRAPH_GAIN_PARAM_ID=\"1\""
                        " GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_BAND_PARAM_ID=\"3\" GRAPH_BYPASS_PARAM_ID=\"4\" GRAPH_NUM_BAND=\"5\"/>"
                        "<GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"65535\" GRAPH_MODULE_DEF_NAME=\"\" GRAPH_FREQ_PARAM_ID=\"9\""
                        " GRAPH_ANGLE_PARAM_ID=\"10\" GRAPH_BYPASS_PARAM_ID=\"11\"/>",
              String ("\n<COMPONENT DEF_ID=\"112000\"") + geometry + ">" + writtenAddress
                  + "\n<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"7\" GRAPH_MODULE_DEF_NAME=\"EQ &amp; co\" GRAPH_GAIN_PARAM_ID=\"1\""
                    " GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_BAND_PARAM_ID=\"3\" GRAPH_BYPASS_PARAM_ID=\"4\" GRAPH_NUM_BAND=\"5\">\n</GRAPH_CONTROL>"
                    "\n<GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"65535\" GRAPH_MODULE_DEF_NAME=\"\" GRAPH_FREQ_PARAM_ID=\"9\""
                    " GRAPH_ANGLE_PARAM_ID=\"10\" GRAPH_BYPASS_PARAM_ID=\"11\">\n</GRAPH_CONTROL>\n</COMPONENT>" },
            { "generic address", 112003, "GENERIC=\"TRUE\"",
              "<GENERIC_CONTROL IP=\"10.1.2.3\" DEVICE_PERM_ID=\"4\" PROTOCOL=\"2\" WRITE_MSG_ID=\"11\" READ_MSG_ID=\"12\" DSP_MAX=\"50\""
              " DSP_MIN=\"-5\" DSP_UNIT=\"dB\" DESC_NAME=\"Gain &amp; trim\"/>",
              String ("\n<COMPONENT DEF_ID=\"112003\"") + geometry + " GENERIC=\"TRUE\">"
                  + "\n<GENERIC_CONTROL IP=\"10.1.2.3\" DEVICE_PERM_ID=\"4\" PROTOCOL=\"2\" WRITE_MSG_ID=\"11\" READ_MSG_ID=\"12\" DSP_MAX=\"50\""
                    " DSP_MIN=\"-5\" DSP_UNIT=\"dB\" DESC_NAME=\"Gain &amp; trim\">\n</GENERIC_CONTROL>\n</COMPONENT>" },
        };

        for (const auto& row : cases)
        {
            SCOPED_TRACE (row.name);
            auto device = xmakeDevice (C_twins[0], nullptr);
            ASSERT_NE (device, nullptr);
            auto* page = dynamic_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
            ASSERT_NE (page, nullptr);
            // The order and geometry shared by all rows are appended to the row's own attributes,
            // so a row must not give them itself; XML does not allow an attribute twice in one
            // element.
            auto control = xread<XControlBaseComponent> (row.id, row.attributes + " DISPLAY_ORDER=\"0\" X=\"8\" Y=\"9\" WIDTH=\"70\" HEIGHT=\"40\"",
                                                         row.children);
            ASSERT_NE (control, nullptr);
            page->XaddChild (control.release());

            const File target = data.XgetFile ("kinds.xml");
            ASSERT_TRUE (static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (target));
            const String written = target.loadFileAsString();
            // Cuts out what stands inside the page element. The first ">" after the tag name ends
            // the start tag, because the page's default name holds no such character and the
            // writer escapes it in texts anyway. The line break before the end tag is cut off with
            // it, while the one before the control stays, which is why the expected texts begin
            // with "\n".
            const String pageText = written.fromFirstOccurrenceOf ("<TOUCH_PANEL ", false, false)
                                        .fromFirstOccurrenceOf (">", false, false)
                                        .upToLastOccurrenceOf ("\n</TOUCH_PANEL>", false, false);
            EXPECT_EQ (pageText, row.expected);
            target.deleteFile();
        }
    }

    // By path, a file of another kind shows the warning box with row 2 and writes no log; a file
    // without the device element is logged and leaves the device as it was.
    TEST_F (XPanelDeviceFixture, PanelFilesByPathRefuseOtherKindsAndFilesWithoutTheDevice)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, nullptr);
            // This page is what both refused loads must leave in place; its name is checked at the
            // end of the loop.
            xaddPage (*device, "Kept");
            const auto load = [&] (const String& path)
            {
                return twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (*device).XloadTouchDeviceXML (path)
                                      : static_cast<XCabrelonPCDevice&> (*device).XloadPCDeviceXML (path);
            };

            const String tag (twin.kind->elementTag);
            // The element inside is the right one for the twin and only the kind in the header
            // differs, so the refusal has to come from the header.
            const File mini = data.XwriteFile ("mini.xml", XTaldorControlTest::xfileText (6, "<" + tag + "><TOUCH_PANEL/></" + tag + ">"));
            {
                // The responder and the log live in this block only, so the next load starts with
                // an empty record of both.
                XScriptedResponder responder;
                XLogCapture log (XLogLevelInfo);
                EXPECT_FALSE (load (mini.getFullPathName()));
                EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (2)));
                EXPECT_EQ (log.XgetText(), String());
            }

            // The reverse of the file above: the header has the right kind, but the device element
            // is missing. The load gets past the first check and fails at the second, which logs
            // instead of showing a box.
            const File other = data.XwriteFile ("other.xml", XTaldorControlTest::xfileText (3, "<OZKPANEL_SOMETHING/>"));
            {
                XScriptedResponder responder;
                XLogCapture log;
                EXPECT_FALSE (load (other.getFullPathName()));
                EXPECT_TRUE (responder.texts.isEmpty());
                // The method name in the log line comes from the kind, so either twin reports the
                // name of its own load method. Exactly one such line is expected.
                EXPECT_EQ (log.XcountErrorLines (String (twin.kind->className) + "::" + twin.kind->loadName
                                                 + ": Panel Device Node not found, Invalid XML file!"), 1);
            }
            // Ends the test if the page is gone, because the next check reads index 0.
            ASSERT_EQ (device->XgetAllChildrenArray().size(), 1);
            EXPECT_EQ (dynamic_cast<XControlPanelContainer*> (device->XgetAllChildrenArray()[0])->XgetComponentName(), "Kept");
        }
    }

    // The compile: not mapped to a unit of the kind passes the device over; mapped, it makes a new
    // image list of the pages' pictures with modified 0, and online keeps the caller's value for
    // an offline unit.
    TEST_F (XPanelDeviceFixture, TheCompileReportsTheMappingAndCollectsThePagesPictures)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            const XTwin& other = &twin == &C_twins[0] ? C_twins[1] : C_twins[0];
            // Two ways of not being mapped, no unit at all and a unit of the opposite kind, have
            // to give the same result. The cast gives the list a single element type.
            for (auto* unit : { (XPhysicalDevice*) nullptr, xunitOf (other) })
            {
                auto device = xmakeDevice (twin, unit);
                xaddPage (*device, "Main");
                const auto out = xcompile (*device);
                // Being unmapped is not a failure: the result is true and the status goes from OK
                // to warning. No message is written and the target keeps its earlier text.
                EXPECT_TRUE (out.result);
                EXPECT_FALSE (out.mapped);
                EXPECT_EQ (out.status, KorvelResultStatusWarning);
                EXPECT_EQ (out.message, String());
                EXPECT_EQ (out.target, "before");
                EXPECT_EQ (device->XgetImageList(), nullptr);
            }

            auto device = xmakeDevice (twin, xunitOf (twin));
            xaddPage (*device, "Main");
            device->XaddChild (XPanelTest::xinitialise (new XPanelTest::XTestPanelControl()));    // not a page: skipped
            // Comes after the child that is not a page, so a compile that stopped there instead of
            // skipping it would find two pictures and not four.
            xaddPage (*device, "Second");

            // Compiles the same device twice. Two pages with two pictures each give 4 both times;
            // a list carried over from the first pass would hold 8 in the second.
            for (bool online : { false, true })
            {
                const auto out = xcompile (*device, KorvelResultStatusOK, online);
                EXPECT_TRUE (out.result);
                EXPECT_TRUE (out.mapped);
                // The target is the name from the unit's record and not the device's own name.
                EXPECT_EQ (out.target, "Lobby Unit");
                EXPECT_EQ (out.online, online);
                EXPECT_EQ (out.modified, KorvelDSPNetlistNotChecked);
                EXPECT_EQ (out.status, KorvelResultStatusOK);
                EXPECT_EQ (out.message, String());
                ASSERT_NE (device->XgetImageList(), nullptr);
                EXPECT_EQ (device->XgetImageList()->XgetDeviceID(), (uint64) C_unitID);
                EXPECT_EQ (device->XgetImageList()->XgetNumberOfImages(), 4);     // each compile starts a new list
            }
        }
    }

    // A failed compile holds no image list, writes status 2 and always leaves a line: the page's
    // own, or the internal-error line of the kind's code when the page gave none.
    TEST_F (XPanelDeviceFixture, AFailedCompileReleasesItsImageListWithStatus2AndALine)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            for (const String pageLine : { String(), String ("page says no\n") })
            {
                auto device = xmakeDevice (twin, xunitOf (twin));
                xaddPage (*device, "Main");
                // A successful compile first, so that the device holds an image list. Only then
                // does the null list after the failure show that the failed compile dropped it.
                ASSERT_TRUE (xcompile (*device).result);
                ASSERT_NE (device->XgetImageList(), nullptr);

                XControlPanelContainer* failing = nullptr;
                if (twin.rawRanges)
                    failing = new XFailingPage<XControlPanelTouchContainer>();
                else
                    failing = new XFailingPage<XControlPanelPCContainer>();
                // Only one of the two casts succeeds, since the page template was made for one
                // container class. The line has to be set through the template type because the
                // container class has no such field.
                if (auto* touchPage = dynamic_cast<XFailingPage<XControlPanelTouchContainer>*> (failing))
                    touchPage->line = pageLine;
                if (auto* pcPage = dynamic_cast<XFailingPage<XControlPanelPCContainer>*> (failing))
                    pcPage->line = pageLine;
                // The device takes ownership of the page. It stands behind a good page, so the
                // failure comes from a device that is otherwise able to compile.
                device->XaddChild (failing);

                // Goes in with a warning, so the error status at the end shows that a failure
                // raises a status that was not OK before.
                const auto out = xcompile (*device, KorvelResultStatusWarning);
                EXPECT_FALSE (out.result);
                EXPECT_EQ (out.status, KorvelResultStatusError);
                // Exactly one of the two lines is expected: if the page wrote its own, the
                // internal-error line with the kind's code must not be added to it.
                EXPECT_EQ (out.message, pageLine.isNotEmpty() ? pageLine
                                                              : XLiteral::XgetString (71) + twin.kind->compileCode + "\n");
                EXPECT_EQ (device->XgetImageList(), nullptr);

                // Nothing of it can be pushed.
                Array<XPhysicalDevice*> pushed;
                String message;
                // Without an image list the push stops with the row 68 line, before it lists the
                // unit or sends anything.
                EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
                EXPECT_EQ (message, xline (68, "Foyer"));
                EXPECT_TRUE (pushed.isEmpty());
                EXPECT_EQ (xtakeCommands (twin, 0), StringArray());
            }
        }
    }

    // Validation has nothing to check: it never writes 0 over what another step reported and
    // leaves the message alone; the generic statics of both twins say the same.
    TEST_F (XPanelDeviceFixture, ValidateNeverWritesOverTheCallersStatus)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, nullptr);
            // Goes through all three values, since a method that simply wrote OK would pass
            // unnoticed with the first one alone.
            for (auto before : { KorvelResultStatusOK, KorvelResultStatusWarning, KorvelResultStatusError })
            {
                auto status = before;
                String message ("earlier\n");
                EXPECT_TRUE (device->XvalidateDeviceForSave (status, message));
                EXPECT_EQ (status, before);
                EXPECT_EQ (message, "earlier\n");

                // Runs on the same status and message as the call above. Both were just checked to
                // be unchanged, so the static form starts from the same values.
                EXPECT_TRUE (twin.rawRanges ? XCabrelonTouchDevice::XgenericValidateDeviceForSave (status, message)
                                            : XCabrelonPCDevice::XgenericValidateDeviceForSave (status, message));
                EXPECT_EQ (status, before);
                EXPECT_EQ (message, "earlier\n");
            }
        }
    }

    // A push hands the panel file as saved, read back whole, with the image list to the unit;
    // then both images are released and no working file is left.
    TEST_F (XPanelDeviceFixture, APushHandsTheSavedPanelFileAndTheImageListToTheUnit)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, xunitOf (twin));
            xaddPage (*device, "Main");
            ASSERT_TRUE (xcompile (*device).result);
            // Takes a reference of its own, because the push makes the device release the list.
            // The test still needs it to compare with what was sent.
            XCabrelonPanelImageConfig::Ptr compiled (device->XgetImageList());

            Array<XPhysicalDevice*> pushed;
            String message;
            ASSERT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
            EXPECT_EQ (message, String());
            // The list has to hold exactly one entry, the twin's unit.
            EXPECT_EQ (pushed, Array<XPhysicalDevice*> (xunitOf (twin)));
            EXPECT_EQ (xunitOf (twin)->XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);

            // Takes the command before it reads the images at index 0, since the images are stored
            // as part of handling that command.
            const auto commands = xtakeCommands (twin, 1);
            auto panel = xsentPanel (twin, 0);
            ASSERT_NE (panel, nullptr);
            // The command has to carry the panel image, the very list the compile made, and the
            // device's name.
            EXPECT_EQ (commands, StringArray (korveltest::describe (17, { panel.get(), compiled.get(), "Foyer" })));
            // Compares the pointers, so the unit must receive the same list object and not a copy.
            EXPECT_EQ (xsentList (twin, 0), compiled);
            EXPECT_EQ (panel->XgetDeviceID(), (uint64) C_unitID);
            const String sentText = xbufferText (*panel);
            // The hash is taken over the UTF-8 bytes, so the length is the number of bytes; the
            // number of characters would be smaller as soon as a text is not ASCII.
            EXPECT_EQ (panel->XgetHash(), XUtility::XgenerateArrayHashCode (sentText.toRawUTF8(), (int) sentText.getNumBytesAsUTF8()));

            // The bytes are the device's panel file, saved after the compile renamed the pictures.
            const File saved = data.XgetFile ("saved.xml");
            ASSERT_TRUE (twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (saved)
                                        : static_cast<XCabrelonPCDevice&> (*device).XsavePCDeviceXML (saved));
            EXPECT_EQ (xbufferText (*panel), saved.loadFileAsString());
            EXPECT_TRUE (xbufferText (*panel).contains ("PanelImage_1"));
            saved.deleteFile();

            // The device has let go of the list although the test still holds a reference to it.
            EXPECT_EQ (device->XgetImageList(), nullptr);
            // saved.xml was deleted just before, so anything still found here would be a working
            // file of the push.
            EXPECT_EQ (xleftovers(), StringArray());

            // Without a compile before it, the next push has nothing to send.
            pushed.clear();
            // The first push used up the image list, so each push needs its own compile. The row
            // 68 line is the same one a failed compile leads to.
            EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
            EXPECT_EQ (message, xline (68, "Foyer"));
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_EQ (xtakeCommands (twin, 0), StringArray());
        }
    }

    // Unmapped: the not-mapped line. Mapped to the other twin's unit: the file is written and read,
    // then the generic push refuses with the not-mapped line and lists nothing. A refused load
    // lists the unit and gives the row 75 line.
    TEST_F (XPanelDeviceFixture, APushToNoUnitAnotherKindOrARefusingUnitFailsWithItsLine)
    {
        // The units below are of the right kind for their twin but sit on a proxy of another
        // class. The mapping check therefore passes and the load itself is refused. The proxy is
        // declared first because both units keep pointing at it.
        XKeepingProxy<XCabrelonMiniDeviceProxy> miniProxy (record.get());
        XCabrelonTouchPhysicalDevice touchOnMini (&miniProxy);
        XCabrelonPCPhysicalDevice pcOnMini (&miniProxy);

        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            const XTwin& other = &twin == &C_twins[0] ? C_twins[1] : C_twins[0];
            XPhysicalDevice* refusing = twin.rawRanges ? (XPhysicalDevice*) &touchOnMini : (XPhysicalDevice*) &pcOnMini;

            // The last field tells whether the unit must be in the pushed list although the push
            // failed; that is the case only once the load was tried.
            struct Row { const char* name; XPhysicalDevice* unit; String line; bool listed; };
            const Row rows[] = {
                { "no unit", nullptr, xnotMapped ("Foyer"), false },
                { "the other twin's unit", xunitOf (other), xnotMapped ("Foyer"), false },
                { "a refusing unit", refusing, xline (75, "Foyer"), true },
            };

            for (const auto& row : rows)
            {
                SCOPED_TRACE (row.name);
                auto device = xmakeDevice (twin, row.unit);
                xaddPage (*device, "Main");
                // Succeeds for the unmapped rows as well, but makes no image list for them. Their
                // push still has to end with the not-mapped line and not the row 68 line, so the
                // mapping counts before the missing images.
                ASSERT_TRUE (xcompile (*device).result);

                Array<XPhysicalDevice*> pushed;
                String message ("earlier\n");
                EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
                // The push adds its line behind text that is already in the message.
                EXPECT_EQ (message, "earlier\n" + row.line);
                // For the row without a unit this asks whether a null pointer was listed, which
                // must not happen either.
                EXPECT_EQ (pushed.contains (row.unit), row.listed);
                EXPECT_EQ (device->XgetImageList(), nullptr);
                EXPECT_EQ (xleftovers(), StringArray());
            }

            // The generic push itself, with images, on the other twin's unit.
            XCabrelonPanelConfig::Ptr panel (new XCabrelonPanelConfig());
            // Three bytes of which only the first is set. Their content does not matter, since
            // both calls below have to be refused.
            panel->XcreatePanelConfigBuffer (3)[0] = 'x';
            XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());
            Array<XPhysicalDevice*> pushed;
            String message;
            // The two static methods have the same signature, so one function pointer can stand
            // for either.
            const auto generic = twin.rawRanges ? &XCabrelonTouchDevice::XgenericPushProjectToPhysicalDevice
                                                : &XCabrelonPCDevice::XgenericPushProjectToPhysicalDevice;
            // Here images are given and the unit is of the wrong kind, so the not-mapped line can
            // only come from the generic push's own check.
            EXPECT_FALSE (generic ("Foyer", xunitOf (other), panel.get(), images.get(), pushed, message));
            EXPECT_EQ (message, xnotMapped ("Foyer"));
            EXPECT_TRUE (pushed.isEmpty());
            message.clear();
            // The unit is right this time and the images are missing, which gives the row 68 line
            // and again lists nothing.
            EXPECT_FALSE (generic ("Foyer", xunitOf (twin), panel.get(), nullptr, pushed, message));
            EXPECT_EQ (message, xline (68, "Foyer"));
            EXPECT_TRUE (pushed.isEmpty());
        }
        // Checked after both twins: none of the refused pushes may have recorded a command on any
        // of the three proxies.
        EXPECT_EQ (miniProxy.take (0), StringArray());
        EXPECT_EQ (touchProxy.take (0), StringArray());
        EXPECT_EQ (pcProxy.take (0), StringArray());
    }

    // A push file that cannot be read back whole is never sent: the row 68 line, nothing listed,
    // nothing left. One that cannot be saved: the row 74 line.
    TEST_F (XPanelDeviceFixture, APushFileNotReadBackWholeOrNotSavedStopsThePush)
    {
        XTaldorControlTest::XSettingsScope settings;
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, xunitOf (twin));
            xaddPage (*device, "Main");

            // Ten bytes are fewer than the XML declaration alone, so the file can be saved but not
            // read back whole.
            XTaldorControlDevice::C_settings.maxPanelFileBytes = 10;
            ASSERT_TRUE (xcompile (*device).result);
            Array<XPhysicalDevice*> pushed;
            String message;
            EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
            EXPECT_EQ (message, xline (68, "Foyer"));
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_EQ (xleftovers(), StringArray());
            // Puts the full limit back, so that in the second half only the blocked target can
            // stop the push.
            XTaldorControlDevice::C_settings.maxPanelFileBytes = XCabrelonPanelConfig::C_maxPanelConfigSize;

            // A folder with content where the push file goes: the save is refused.
            const File blocker = PanelSteps::XgetPushFile (C_unitID, twin.kind->pushFileName);
            // Creating the child also creates the folder. A folder with content cannot be replaced
            // by a file.
            blocker.getChildFile ("keep").create();
            // The failed push released the image list, so a new compile is needed. Without it the
            // push would end with the row 68 line before it came to the save.
            ASSERT_TRUE (xcompile (*device).result);
            message.clear();
            {
                XLogCapture log;
                EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
            }
            EXPECT_EQ (message, xline (74, "Foyer"));
            EXPECT_TRUE (pushed.isEmpty());
            EXPECT_EQ (korveltest::tempsBeside (blocker), StringArray());
            // The folder has content, so a plain delete would not remove it.
            blocker.deleteRecursively();
            EXPECT_EQ (xtakeCommands (twin, 0), StringArray());
        }
    }

    // The save file holds the pages' passwords: a save that fails after it was made leaves
    // nothing of it behind.
    TEST_F (XPanelDeviceFixture, AFailedSaveRemovesItsTemporaryFile)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, nullptr);
            xaddPage (*device, "Main");
            const File blocked = data.XgetFile ("blocked");
            blocked.getChildFile ("keep").create();     // a folder with content: the rename fails

            XLogCapture log;
            EXPECT_FALSE (twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (blocked)
                                         : static_cast<XCabrelonPCDevice&> (*device).XsavePCDeviceXML (blocked));
            // The line names the kind's own save method, and one failed save must log it once.
            EXPECT_EQ (log.XcountErrorLines (String (twin.kind->className) + "::" + twin.kind->saveName + ": Refused target, nothing written"), 1);
            // The temporary file is made beside its target, so that is where a remainder would be
            // found.
            EXPECT_EQ (korveltest::tempsBeside (blocked), StringArray());
            blocked.deleteRecursively();
        }
    }

    // Only a save that succeeds leaves the device not modified: one whose target cannot be
    // replaced, or whose write a control refuses after others were written, leaves every mark
    // as it was, a clear one clear; the next save that succeeds clears them all.
    TEST_F (XPanelDeviceFixture, AFailedSaveLeavesEveryModifiedMarkAsItWas)
    {
        // Two separate reasons for a failed save; each row below uses exactly one of them.
        struct XRow
        {
            const char* name;
            bool refusingControl;
            bool blockedTarget;
        };
        const XRow rows[] = {
            { "the target cannot be replaced", false, true },
            { "a control refuses its write", true, false },
        };
        for (const auto& twin : C_twins)
            for (const auto& row : rows)
            {
                SCOPED_TRACE (String (twin.name) + ", " + row.name);
                auto device = xmakeDevice (twin, nullptr);
                ASSERT_NE (device, nullptr);
                auto* page = xaddPage (*device, "Main");
                ASSERT_NE (page, nullptr);
                auto* other = xaddPage (*device, "Second");
                ASSERT_NE (other, nullptr);
                int componentID = 20;
                for (const KorvelObjectID id : { (KorvelObjectID) 112000, (KorvelObjectID) 112003, (KorvelObjectID) 112006 })
                {
                    auto control = xread<XControlBaseComponent> (id, "X=\"8\"");
                    ASSERT_NE (control, nullptr);
                    // The three controls get the component IDs 21, 22 and 23, so they differ from
                    // each other.
                    control->XsetComponentID ((unsigned short) ++componentID);
                    page->XaddChild (control.release());
                }
                XRefusingControl* refusing = nullptr;
                // The refusing control goes on the second page. By the time it is asked to write,
                // the first page and its controls have already been written, so marks cleared
                // along the way would show up.
                if (row.refusingControl)
                    other->XaddChild (refusing = XPanelTest::xinitialise (new XRefusingControl()));

                // Sets the mark throughout the device, so that a mark lost in the failed save
                // becomes visible.
                device->XpropagateChildModifiedState (true);
                // Index 0 is the image button from xaddPage, so index 1 is the first of the three
                // controls added here. Its mark is cleared, to show that a failed save does not
                // set marks either.
                auto* clear = dynamic_cast<XComponent*> (page->XgetAllChildrenArray()[1]);
                ASSERT_NE (clear, nullptr);
                clear->XsetModifiedState (false);

                // Every mark of the device, its pages and their controls, in order.
                const auto marks = [&]
                {
                    // The order is fixed: the device, the first page, its controls, the second
                    // page, its controls. The checks below rely on these positions.
                    Array<bool> taken { device->XisModified() };
                    for (auto* holder : { page, other })
                    {
                        taken.add (holder->XisModified());
                        for (auto* child : holder->XgetAllChildrenArray())
                            if (auto* component = dynamic_cast<XComponent*> (child))
                                taken.add (component->XisModified());
                    }
                    return taken;
                };
                const Array<bool> before = marks();
                // One device, two pages, four controls on the first page and one on the second
                // make 8; the refusing control is the ninth.
                ASSERT_EQ (before.size(), row.refusingControl ? 9 : 8);
                // Position 3 is the cleared control, after the device, the first page and the
                // image button.
                EXPECT_FALSE (before[3]);

                const File blocked = data.XgetFile ("blocked");
                if (row.blockedTarget)
                    blocked.getChildFile ("keep").create();     // a folder with content: the rename fails
                // The same target is used for the failing save and for the one that has to
                // succeed, so both rows end with a file at the path that failed or was refused
                // before.
                const File target = row.blockedTarget ? blocked : data.XgetFile ("marks.xml");
                const auto save = [&]
                {
                    XLogCapture log;
                    return twin.rawRanges ? static_cast<XCabrelonTouchDevice&> (*device).XsaveTouchDeviceXML (target)
                                          : static_cast<XCabrelonPCDevice&> (*device).XsavePCDeviceXML (target);
                };
                EXPECT_FALSE (save());
                EXPECT_EQ (marks(), before);
                // Frees the path for the second save in the blocked row. In the other row the
                // folder was not made and there is nothing to delete.
                blocked.deleteRecursively();

                if (refusing != nullptr)
                    refusing->refuse = false;
                EXPECT_TRUE (save());
                // As many false entries as marks were taken: after the save that succeeds, no mark
                // may be left set.
                Array<bool> cleared;
                cleared.insertMultiple (0, false, before.size());
                EXPECT_EQ (marks(), cleared);
                target.deleteRecursively();
            }
    }

    TEST_F (XPanelDeviceFixture, DefaultPageAndEditorsFollowTheKind)
    {
        for (const auto& twin : C_twins)
        {
            SCOPED_TRACE (twin.name);
            auto device = xmakeDevice (twin, nullptr);
            // No name is set here, unlike in xaddPage, so the name the device gives to its first
            // page can be checked.
            auto* page = device->XcreateDefaultChild();
            ASSERT_NE (page, nullptr);
            EXPECT_TRUE (twin.kind->isPage (page));
            EXPECT_EQ (dynamic_cast<XControlPanelContainer*> (page)->XgetComponentName(), "Page 1");
            // The device has already added the page to itself; adding the returned pointer again
            // would put it in twice.
            EXPECT_EQ (device->XgetAllChildrenArray(), Array<XBaseObject*> (page));

            // Editors in display order, one per page of the kind; anything else is skipped.
            auto* second = device->XcreateDefaultChild();
            auto* third = device->XcreateDefaultChild();
            device->XaddChild (XPanelTest::xinitialise (new XPanelTest::XTestPanelControl()));
            // Moves the third page to the front, so the display order becomes third, page, second
            // and no longer matches the order of creation.
            device->XinsertChildDisplayOrder (third, 0);
            // A gap in the orders, as a file may give it: the page past it gets its editor too.
            second->XsetDisplayOrder (9);

            std::vector<const void*> editedPages;
            // Takes the place of the factory for the kind's editor ID. It notes the data pointer,
            // which is the page the editor is for, and returns a simple leaf, so no real editor is
            // built. The lambda refers to local variables, so it has to be removed before they go
            // out of scope.
            XBaseObject::XsetTestObjectMaker ([&] (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                if (id != twin.kind->editorObjectID)
                    return nullptr;
                editedPages.push_back (data);
                return new XModelTest::XTestLeaf();
            }, { twin.kind->editorObjectID });

            // Starts as single, so the multi-page value afterwards must have been written by the
            // device.
            auto panelType = KorvelEditingPanelSingle;
            Array<XBaseObject*> editors;
            // The editors belong to the caller, hence the loop that deletes them below.
            EXPECT_TRUE (device->XcreateObjectEditor (nullptr, panelType, editors));
            EXPECT_EQ (panelType, KorvelEditingPanelMultiPage);
            EXPECT_EQ (editors.size(), 3);
            // The pointers are in display order. The second page, with order 9 behind a gap, comes
            // last and is not dropped.
            EXPECT_EQ (editedPages, std::vector<const void*> ({ third, page, second }));
            for (auto* editor : editors)
                delete editor;

            // Cleared so that the next check sees only the page of the single editor.
            editedPages.clear();
            std::unique_ptr<XBaseObject> single (device->XcreateObjectEditorForChild (nullptr, second));
            EXPECT_NE (single, nullptr);
            EXPECT_EQ (editedPages, std::vector<const void*> { second });
            // Puts the usual test maker back while the captured variables still exist; otherwise a
            // later object creation would call a lambda whose references are gone.
            XBaseObject::XsetTestObjectMaker (&XModelTest::xmakeTestObject);

            // Not added to the device, so asking for its editor has to give null and one log line.
            XPanelTest::XTestPanelControl stranger;
            XLogCapture log;
            EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
            EXPECT_EQ (log.XcountErrorLines (String (twin.kind->className) + "->XcreateObjectEditorForChild: Child not found!"), 1);
        }
    }

    //==============================================================================
    // The shared steps.
    TEST (XCabrelonPanelDeviceSteps, APushFileIsOwnerOnlyBeforeItIsWrittenAndGoneOnEveryPath)
    {
        XDefinitionTest::XDataFolderScope data;
        // The file name is the unit's ID followed by "temp_" and the kind's file name, so ID 512
        // gives "512temp_PanelSchematic.xml". The ID keeps push files for different units apart.
        const File file = PanelSteps::XgetPushFile (512, "PanelSchematic.xml");
        EXPECT_EQ (file.getFileName(), "512temp_PanelSchematic.xml");
        EXPECT_EQ (file.getParentDirectory(), data.folder);

        // The two flags decide what the save and the read callback return; the text is the line
        // expected from the shared step.
        struct Row { const char* name; bool saves; bool reads; String line; };
        const Row rows[] = {
            { "saved and read", true, true, {} },
            { "not saved", false, true, xline (70, "Mini") },
            { "not read back", true, false, xline (68, "Mini") },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            // Puts an old file at the path, which the step has to remove before it calls the save.
            file.replaceWithText ("left from before");
            // Minus one is not a valid outcome, so the check for 0 at the end also fails if the
            // save callback was not called.
            int modeAtSave = -1;
            String readText;
            String message;
            // The step calls the save, then the read if the save succeeded, and removes the file
            // in the end. The literal passed after the callbacks is the line for a failed save, so
            // the caller decides which one is shown; the row for it here is 70, while the panel
            // devices give row 74.
            const bool result = PanelSteps::XwritePushFile (
                file,
                [&] (const File& target)
                {
                    // The leftover is never taken for this push's file: the save makes it anew.
                    EXPECT_FALSE (target.exists());
                    // When the row does not save, the && stops before the writer and no file is
                    // made.
                    const bool saved = row.saves
                                       && XTaldorControlDevice::XwriteDeviceFile (target, KorvelXMLTypeMiniPanel, "Writer",
                                                                                  [] (FileOutputStream& s) { return XXMLUtility::XappendText (&s, "secret"); },
                                                                                  false);
                    // The mode has to be taken here, inside the callback, because the file is gone
                    // when the step returns. A failed save has no file to look at and counts as 0.
                    modeAtSave = saved ? XTaldorControlTest::xothersMode (target) : 0;
                    return saved;
                },
                [&] (const File& target) { readText = target.loadFileAsString(); return row.reads; },
                PanelSteps::C_saveDesignErrorLiteral, "Mini", message);

            EXPECT_EQ (result, row.saves && row.reads);
            EXPECT_EQ (message, row.line);
            EXPECT_EQ (modeAtSave, 0);
            // The text was read in both rows that saved, including the one whose read callback
            // then reports failure. In the row that did not save it stays empty, which shows that
            // the read was not called.
            EXPECT_EQ (readText.contains ("secret"), row.saves);
            // Holds for all three rows: the file is removed after a success as well as after
            // either failure.
            EXPECT_FALSE (file.exists());
        }
    }

    TEST (XCabrelonPanelDeviceSteps, AFailedCompileEndsWithStatus2AOneLineAndTheImagesReleased)
    {
        // Before and after are the status going in and the one expected back; released tells
        // whether the second callback has to be called.
        struct Row { const char* name; bool result; String stepLine; KorvelResultStatus before, after; String message; bool released; };
        // A success keeps the warning it was given, so the step does not reset a status to OK.
        // Both failures end with the error status, whether they began with OK or with a warning.
        const Row rows[] = {
            { "success", true, {}, KorvelResultStatusWarning, KorvelResultStatusWarning, {}, false },
            { "silent failure", false, {}, KorvelResultStatusOK, KorvelResultStatusError, XLiteral::XgetString (71) + "SM0001\n", true },
            { "failure with its line", false, "step line\n", KorvelResultStatusWarning, KorvelResultStatusError, "step line\n", true },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            auto status = row.before;
            // The message is not empty when the step starts. In the silent failure the
            // internal-error line is still expected, so whether the step gave a line has to be
            // judged by what was added and not by whether the message is empty.
            String message ("earlier\n");
            bool released = false;
            // The first callback does the work and may add a line; the second releases the images
            // and is to be called only after a failure. The code "SM0001" ends the internal-error
            // line when the first callback added none.
            EXPECT_EQ (PanelSteps::XrunCompile ("SM0001", status, message,
                                                [&] { message << row.stepLine; return row.result; },
                                                [&] { released = true; }),
                       row.result);
            EXPECT_EQ (status, row.after);
            // With a line from the callback, that line alone follows the earlier text; the
            // internal-error line must not be added as well.
            EXPECT_EQ (message, "earlier\n" + row.message);
            EXPECT_EQ (released, row.released);
        }
    }
}
