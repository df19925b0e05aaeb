#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include <memory>
#include <vector>

namespace XControlBaseTest
{
    // A value proxy that records the user's values handed to it and takes the device's side from
    // the test; made through the proxy manager's maker seam.
    class XRecordingProxy : public XDSPProxy
    {
    public:
        struct XWrite
        {
            var value;
            bool force;
            int interval;
        };

        bool XupdateNetwork (var& value, bool force, int interval) override
        {
            writes.push_back ({ value, force, interval });
            return true;
        }

        // The two-argument form leaves the write interval as it is: recorded as -1.
        bool XupdateNetwork (var& value, bool force) override
        {
            writes.push_back ({ value, force, -1 });
            return true;
        }

        // Keeps a copy of an own-processor address, as the processor family's proxy does.
        void XinitializeDSPProxyObject (XDSPParameterID* address) override
        {
            XDSPProxy::XinitializeDSPProxyObject (address);
            if (auto* own = dynamic_cast<XDSPKorvelParameterID*> (address))
            {
                auto copy = std::make_unique<XDSPKorvelParameterID>();
                copy->XcopyFromIDObject (own);
                ownAddress = std::move (copy);
            }
        }

        // The device's side: a reported value, the online state and the confirmation.
        void xreport (const var& value, bool online, bool validated)
        {
            var reported (value);
            XDSPProxy::XupdateUIObject (reported);
            XsetProxyOnlineStatus (online);
            if (validated)
                XsetProxyValueValidated();
        }

        std::vector<XWrite> writes;

    protected:
        bool xDSPWrite() override                                 { return true; }
        bool xDSPRead() override                                  { return true; }
        std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override { return {}; }
    };

    // A fresh proxy manager that makes recording proxies, each kept in `made`; the request whose
    // number (counted in `asked`) equals `refused` gets none, as when no proxy can be made.
    inline void xinstallRecordingProxyMaker (std::vector<XRecordingProxy*>& made, int& asked, const int& refused)
    {
        XDSPProxyManager::XclearInstance();
        XDSPProxyManager::XsetTestProxyMaker ([&made, &asked, &refused] (KorvelObjectID) -> XBaseObject*
        {
            if (refused == ++asked)
                return nullptr;
            auto* proxy = new XRecordingProxy();
            made.push_back (proxy);
            return proxy;
        });
    }
}
