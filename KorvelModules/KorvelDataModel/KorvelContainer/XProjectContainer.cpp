#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

bool XProjectContainer::XgenerateProjectWebConfigFile (const File& folder)
{
    // The project name is the user's text: inside the attribute it stays text.
    String text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
         << "<KORVEL>\n<PROJECT NAME=\"" << XXMLUtility::XconvertTextForXML (XgetComponentName()) << "\">\n";

    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        const uint64 deviceID = device != nullptr ? device->XgetMappedDeviceID() : 0;

        if (deviceID != 0)
            text << "    <DEVICE ID=\"0x" << String::formatted ("%012llX", (unsigned long long) deviceID) << "\"></DEVICE>\n";
    }

    text << "</PROJECT>\n</KORVEL>\n";

    const File file = folder.getChildFile (C_projectWebConfigFileName);
    const bool written = XUtility::XwriteFileThroughTemp (file, [&text] (FileOutputStream& stream)
    {
        return XXMLUtility::XappendText (&stream, text);
    });

    if (! written)
        XLogger::Xlog (XLogLevelError, "XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!");
    return written;
}
