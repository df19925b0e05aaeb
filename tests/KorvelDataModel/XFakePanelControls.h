#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

/*  Stand-ins for the panel controls and the modules a page works with, until those classes are
    built: each control records what a page asked of it and answers from a few settings that
    its copies take along. */
namespace XFakePanel
{
    // Element IDs that no row of the object-ID table makes; the test maker makes them.
    constexpr KorvelObjectID C_controlID = 6200001;
    constexpr KorvelObjectID C_graphID = 6200002;
    constexpr KorvelObjectID C_drawingID = 6200003;
    constexpr KorvelObjectID C_miniControlID = 6200004;

    // What a control answers: its configuration, copied along with it.
    struct XControlSettings
    {
        String moduleDefinitionName;
        bool useAux = false;
        int parameterCount = 1;
        int dspDeviceType = 0;
        unsigned char channelID = 0;
    };

    // What a page told a control.
    struct XControlRecord
    {
        int moduleID = -1;
        int deviceProjectID = -1;
        String moduleName = "<unset>";
        int dspType = -1;
        int channel = -1;
        int aux = -1;
        int offset = -1;
        int rawMaximum = -1;
        int disabled = -1;          // -1 never told, else 0 or 1
        int hashRegenerations = 0;
        int offlineConnections = 0;
        XCompilableComponent* offlineModule = nullptr;
        int bandCount = -1;
        int bindings = 0;           // XupdateDSPParameterPhysicalDeviceID calls
    };

    template <typename ControlBase>
    class XFakeControlBase : public ControlBase
    {
    public:
        XControlSettings settings;
        XControlRecord record;

        void XobjectClone (XBaseObject* target, bool flag) override
        {
            ControlBase::XobjectClone (target, flag);
            if (auto* other = dynamic_cast<XFakeControlBase*> (target))
                other->settings = settings;
        }

