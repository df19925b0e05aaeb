#pragma once

#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"

// A point kind and its link kind for the connectivity tests: the point writes the system
// element name of its behaviour, the link the element LNK.
namespace XModelTest
{
    class XTestWire : public XLink
    {
    public:
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "LNK", [&] { return XLink::XupdateXML (s, a, b, c); });
        }
    };

    class XTestPort : public XIO
    {
    public:
        explicit XTestPort (KorvelObjectID wireKind) : wireID (wireKind) {}

        KorvelObjectID XgetLinkObjectID() override    { return wireID; }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            const String* names[] = { C_SystemAllowedInputIO, C_SystemAllowedOutputIO, C_SystemAllowedInputOutputIO };
            return ! failWrite && xwriteElement (s, names[jlimit (0, 2, XgetPointBehavior())][0].toRawUTF8(),
                                                 [&] { return XIO::XupdateXML (s, a, b, c); });
        }

        const KorvelObjectID wireID;
        bool failWrite = false;
    };
}
