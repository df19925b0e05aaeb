#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceSchematicExport.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    XPhysicalDeviceSchematicExport::XContainerMaker& xtestContainerMaker()
    {
        static XPhysicalDeviceSchematicExport::XContainerMaker maker;
        return maker;
    }

    std::unique_ptr<XSchematicContainer> xmakeContainer()
    {
        if (auto& maker = xtestContainerMaker())
            return std::unique_ptr<XSchematicContainer> (maker());

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID,
                                                                       nullptr, nullptr));
        if (auto* container = dynamic_cast<XSchematicContainer*> (made.get()))
        {
            made.release();
            return std::unique_ptr<XSchematicContainer> (container);
        }

        return nullptr;
    }
}

void XPhysicalDeviceSchematicExport::XsetContainerMakerForTests (XContainerMaker maker)
{
    xtestContainerMaker() = std::move (maker);
}

bool XPhysicalDeviceSchematicExport::Xexport (const String& logPrefix, bool proxyFits, int64 deviceID, const File& file,
                                              const std::function<std::optional<XSource>()>& obtainSource)
{
    const auto failed = [&logPrefix] (const char* reason)
    {
        XLogger::Xlog (XLogLevelError, logPrefix + reason);
        return false;
    };

    // The container is released on every way out.
    auto container = proxyFits ? xmakeContainer() : nullptr;
    if (container == nullptr)
        return failed ("error creating schematic. Operation aborted!");

    const auto source = obtainSource();
    if (! source.has_value() || source->schematic == nullptr || source->length == 0)
        return failed ("cannot obtain device schematic or preset data. operation aborted!");

    if (! container->XloadContainerXMLFromDataBuffer (source->schematic, source->length)
        || ! container->XsetCurrentValueFromPhysicalDevice ((uint64) deviceID))
        return failed ("Error updating schamatic with current value. operation aborted!");

    if (source->storePresets)
        source->storePresets (*container);

    container->XclearAllCardModuleFromSchematic();

    if (! container->XsaveSchematicXML (file, true))
        return failed ("Error saving schematic to file. operation aborted!");

    return true;
}
