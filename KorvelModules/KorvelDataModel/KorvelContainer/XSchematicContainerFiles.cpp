/*
 * Saves a schematic as an XML file and fills one from a file, a named resource, a memory buffer or
 * design data. Every save route ends in xsaveSchematic, which streams the XML through
 * XwriteXMLFile and resets the modified state once that succeeds. The XML loaders differ in how
 * they obtain their text, then meet in xloadSchematicElement, which finds the schematic node and
 * hands it to XloadXML. The design data loader bypasses XML and adds ready-made modules as
 * children.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XOem.h"

namespace
{
    // Message 2: "Invalid Project File. Cannot Open. Please retry with a different file."
    constexpr int C_invalidFileMessage = 2;
}

//==============================================================================
bool XSchematicContainer::XsaveSchematicXML (const File& file, bool withValues)
{
    // The temporary file lies beside the target, so the last step is one rename on one file
    // system: a failed write anywhere before it leaves the target as it was.
    return xsaveSchematic (file, withValues, {});
}

// Passes withValues as false and sets both option flags, where an ordinary save uses the default
// options.
bool XSchematicContainer::XsaveSchematicWorkingFile (const File& file)
{
    XUtility::XFileWriteOptions options;
    options.ownerOnly = true;
    options.workingFile = true;
    return xsaveSchematic (file, false, options);
}

bool XSchematicContainer::xsaveSchematic (const File& file, bool withValues, const XUtility::XFileWriteOptions& options)
{
    // The lambda fills this by reference when XupdateXML refuses. It stays empty when the write
    // fails for another reason, and that is how the log call below picks its message.
    String failure;
    const bool written = XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeSchematic, [this, withValues, &failure] (FileOutputStream& stream)
    {
        if (! XupdateXML (&stream, withValues, false, false))
        {
            failure = "XSchematicContainer::XsaveSchematicXML: Error writing schematic XML";
            return false;
        }
        return true;
    }, options);

    if (! written)
    {
        XLogger::Xlog (XLogLevelError, failure.isNotEmpty() ? failure
                                                            : "XSchematicContainer::XsaveSchematicXML: Error writing schematic file "
                                                                  + file.getFullPathName());
        return false;
    }

    // Must stay after the failure return: a save that did not reach the disk must not mark the
    // children as unmodified.
    XpropagateChildModifiedState (false);
    return true;
}

bool XSchematicContainer::XsaveSchematicXML (const String& path, bool withValues)
{
    // JUCE's File constructor expects an absolute path, so a relative one such as "design.xml" is
    // refused before a File is built from it.
    if (! File::isAbsolutePath (path))
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XsaveSchematicXML: Not a full path :" + path);
        return false;
    }
    return XsaveSchematicXML (File (path), withValues);
}

//==============================================================================
bool XSchematicContainer::xloadSchematicElement (XmlElement* root, const String& logPrefix)
{
    // Only direct children of the root are searched, so a document whose root is itself the
    // schematic node is refused. The element found still belongs to the root, so the caller has to
    // keep the root alive until XloadXML returns.
    auto* schematic = root != nullptr ? root->getChildByName (C_schematicTag) : nullptr;
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLogLevelError, logPrefix);
        return false;
    }
    return XloadXML (schematic);
}

bool XSchematicContainer::XloadSchematicXML (const File& file)
{
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!");
        return false;
    }

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file! " + error);
        return false;
    }
    return xloadSchematicElement (root.get(), "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!");
}

// Stricter than the File overload: the document type is checked first, and a wrong type also shows
// the user a message box. The File overload only logs the failures it finds itself.
bool XSchematicContainer::XloadSchematicXML (const String& path)
{
    // These three are filled because the call requires them; only the returned type decides what
    // happens here.
    String consoleApp, appVersion;
    KorvelOemID oem {};
    if (XXMLUtility::XretrieverKorvelXMLType (path, consoleApp, appVersion, oem) != KorvelXMLTypeSchematic)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer::XloadSchematicXML: Not a schematic file :" + path);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_invalidFileMessage));
        return false;
    }
    return XloadSchematicXML (File (path));
}

//==============================================================================
bool XSchematicContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    int size = 0;
    // A null name skips the lookup and leaves data null, so it takes the same path as a lookup
    // that found nothing.
    const char* data = resourceName != nullptr ? XObjectDefinitionLibrary::XgetNamedResource (resourceName, size) : nullptr;
    const String name (resourceName != nullptr ? resourceName : "");

    String error;
    // Without data the parser gets a valid pointer and length 0. The jmax matters because a
    // negative size cast to size_t becomes huge: -1 would be 18446744073709551615 on a 64-bit
    // build.
    const auto root = XXMLReader::XparseText (data != nullptr ? data : "", data != nullptr ? (size_t) jmax (0, size) : 0, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + name
                                           + " *** Error : " + error);
        return false;
    }
    return xloadSchematicElement (root.get(), "XSchematicContainer->XloadContainerXMLFromResource: Node NOT found:");
}

bool XSchematicContainer::XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size)
{
    // The cast to const void* selects the other overload. Passing data unchanged with an unsigned
    // int size would match this same function and recurse without end.
    return XloadContainerXMLFromDataBuffer (static_cast<const void*> (data), (size_t) size);
}

bool XSchematicContainer::XloadContainerXMLFromDataBuffer (const void* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data.");
        return false;
    }

    String error;
    const auto root = XXMLReader::XparseText (bytes, length, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:"
                                           + String ((int64) length) + " *** Error : " + error);
        return false;
    }
    return xloadSchematicElement (root.get(), "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:");
}

//==============================================================================
bool XSchematicContainer::XloadContainerAWJsonFromDataBuffer (const void* bytes, size_t length)
{
    // The reader checks the whole list before it makes any module, so a list with one bad entry
    // adds nothing rather than half a design.
    OwnedArray<XAWDSPModuleComponent> modules;
    if (! XAWDSPModuleComponent::XcreateModulesFromDesignData (bytes, length, this, modules))
        return false;

    // Taking from the front keeps the list order: modules A, B, C are added as A, B, C.
    // removeAndReturn releases each pointer without deleting it, so the array no longer owns a
    // module by the time XaddChild receives it. An empty list adds nothing and still returns true.
    while (! modules.isEmpty())
    {
        auto* module = modules.removeAndReturn (0);
        XaddChild (module);
    }
    return true;
}
