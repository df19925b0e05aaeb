#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"

void XGenericProtocolDefinitionLibrary::XcleanupLibraries()
{
    XObjectDefinitionLibrary::XcleanupLibraries();
    names.Xcleanup();
}

bool XGenericProtocolDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    if (! XObjectDefinitionLibrary::xaddDefinition (definition))
        return false;

    names.XaddName (definition->XgetDefinitionName());
    return true;
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition != nullptr)
        names.XreleaseName (definition->XgetDefinitionName());

    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XGenericProtocolDefinitionLibrary::xloadComponentDefinition (XmlElement* element)
{
    return xloadNewDefinition (new XGenericProtocolDefinition(), element, "XGenericProtocolDefinitionLibrary");
}

//==============================================================================
bool XGenericProtocolDefinitionLibrary::xwriteLibraryStart (FileOutputStream* stream)
{
    return XXMLUtility::XappendText (stream, "\n<LIBRARY>\n");
}

bool XGenericProtocolDefinitionLibrary::xwriteLibraryEnd (FileOutputStream* stream)
{
    return XXMLUtility::XappendText (stream, "\n</LIBRARY>\n");
}

bool XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML()
{
    const File folder (XSystemSetting::XgetInstance()->systemDataFolder + "/ConfigXML");
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error creating temp file");
        return false;
    }

    const bool written = XXMLUtility::XwriteXMLFile (folder.getChildFile (C_customFileName), KorvelXMLTypeGeneral,
        [this] (FileOutputStream& stream)
        {
            if (! xwriteLibraryStart (&stream))
                return false;

            for (XIDMap::Iterator entry (xgetIDMap()); entry.next();)
            {
                auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (entry.getValue().get());
                if (protocol != nullptr && protocol->XisCustomProtocol() && ! protocol->XupdateXML (&stream))
                {
                    XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing protocol XML");
                    return false;
                }
            }

            return xwriteLibraryEnd (&stream);
        });

    if (! written)
        XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XupdateCustomGenericProtocolXML: Error writing the custom protocol file");

    return written;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader (FileOutputStream* stream)
{
    if (stream == nullptr)
        return false;

    if (XXMLUtility::XwriteXMLHeader (stream, KorvelXMLTypeGeneral) && xwriteLibraryStart (stream))
        return true;

    XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML (FileOutputStream* stream, unsigned int id)
{
    if (stream == nullptr)
        return false;

    const auto definition = XgetDefinition (id);
    if (definition == nullptr)
        return false;

    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition.get());
    if (protocol == nullptr || protocol->XupdateXML (stream))
        return true;

    XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");
    return false;
}

bool XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter (FileOutputStream* stream)
{
    if (stream == nullptr)
        return false;

    if (! xwriteLibraryEnd (stream))
    {
        XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag");
        return false;
    }

    if (! XXMLUtility::XwriteXMLFooter (stream))
    {
        XLogger::Xlog (XLogLevelError, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer");
        return false;
    }

    return true;
}
