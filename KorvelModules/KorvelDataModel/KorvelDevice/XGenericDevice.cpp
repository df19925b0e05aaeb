#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XGenericDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

const String XGenericDevice::C_genericDeviceTag ("GENERIC_DEVICE");
const String XGenericDevice::C_pageTemplateFolderName ("ThirdPartyControlScreen");
const String XGenericDevice::C_templatePageTag ("TALDOR_PANEL");

XGenericDevice::XGenericDevice (XPhysicalDevice* physicalDevice)
    : XTaldorBaseDevice (physicalDevice)
{
}

XGenericDevice::~XGenericDevice() = default;

bool XGenericDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_genericDeviceTag)
        && XCardConnectivityComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_genericDeviceTag + ">");
}

KorvelObjectID XGenericDevice::XgetNetworkViewGUIObjectID()
{
    return C_genericNetworkViewObjectID;
}

File XGenericDevice::XgetPageTemplateFile (const String& templateName)
{
    const String folder = XSystemSetting::XgetInstance()->systemDataFolder;
    return File (folder + "/" + C_pageTemplateFolderName + "/" + templateName);
}

XBaseObject* XGenericDevice::XcreateDefaultChild()
{
    const auto* definition = dynamic_cast<const XTaldorDeviceDefinition*> (XgetObjectDefinitionCache());
    if (definition == nullptr || definition->XgetChildContainerTemplate().isEmpty())
        return nullptr;

    const String& templateName = definition->XgetChildContainerTemplate();
    const File file = XgetPageTemplateFile (templateName);

    // The name comes from a definition, and driver definitions come from outside: a name that
    // leads out of the template folder is refused rather than followed.
    if (File::isAbsolutePath (templateName) || StringArray::fromTokens (templateName, "/", "").contains (".."))
    {
        XLogger::Xlog (XLogLevelError, "XGenericDevice::XcreateDefaultChild: Template name outside the template folder: " + templateName);
        return nullptr;
    }

    String consoleApp, appVersion;
    KorvelOemID oem {};
    if (! file.existsAsFile() || XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem) != KorvelXMLTypeGeneral)
        return nullptr;

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDevice::XcreateDefaultChild: Cannot parse " + file.getFullPathName() + ": " + error);
        return nullptr;
    }

    XBaseObject* lastPage = nullptr;
    for (auto* element : root->getChildWithTagNameIterator (C_templatePageTag))
    {
        std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_controllerPageObjectID, this, nullptr));
        if (page == nullptr || ! page->XloadXML (element))
        {
            XLogger::Xlog (XLogLevelError, "XGenericDevice::XcreateDefaultChild: Error loading panel. Aborted!");
            return nullptr;
        }

        lastPage = page.release();
        XaddChild (lastPage);
    }

    return lastPage;
}

bool XGenericDevice::XcreateObjectControlPanel (XBaseObject* owner, Array<XBaseObject*>& displays, StringArray& names)
{
    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
    {
        if (dynamic_cast<XTaldorControlPanelContainer*> (child) == nullptr)
            continue;

        if (auto* display = XBaseObject::XcreateObject (C_controlDisplayObjectID, owner, child))
        {
            const auto* page = dynamic_cast<const XNamedComponent*> (child);
            names.add (page != nullptr ? page->XgetComponentName() : String());
            displays.add (display);
        }
    }

    return true;
}
