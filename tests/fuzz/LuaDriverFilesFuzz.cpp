#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinitionLibrary.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include <cstdint>
#include <memory>

// A Lua driver file's bytes, taken both ways the system meets such a file: as a driver's cache
// file that reached the controller with a panel, installed through the driver library's
// reinstall, and as a driver document opened in the editor. Every installed definition has an
// ID and writes an element that reads back into a definition writing the same text. A document
// that loads saves (through the temporary file of the data folder) to a file that loads again
// into a document with the same definition and as many pages.
namespace
{
    // Enough definitions to show the property; more only slow the run.
    constexpr int C_maxRewritten = 8;

    // The data folder of the run, with its driver cache folder.
    const File& xdataFolder()
    {
        static const File folder = []
        {
            const File made = File::createTempFile ("lua_driver_files");
            made.getChildFile ("LuaDriverCache").createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = made.getFullPathName();
            return made;
        }();
        return folder;
    }

    String xwrite (XLuaDeviceDriverDefinition& definition)
    {
        const File file = xdataFolder().getChildFile ("definition.xml");
        file.deleteFile();
        {
            FileOutputStream stream (file);
            xcheck (stream.openedOk() && definition.XupdateXML (&stream));
        }
        return file.loadFileAsString();
    }

    void xcheckRewrite (XLuaDeviceDriverDefinition& definition)
    {
        const String written = xwrite (definition);
        String error;
        const auto element = XXMLReader::XparseText (written, error);
        xcheck (element != nullptr);

        const XLuaDeviceDriverDefinition::Ptr again (new XLuaDeviceDriverDefinition());
        xcheck (again->XloadXML (element.get()) == definition.XgetDefinitionID());
        xcheck (xwrite (*again) == written);
    }

    std::unique_ptr<XLuaDriverContainer> xmakeDocument()
    {
        std::unique_ptr<XLuaDriverContainer> document (dynamic_cast<XLuaDriverContainer*> (
            XBaseObject::XcreateObject (130026, nullptr, nullptr)));
        xcheck (document != nullptr);
        return document;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    const File cacheFile = xdataFolder().getChildFile ("LuaDriverCache/Lua_4500001.xml");
    cacheFile.replaceWithData (data, size);

    {
        XLuaDeviceDriverDefinitionLibrary library;
        library.XreInstallLuaDriverXML (cacheFile.getFullPathName());

        const auto ids = library.XgetDefinitionIDList();
        for (int index = 0; index < jmin (ids.size(), C_maxRewritten); ++index)
        {
            xcheck (ids[index] != 0);
            auto* definition = dynamic_cast<XLuaDeviceDriverDefinition*> (library.XgetDefinition ((unsigned int) ids[index]).get());
            xcheck (definition != nullptr);
            xcheckRewrite (*definition);
        }
        library.XcleanupLibraries();
    }

    auto document = xmakeDocument();
    if (! document->XloadDriverXML (cacheFile.getFullPathName()))
        return 0;

    const File saved = xdataFolder().getChildFile ("saved.xml");
    xcheck (document->XsaveDriverXML (saved.getFullPathName()));

    auto again = xmakeDocument();
    xcheck (again->XloadDriverXML (saved.getFullPathName()));
    xcheck (xwrite (again->XgetDriverDefinition()) == xwrite (document->XgetDriverDefinition()));
    xcheck (again->XgetNumberOfChild() == document->XgetNumberOfChild());
    return 0;
}
