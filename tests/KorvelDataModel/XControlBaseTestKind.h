#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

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
        using XControlBaseComponent::xexpandToAllDeviceDSPParameterList;
        using XControlBaseComponent::xgetGraphControlID;
        using XControlBaseComponent::allDeviceIDs;
        using XControlBaseComponent::allDSPTypes;
        using XControlBaseComponent::parameterKeySet;
        using XControlBaseComponent::graphSlots;
        using XControlBaseComponent::dspRawValue;
        using XControlBaseComponent::uiRawValue;
        using XControlBaseComponent::controlType;

        void XpropagateParentModifiedState (bool modified) override
        {
            ++modifiedCalls;
            XControlBaseComponent::XpropagateParentModifiedState (modified);
        }

        int modifiedCalls = 0;
    };

    // Makes the test kind; any other ID makes nothing.
    inline XBaseObject* xmakeTestKind (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        return id == C_testKindID ? new XTestControlKind() : nullptr;
    }
}
