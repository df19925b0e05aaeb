#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The control's share of a web page export: the parameter block of its script object, the
    record of the pages each bound parameter appears on, and one configuration line per
    parameter for the site master's web server. */

namespace
{
    // The map's key of an address: its device and proxy key as text, so that one device
    // parameter bound by several controls shares one entry, and no two parameters ever do.
    String xgetWebParameterKey (XDSPParameterID& address)
    {
        return String ((uint64) address.XgetDevicePhysicalID()) + ":" + String ((int64) address.XgenerateProxyKey());
    }

    String xformatWebDeviceID (const XDSPParameterID& address)
    {
        return "0x" + String::formatted ("%012llX", (unsigned long long) address.XgetDevicePhysicalID());
    }

    // The pages of one parameter in the order the set holds them.
    String xjoinPageIndexes (const HashMap<int, int>& pages)
    {
        String text;
        for (HashMap<int, int>::Iterator page (pages); page.next();)
            text << (text.isEmpty() ? "" : ", ") << page.getValue();
        return text;
    }
}

bool XControlBaseComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                               XWebControlMap& parameterPages, int& pageIndex, int& objectCounter)
{
    if (! XDragableComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectCounter))
        return false;

    const auto fail = [this] (const char* what)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XgenerateWebFiles: Error writing " + String (what)
                                           + " of object " + String (XgetComponentID()));
        return false;
    };

    if (parameterList.isEmpty())
    {
        if (! XXMLUtility::XappendText (script, "numParam:0,\n"))
            return fail ("the parameter block");
    }
    else
    {
        // One array per address field, the addresses in list order.
        const auto writeArray = [this, script] (const char* opening, const std::function<String (XDSPParameterID&)>& item)
        {
            String line (opening);
            for (int i = 0; i < parameterList.size(); ++i)
                line << (i > 0 ? ", " : "") << item (*parameterList.getUnchecked (i));
            return XXMLUtility::XappendText (script, line + "],\n");
        };

        const bool written =
            XXMLUtility::XappendText (script, "numParam:" + String (parameterList.size()) + ",\n")
            && writeArray ("device:[", [] (XDSPParameterID& a) { return xformatWebDeviceID (a); })
            && writeArray ("modName:[", [] (XDSPParameterID& a)
                           { return "\"" + XconvertTextForScript (a.XgetModuleDefinitionName()) + "\""; })
            && writeArray ("modType:[", [] (XDSPParameterID& a) { return String ((int) a.XgetDSPModType()); })
            && writeArray ("modNum:[", [] (XDSPParameterID& a) { return String ((int) a.XgetModulePermID()); })
            && writeArray ("channel:[", [] (XDSPParameterID& a) { return String ((int) a.XgetDSPChannelID()); })
            && writeArray ("aux:[", [] (XDSPParameterID& a) { return String ((int) a.XgetDSPAuxID()); })
            && writeArray ("param:[", [] (XDSPParameterID& a) { return String ((int) a.XgetDSPParamID()); });

        if (! written)
            return fail ("the parameter block");
    }

    if (auto* definition = dynamic_cast<XDSPParameterDefinition*> (parameterDefinition))
    {
        // With a device's own value names the page lists as many of them as the range holds;
        // the range is formed in 64 bits, as a file may give any two ends.
        const int64 span = (int64) XgetUIRawMaxValue() - (int64) XgetUIRawMinValue() + 1;
        const int count = XhasDynamicDisplayNames() && span >= 1 ? (int) jmin (span, (int64) std::numeric_limits<int>::max()) : 0;

        if (! definition->XgenerateWebFiles (script, count, XgetDynamicDisplayNames()))
            return fail ("the parameter definition");
    }

    String range;
    range << "nonControl:" << (nonControllable ? "true," : "false,") << "\n"
          << "uimax:" << XgetUIRawMaxValue() << ", uimin:" << XgetUIRawMinValue() << ", uistep:" << XgetUIRawStep()
          << ", unit:\"" << XconvertTextForScript (XgetUIUnitString()) << "\""
          << ", showunit:" << (showUnit ? "true" : "false") << ", precision:" << XgetPrecision();

    if (! XXMLUtility::XappendText (script, range))
        return fail ("the value range");

    for (auto* address : parameterList)
    {
        const String key = xgetWebParameterKey (*address);
        if (auto* pages = parameterPages[key])
        {
            if (! pages->contains (pageIndex))
                pages->set (pageIndex, pageIndex);
        }
        else
        {
            auto entry = std::make_unique<HashMap<int, int>>();
            entry->set (pageIndex, pageIndex);
            parameterPages.set (key, entry.release());
        }
    }

    return true;
}

bool XControlBaseComponent::XgenerateWebConfigFiles (FileOutputStream* config, XWebControlMap& parameterPages)
{
    for (auto* address : parameterList)
    {
        const String key = xgetWebParameterKey (*address);
        auto* pages = parameterPages[key];

        // Another control bound to the parameter wrote its line already.
        if (pages == nullptr)
            continue;

        String line;
        line << "<DSP DEV=\"" << xformatWebDeviceID (*address) << "\""
             << " NAME=\"" << XXMLUtility::XconvertTextForXML (address->XgetModuleDefinitionName()) << "\""
             << " MT=\"" << (int) address->XgetDSPModType() << "\""
             << " MOD=\"" << (int) address->XgetModulePermID() << "\""
             << " CH=\"" << (int) address->XgetDSPChannelID() << "\""
             << " AUX=\"" << (int) address->XgetDSPAuxID() << "\""
             << " PARAM=\"" << (int) address->XgetDSPParamID() << "\""
             << " PAGE=\"" << xjoinPageIndexes (*pages) << "\" ></DSP>\n";

        // A line that did not go out keeps its entry: the caller frees what is left.
        if (! XXMLUtility::XappendText (config, line))
        {
            XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XgenerateWebConfigFiles: Error writing the parameter line of object "
                                               + String (XgetComponentID()));
            return false;
        }

        parameterPages.remove (key);
        delete pages;
    }

    return true;
}
