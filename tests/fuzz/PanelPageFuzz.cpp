#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// A page element of a panel file on arbitrary bytes: read through the system's XML reader and,
// when its tag is that of a Palvet controller, Vawen, mini or CAN page, made by the factory as
// that page kind and read from the element with its children (drawing elements among them), as
// the panel's owner reads it. A page that read its element writes it as XML that reads again
// into a page of the same kind with as many children. The same bytes, taken as text, go to the
// memory-block decoder: a decoded block is never larger than the picture bound.
namespace
{
    void xdecodeAsMemoryBlock (const uint8_t* data, size_t size)
    {
        // As an attribute value reaches the decoder: valid UTF-8, as the XML reader hands it on.
        const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 65536));
        MemoryBlock block ("kept", 4);
        if (XPictureData::XdecodeMemoryBlock (text, block, "panel-page-fuzz"))
            xcheck ((int64) block.getSize() <= XPictureData::C_maxPictureBytes);
        else
            xcheck (block == MemoryBlock ("kept", 4));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    xdecodeAsMemoryBlock (data, size);

    String error;
    const auto element = XXMLReader::XparseText (data, size, error);
    if (element == nullptr)
        return 0;

    const auto page = xreadPage (*element);
    if (page == nullptr)
        return 0;
    const KorvelObjectID kind = xpageKindOf (*element);

    const String written = xwriteObjectText (*page, "page-fuzz");
    const auto again = XXMLReader::XparseText (written, error);
    xcheck (again != nullptr && xpageKindOf (*again) == kind);
    std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (kind, nullptr, nullptr));
    xcheck (copy != nullptr && copy->XloadXML (again.get()));

    auto* pageContainer = dynamic_cast<XBaseContainer*> (page.get());
    auto* copyContainer = dynamic_cast<XBaseContainer*> (copy.get());
    xcheck (pageContainer != nullptr && copyContainer != nullptr
            && pageContainer->XgetNumberOfChild() == copyContainer->XgetNumberOfChild());
    return 0;
}
