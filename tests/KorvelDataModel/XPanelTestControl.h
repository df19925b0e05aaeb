#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "XFakeControls.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>
#include <memory>
#include <vector>

/*  Stand-ins for the controls and drawing elements that pages walk, for the tests of the page
    kinds: each writes a known web piece in the frame of the web export, and the control keeps
    the parameter bindings and the Lua-driver binding that the pages ask about. */
namespace XPanelTest
{
    using XWebControlMap = XSizableComponent::XWebControlMap;

    // One object entry in the script and one HTML block, as every element's web writer does.
    inline bool xwriteWebObject (FileOutputStream* page, FileOutputStream* script, const String& kind,
                                 unsigned short componentID, int& objectIndex)
    {
        const String id = "X_" + String (componentID);
        String entry, block;
        entry << "G_objectList[" << objectIndex << "] =\n{\nobjType:\"" << kind << "\", objName:\"" << id << "\"\n};\n";
        block << "   <!-- " << kind << " -->\n<div id=\"" << id << "_Obj\"></div>\n";

        if (! XXMLUtility::XappendText (script, entry) || ! XXMLUtility::XappendText (page, block))
            return false;

        ++objectIndex;
        return true;
    }

    // Places a component as the factory would, without a definition.
    template <typename ComponentClass>
    ComponentClass* xinitialise (ComponentClass* component)
    {
        component->XreMapObjectID (6100700);
        component->XobjectInitialize();
        return component;
    }

    //==============================================================================
    // A drawing element: writes its piece; fails after writing it when told to; writes no
    // object entry at all when told to.
    class XTestWebElement : public XDragableComponent
    {
    public:
        bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script, XWebControlMap&,
                                int&, int& objectIndex) override
        {
            if (silent)
                return true;

            return xwriteWebObject (page, script, "XTestElement", XgetComponentID(), objectIndex) && ! fails;
        }

        bool fails = false;
        bool silent = false;
    };

    //==============================================================================
    // Where a test control keeps the journal of the page calls it records.
    struct XOwnJournal
    {
        StringArray journal;
    };

    // A panel control bound to parameters given as device ID, proxy key and module fields, with
    // a first address of the test's choosing.
    class XTestPanelControl : private XOwnJournal,
                              public XFakeControls::XFakeControl
    {
    public:
        XTestPanelControl() : XFakeControls::XFakeControl (XOwnJournal::journal, "control") {}

        struct XBinding
        {
            int64 deviceID;
            int64 proxyKey;
            String module;
            int moduleType, moduleID, channel, aux, parameter;

            // The control map's key of the binding: "<device ID>:<proxy key>".
            String XgetKey() const    { return String (deviceID) + ":" + String (proxyKey); }
        };

        XDSPParameterID* XgetFirstControlParamID() override    { return firstAddress.get(); }

        // The entry and block of the control, and its page index under each binding's key.
        bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script, XWebControlMap& map,
                                int& pageIndex, int& objectIndex) override
        {
            if (! xwriteWebObject (page, script, "XTestControl", XgetComponentID(), objectIndex))
                return false;

            for (const auto& binding : bindings)
            {
                const String key = binding.XgetKey();
                if (! map.contains (key))
                    map.set (key, new HashMap<int, int> (101));
                map[key]->set (pageIndex, pageIndex);
            }
            return true;
        }

        // One line per binding still in the map, with every page index collected for it; the
        // entry is then removed and freed.
        bool XgenerateWebConfigFiles (FileOutputStream* stream, XWebControlMap& map) override
        {
            for (const auto& binding : bindings)
            {
                const String key = binding.XgetKey();
                if (! map.contains (key))
                    continue;

                std::unique_ptr<HashMap<int, int>> pages (map[key]);
                map.remove (key);

                std::vector<int> indexes;
                for (HashMap<int, int>::Iterator page (*pages); page.next();)
                    indexes.push_back (page.getValue());
                std::sort (indexes.begin(), indexes.end());

                StringArray pageTexts;
                for (int index : indexes)
                    pageTexts.add (String (index));

                String line;
                line << "<DSP DEV=\"0x" << String::formatted ("%012llX", (unsigned long long) binding.deviceID) << "\""
                     << " NAME=\"" << binding.module << "\" MT=\"" << binding.moduleType << "\" MOD=\"" << binding.moduleID
                     << "\" CH=\"" << binding.channel << "\" AUX=\"" << binding.aux << "\" PARAM=\"" << binding.parameter
                     << "\" PAGE=\"" << pageTexts.joinIntoString (", ") << "\" ></DSP>\n";

                if (! XXMLUtility::XappendText (stream, line))
                    return false;
            }
            return true;
        }

        std::vector<XBinding> bindings;
        std::unique_ptr<XDSPParameterID> firstAddress;
    };

    // Frees what a test's export run left in its control map.
    inline void xfreeControlMap (XWebControlMap& map)
    {
        for (XWebControlMap::Iterator entry (map); entry.next();)
            delete entry.getValue();
        map.clear();
    }
}
