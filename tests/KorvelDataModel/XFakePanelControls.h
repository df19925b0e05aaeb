#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "XCompilableStandIn.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "XFakeControls.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <gtest/gtest.h>
#include <functional>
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

    // A stand-in element as a page file holds it: its attributes and content in COMPONENT.
    inline bool xwriteComponent (FileOutputStream* stream, const std::function<bool()>& body)
    {
        return XXMLUtility::XappendText (stream, "\n<COMPONENT") && body()
            && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
    }

    // The page tests' stand-in control: the walk operations of the shared stand-in (its journal
    // its own), the expansion hooks, and the element a page file holds.
    struct XOwnJournal
    {
        StringArray journal;
    };

    template <typename ControlBase>
    class XFakeControlBase : private XOwnJournal,
                             public XFakeControls::XFakeControlOf<ControlBase>
    {
    public:
        XFakeControlBase() : XFakeControls::XFakeControlOf<ControlBase> (journal, "control") {}

        bool XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& ids, XDeviceIDMap& all, XDeviceGenericParameterMap& generic,
                                                  XDeviceDSPTypeMap& types) override
        {
            ++this->record.bindings;
            return XFakeControls::XFakeControlOf<ControlBase>::XupdateDSPParameterPhysicalDeviceID (ids, all, generic, types);
        }

        // The element itself is the control base's own COMPONENT element.
    };

    using XFakeControl = XFakeControlBase<XControlBaseComponent>;

    class XFakeGraph : public XFakeControlBase<XControlGraphComponent>
    {
    public:
        void XsetNumberOfFrequencyBand (unsigned char bands) override    { this->record.bandCount = bands; }
    };

    // A mini control writes its records as the panel controls do: one per (device, address),
    // devices outside for a control of all devices, a blank record without addresses, and
    // nothing but a count of what it left out for each record met when the table is full.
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
            recordsLeftOut = 0;
            if (failWriting)
                return false;

            auto writeRecord = [&] (const std::function<bool()>& write)
            {
                if (! config.XcheckMiniPanelBufferFull())
                    return write() && config.XcommitDataPosition();
                ++recordsLeftOut;
                return true;
            };

            if (addresses.isEmpty())
                return writeRecord ([&] { return config.XwriteBlankControlItem(); });

            auto writePair = [&] (int64 device, const XAddress& address)
            {
                return writeRecord ([&]
                {
                    return config.XwriteDeviceID ((uint64) device) && config.XwriteModuleData (address.moduleID, 1, "Mixer")
                        && config.XwriteParamData (0, 0, address.parameterID) && config.XwriteDSPData (100, 0, 1, 50)
                        && config.XwriteControllerID (controllerID) && config.XwriteReverseStatus (false);
                });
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
            return xwriteComponent (stream, [&] { return XDragableComponent::XupdateXML (stream, first, second, third); });
        }
    };

    // A module a page is expanded for.
    class XFakeModule : public XCompilableStandIn<XCompilableComponent>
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