        void XsynchronizeWithRemoteDSPValue() override {}
        bool Xis3rdPartyControl() const override                 { return false; }
        bool XisGenericControl() const override                  { return false; }
        bool XisLuaDriverControl() const override                { return false; }
        bool Xsupport3rdPartyPeriodicRead() const override       { return false; }
        void XdetermineGenericProtocol (Array<unsigned int>&) override {}
        void XdetermineGenericProtocol (StringArray&, Array<unsigned int>&, Array<XDeviceGenericParameterID*>&) override {}
        void XdetermineLuaDriverProtocol (Array<unsigned int>&) override {}
        void XdetermineLuaDriverProtocol (StringArray&, Array<unsigned int>&, Array<XDeviceGenericParameterID*>&) override {}
        void XdetermineTaldorDeviceList (Array<int64>&) override {}
        void XupdateTaldorControlObjectTargetDeviceID (short, int64) override {}
        void XupdateUIObjectLuaDriverID (KorvelObjectID) override {}
        void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>&) override {}
        bool XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&,
                                                  XDeviceDSPTypeMap&) override
        {
            ++record.bindings;
            return true;
        }
        XDSPParameterID* XgetFirstControlParamID() override      { return nullptr; }

        String XgetDSPParameterModDefName() override             { return settings.moduleDefinitionName; }
        bool XIsUseAux() override                                { return settings.useAux; }
        int XgetNumberOfDSPParameters() override                 { return settings.parameterCount; }
        int XgetDSPDeviceType() override                         { return settings.dspDeviceType; }
        unsigned char XgetDSPParameterChannelID() override       { return settings.channelID; }
        void XsetDSPParameterChannelID (unsigned char id) override       { record.channel = id; settings.channelID = id; }
        void XsetDSPParameterAuxID (unsigned char id) override           { record.aux = id; }
        void XsetAWDSPParameterOffset (int offset) override              { record.offset = offset; }
        void XsetAWDSPParameterModuleName (const String& name) override  { record.moduleName = name; }
        void XsetDSPParameterModuleID (unsigned short id) override       { record.moduleID = id; }
        void XsetDSPParameterDeviceProjectID (unsigned short id) override { record.deviceProjectID = id; }
        void XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType type) override { record.dspType = type; }
        void XsetUIRawMaxValue (int maximum) override                    { record.rawMaximum = maximum; }
        void XsetOnlineControlDisabled (bool disabled) override          { record.disabled = disabled ? 1 : 0; }
        void XregenerateDSPParamHash() override                          { ++record.hashRegenerations; }
        void XconnectOfflineDataValueMode (XCompilableComponent* module) override
        {
            ++record.offlineConnections;
            record.offlineModule = module;
        }

        bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override
        {
            return XXMLUtility::XappendText (stream, "\n<COMPONENT")
                && ControlBase::XupdateXML (stream, first, second, third)
                && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
        }
    };

    using XFakeControl = XFakeControlBase<XControlBaseComponent>;

    class XFakeGraph : public XFakeControlBase<XControlGraphComponent>
    {
    public:
        void XsetNumberOfFrequencyBand (unsigned char bands) override    { record.bandCount = bands; }
    };

    // A mini control writes its records as the panel controls do: one per (device, address),
    // devices outside for a control of all devices, a blank record without addresses, and
    // nothing for a pair met when the table is full.
    class XFakeMiniControl : public XFakeControlBase<XControlMiniControlComponent>
    {
    public:
        struct XAddress
        {
            int64 deviceID;
            uint16 moduleID;
            unsigned char parameterID;
        };

        Array<XAddress> addresses;
        bool allDevices = false;
        unsigned char controllerID = 0;
        bool failWriting = false;
        Array<int64> devicesGiven;

        bool XfillMiniPanelConfigBuffer (const Array<int64>& deviceIDs, XCabrelonMiniPanelConfig& config) override
        {
            devicesGiven = deviceIDs;
            if (failWriting)
                return false;

            if (addresses.isEmpty())
                return config.XcheckMiniPanelBufferFull() || (config.XwriteBlankControlItem() && config.XcommitDataPosition());

            auto writePair = [&] (int64 device, const XAddress& address)
            {
                if (config.XcheckMiniPanelBufferFull())
                    return true;
                return config.XwriteDeviceID ((uint64) device) && config.XwriteModuleData (address.moduleID, 1, "Mixer")
                    && config.XwriteParamData (0, 0, address.parameterID) && config.XwriteDSPData (100, 0, 1, 50)
                    && config.XwriteControllerID (controllerID) && config.XwriteReverseStatus (false)
                    && config.XcommitDataPosition();
            };

            if (allDevices)
            {
                for (auto device : deviceIDs)
                    for (const auto& address : addresses)
                        if (! writePair (device, address))
                            return false;
                return true;
            }

            for (const auto& address : addresses)
                if (! writePair (address.deviceID, address))
                    return false;
            return true;
        }
    };

    // A drawing element: expandable, but no control.
    class XFakeDrawing : public XDragableComponent
    {
    public:
        bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override
        {
            return XXMLUtility::XappendText (stream, "\n<COMPONENT")
                && XDragableComponent::XupdateXML (stream, first, second, third)
                && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
        }
    };

    // A module a page is expanded for.
    class XFakeModule : public XCompilableComponent
    {
    public:
        XFakeModule (const String& name, const String& definitionName, unsigned short deviceProjectID,
                     KorvelDSPType dspType, unsigned short componentID)
            : definition (definitionName), projectID (deviceProjectID), type (dspType)
        {
            XsetName (name);
            XsetComponentID (componentID);
        }

        String XgetModuleDefinitionName() override                  { return definition; }
        KorvelDSPType XgetDSPDeviceType() override                  { return type; }
        unsigned short XgetAssociatedDeviceProjectID() override     { return projectID; }
        void XpropagateParentModifiedState (bool modified) override { parentModified = modified; }

        bool parentModified = false;

    private:
        String definition;
        unsigned short projectID;
        KorvelDSPType type;
    };

    // Makes the stand-ins; any other ID makes nothing.
    inline XBaseObject* xmakeFake (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        switch (id)
        {
            case C_controlID:       return new XFakeControl();
            case C_graphID:         return new XFakeGraph();
            case C_drawingID:       return new XFakeDrawing();
            case C_miniControlID:   return new XFakeMiniControl();
            default:                return nullptr;
        }
    }

    // What a saved page file holds: its header's XML type, the permission bits of the file and
    // its text.
    struct XSavedPageFile
    {
        int xmlType = 0;
        int permissions = -1;
        String text;
    };

    inline XSavedPageFile xinspectPageFile (const File& file)
    {
        XSavedPageFile saved;
        String consoleApp, appVersion;
        KorvelOemID oem {};
        saved.xmlType = XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem);
        struct stat info {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0)
            saved.permissions = (int) (info.st_mode & 0777);
        saved.text = file.loadFileAsString();
        return saved;
    }

    // Sets an element's attributes as if it had been read from `attributes` (a page file's
    // attribute text, e.g. "PER_INPUT=\"TRUE\" Y=\"100\"").
    inline void xloadAttributes (XBaseObject& object, const String& attributes)
    {
        String error;
        auto element = XXMLReader::XparseText ("<COMPONENT " + attributes + "/>", error);
        ASSERT_NE (element, nullptr) << error;
        ASSERT_TRUE (object.XloadXMLAttribute (element.get()));
    }
}
