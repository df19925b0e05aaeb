#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "support/FakeProjectContainer.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/XXMLReader.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/*  A small control kind of the tests' own: the control base as it stands, with the inner steps
    and lists a test needs to reach. Every panel control kind derives from the base this way. */
namespace XControlBaseTest
{
    // An element ID that no row of the object-ID table makes.
    constexpr KorvelObjectID C_testKindID = 6200101;

    class XTestControlKind : public XControlBaseComponent
    {
    public:
        XTestControlKind()
        {
            XreMapObjectID (C_testKindID);
            XobjectInitialize();
        }

        using XControlBaseComponent::xforceUpdateDisplayString;
        using XControlBaseComponent::xupdateLuaControlParameterMaxMinFromUI;
        using XControlBaseComponent::xexpandToAllDeviceDSPParameterList;
        using XControlBaseComponent::xgetGraphControlID;
        using XControlBaseComponent::parameterList;
        using XControlBaseComponent::allDeviceIDs;
        using XControlBaseComponent::allDSPTypes;
        using XControlBaseComponent::parameterKeySet;
        using XControlBaseComponent::graphSlots;
        using XControlBaseComponent::dspRawValue;
        using XControlBaseComponent::uiRawValue;
        using XControlBaseComponent::controlType;
        using XControlBaseComponent::writeUnchanged;
        using XControlBaseComponent::dataValueMode;
        using XControlBaseComponent::proxyList;
        using XControlBaseComponent::showUnit;

        void XpropagateParentModifiedState (bool modified) override
        {
            ++modifiedCalls;
            XControlBaseComponent::XpropagateParentModifiedState (modified);
        }

        int modifiedCalls = 0;
    };

    // A project that names every module "Mixer<module ID>" and every parameter "Gain<number>";
    // its devices are the children a test adds.
    class XNamingProject : public korveltest::FakeProjectContainer
    {
    public:
        const String& XgetProjectCompanyName() override       { return none; }
        const String& XgetProjectCompanyAddress() override    { return none; }
        const String& XgetProjectAuthor() override            { return none; }
        String XgetProjectDeviceModuleName (unsigned short, unsigned short module) override
        {
            return "Mixer" + String (module);
        }
        String XgetProjectDeviceModuleParamName (unsigned short, unsigned short, unsigned char parameter) override
        {
            return "Gain" + String ((int) parameter);
        }
        unsigned short XgetProjectOptionMasterDevicePermID (int) override    { return 0; }
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return nullptr; }
        String none;
    };

    // A control's view that records every call with the control and its argument.
    struct XRecordingControlListener : public XControlComponentListener
    {
        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* control, bool online) override
        {
            calls.push_back ({ control, online ? "online true" : "online false" });
        }

        void XcontrolComponentValueChangedHandler (XBaseObject* control) override
        {
            calls.push_back ({ control, "value" });
        }

        // The calls about the control, in order.
        std::vector<std::string> of (const XBaseObject* control) const
        {
            std::vector<std::string> found;
            for (const auto& [caller, what] : calls)
                if (caller == control)
                    found.push_back (what);
            return found;
        }

        std::vector<std::pair<const XBaseObject*, std::string>> calls;
    };

    // Makes the test kind; any other ID makes nothing.
    inline XBaseObject* xmakeTestKind (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        return id == C_testKindID ? new XTestControlKind() : nullptr;
    }

    inline std::unique_ptr<XmlElement> xparseControlElement (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << error << "\n" << text;
        return element;
    }

    // A control's element with the attributes and children.
    inline String xcontrolElement (const String& attributes, const String& children = {})
    {
        return "<COMPONENT DEF_ID=\"" + String (C_testKindID) + "\" " + attributes + ">" + children + "</COMPONENT>";
    }

    // The test kind as a control bound to a 3rd-party address: the address's DSP range and
    // decimals, the control's UI range.
    inline std::unique_ptr<XTestControlKind> xthirdPartyControl (int dspMin, int dspMax, int decimals, int uiMin, int uiMax)
    {
        auto control = std::make_unique<XTestControlKind>();
        control->XcreateInitial3rdPartyControlParameter();
        auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (control->XgetFirstControlParamID());
        EXPECT_NE (address, nullptr);
        bool changed = false;
        // The maximum twice: each end refuses to cross the other's old value.
        address->XsetDSPMax (dspMax, changed);
        address->XsetDSPMin (dspMin, changed);
        address->XsetDSPMax (dspMax, changed);
        address->XsetNumOfDecimal (decimals, changed);
        control->XsetUIRawMaxValue (uiMax);
        control->XsetUIRawMinValue (uiMin);
        return control;
    }

    // A project that gives every module and parameter the same names and puts its scheduler
    // and controller options on the devices a test chooses (0: none has the option).
    class XControlTestProject : public korveltest::FakeProjectContainer
    {
    public:
        const String& XgetProjectCompanyName() override       { return none; }
        const String& XgetProjectCompanyAddress() override    { return none; }
        const String& XgetProjectAuthor() override            { return none; }
        String XgetProjectDeviceModuleName (unsigned short, unsigned short) override                    { return moduleName; }
        String XgetProjectDeviceModuleParamName (unsigned short, unsigned short, unsigned char) override { return parameterName; }
        unsigned short XgetProjectOptionMasterDevicePermID (int option) override
        {
            return option == 0 ? schedulerMaster : option == 1 ? controllerMaster : (unsigned short) 0;
        }
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return nullptr; }

        String moduleName { "Mixer" }, parameterName { "Gain" }, none;
        unsigned short schedulerMaster = 0, controllerMaster = 0;
    };

    // A fixture with one DSP module definition in the library, given as its element.
    class XDefinitionFixture : public XModelTest::XModelFixture
    {
    protected:
        XDefinitionFixture (const char* definitionText, KorvelObjectID definitionID) : text (definitionText), id (definitionID) {}

        void SetUp() override
        {
            XModelTest::XModelFixture::SetUp();
            XDSPTest::xinstallDSPDefinition (text);
        }

        void TearDown() override
        {
            XDSPTest::xremoveDSPDefinition (id);
            XModelTest::XModelFixture::TearDown();
        }

        // A control read from the element; the read's result is the expected one.
        static std::unique_ptr<XTestControlKind> xread (const String& element, bool expected = true)
        {
            auto parsed = xparseControlElement (element);
            auto control = std::make_unique<XTestControlKind>();
            if (parsed != nullptr)
                EXPECT_EQ (control->XloadXML (parsed.get()), expected) << element;
            return control;
        }

    private:
        const char* text;
        KorvelObjectID id;
    };
}
