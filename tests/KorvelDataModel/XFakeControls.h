/*
 * Provides fake controls that answer a page's queries from values a test sets and write the calls
 * that matter into a shared journal. Because the controls of a test append to the same list, the
 * journal shows the order of calls across controls and not just within one. The button variant
 * builds on the same template and adds a picture that is either entered into an image list or
 * refused.
 */
#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "XFakeExpansionHooks.h"
#include <gtest/gtest.h>
#include <memory>

/*  Stand-ins for the panel controls, which are built later: a control that records every call a
    page makes of it in one journal shared by the controls of a test ("name:call"), and a button
    control that enters one picture into a panel image list or fails as told. */
namespace XFakeControls
{
    // Templated on the base so that the same recording overrides serve plain controls and button
    // controls alike.
    template <typename ControlBase>
    class XFakeControlOf : public XFakePanel::XExpansionHooksOf<ControlBase>
    {
    public:
        // Only a reference to the journal is kept, so the list must outlive the controls that
        // write to it.
        XFakeControlOf (StringArray& sharedJournal, const String& controlName) : journal (sharedJournal), name (controlName) {}

        void XsynchronizeWithRemoteDSPValue() override    { xnote ("sync"); }
        // The four yes-or-no queries return the public flags below and leave no journal entry, so
        // a page may ask them any number of times without disturbing an expected call list.
        bool Xis3rdPartyControl() const override          { return thirdParty; }
        bool XisGenericControl() const override           { return generic; }
        bool XisLuaDriverControl() const override         { return luaDriver; }
        bool Xsupport3rdPartyPeriodicRead() const override { return periodic; }

        void XdetermineGenericProtocol (Array<unsigned int>& protocolIDs) override
        {
            xnote ("protocols");
            // Controls that share a protocol ID leave a single entry in the list.
            protocolIDs.addIfNotAlreadyThere (protocolID);
        }
        void XdetermineGenericProtocol (StringArray& ips, Array<unsigned int>& protocolIDs,
                                        Array<XDeviceGenericParameterID*>& parameters) override
        {
            xnote ("protocolDevices");
            // Here the address is the key, not the protocol ID. The three arrays grow together, so
            // one index describes one device in all of them; the null parameter keeps them the
            // same length. For an address already listed, the first control's protocol ID stays.
            if (! ips.contains (ip))
            {
                ips.add (ip);
                protocolIDs.add (protocolID);
                parameters.add (nullptr);
            }
        }
        void XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs) override
        {
            xnote ("drivers");
            // Driver IDs come from the same protocolID field as the protocols; only the journal
            // entry tells which of the two was asked for.
            driverIDs.addIfNotAlreadyThere (protocolID);
        }
        void XdetermineLuaDriverProtocol (StringArray& ips, Array<unsigned int>& driverIDs,
                                          Array<XDeviceGenericParameterID*>& parameters) override
        {
            xnote ("driverDevices");
            if (! ips.contains (ip))
            {
                ips.add (ip);
                driverIDs.add (protocolID);
                parameters.add (nullptr);
            }
        }
        void XdetermineTaldorDeviceList (Array<int64>& deviceIDs) override
        {
            xnote ("taldorDevices");
            deviceIDs.addIfNotAlreadyThere (physicalID);
        }
        void XupdateTaldorControlObjectTargetDeviceID (short projectID, int64 physical) override
        {
            // For a control named "a", project ID 7 and physical ID 99 this gives "a:target 7 99".
            xnote ("target " + String (projectID) + " " + String (physical));
        }
        void XupdateUIObjectLuaDriverID (KorvelObjectID driverID) override
        {
            xnote ("driver " + String (driverID));
        }
        void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& map) override
        {
            xnote ("driverByDevice " + String (map.size()));
        }
        bool XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& ids, XDeviceIDMap& all, XDeviceGenericParameterMap&,
                                                  XDeviceDSPTypeMap&) override
        {
            // Only the sizes of the first two maps are noted; the maps themselves stay unchanged.
            xnote ("compile " + String (ids.size()) + " " + String (all.size()));
            return true;
        }
        XDSPParameterID* XgetFirstControlParamID() override    { return nullptr; }

        // With these defaults a control answers no to each of the queries, so a test sets just the
        // flags it is about.
        bool thirdParty = false, generic = false, luaDriver = false, periodic = false;
        unsigned int protocolID = 0;
        String ip;
        int64 physicalID = 0;

    protected:
        void xnote (const String& call)    { journal.add (name + ":" + call); }

    private:
        StringArray& journal;
        String name;
    };

    using XFakeControl = XFakeControlOf<XControlBaseComponent>;

    // A button control with one picture: it enters the picture and takes the list's name for it,
    // or, told to fail, sets the status and message and gives false.
    class XFakeButton : public XFakeControlOf<XControlButtonComponent>
    {
    public:
        XFakeButton (StringArray& sharedJournal, const String& controlName, bool failing)
            : XFakeControlOf (sharedJournal, controlName), fails (failing)
        {
            // The picture is the six letters alone, without a terminating zero.
            picture.append ("button", 6);
        }

        bool XgenerateImageList (XCabrelonPanelImageConfig& config, KorvelResultStatus& status, String& message) override
        {
            // Noted before the failure check, so a refused attempt also appears in the journal.
            xnote ("images");
            if (fails)
            {
                status = KorvelResultStatusError;
                message = "a button's picture was not entered";
                return false;
            }
            // Reached on success only: after a failure pictureName is still empty and the list has
            // not been touched, while a success leaves status and message as the caller passed
            // them.
            pictureName = config.XsetNextImage (picture);
            return true;
        }

        MemoryBlock picture;
        String pictureName;

    private:
        bool fails;
    };
}
