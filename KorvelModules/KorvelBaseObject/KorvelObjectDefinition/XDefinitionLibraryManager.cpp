/*
 * Holds one library per kind of definition behind a single read-write lock, fills them from a
 * table chosen by the library mode, and answers look-ups in one library by type number or across
 * many by ID or name. Look-ups take the lock for reading; loading, clearing, replacing and marking
 * take it for writing. The helpers xgetLibrary and xfindDefinition take no lock and rely on their
 * caller's. Lua drivers sit apart: their library has no type number and is filled by the reload
 * methods, which feed the device library from the same source.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XSystemSetting.h"

// Statics of one file are constructed from top to bottom and destroyed in reverse, so the
// singleton's constructor and destructor cannot count on the two lists below.
XDefinitionLibraryManager XDefinitionLibraryManager::C_Singleton;
const StringArray XDefinitionLibraryManager::C_emptyStringArray;
const Array<int> XDefinitionLibraryManager::C_emptyIntArray;

namespace
{
    // One table of a library mode: an embedded resource, or a file of the "ConfigXML" folder.
    struct XTableStep
    {
        // Passed on as a resource name or a file name, depending on isFile. The library number
        // must have a case in xgetLibrary, because XinitLibraries uses the returned pointer
        // without a null check.
        const char* name;
        int library;
        bool isFile;
    };

    // The full set: 20 rows for the 18 types that xgetLibrary knows, since the device and
    // generic-protocol libraries take two rows each. Rows are loaded from top to bottom, so the
    // order also decides which of two tables reaches a shared library first.
    const XTableStep C_consoleTables[] = {
        { "KorvelIOConf_xml", KorvelDefintionLibraryIO, false },
        { "KorvelLinkConf_xml", KorvelDefintionLibraryLink, false },
        { "KorvelDeviceModelComponentConf_xml", KorvelDefintionLibraryDeviceModel, false },
        { "KorvelDeviceProcessorConf_xml", KorvelDefintionLibraryProcessor, false },
        { "KorvelIOBoardConf_xml", KorvelDefintionLibraryIOBoard, false },
        { "KorvelControlComponentConf_xml", KorvelDefintionLibraryControl, false },
        { "KorvelContainerConf_xml", KorvelDefintionLibraryContainer, false },
        { "KorvelEditorConf_xml", KorvelDefintionLibraryEditor, false },
        { "KorvelMiniPanelConf_xml", KorvelDefintionLibraryMiniPanel, false },
        { "KorvelAWDSPComponentConf_xml", KorvelDefintionLibraryAWDSP, false },
        { "KorvelDSPComponentConf_xml", KorvelDefintionLibraryDSP, false },
        { "KorvelCTLComponentConf_xml", KorvelDefintionLibraryControlLogic, false },
        { "KorvelSystemComponentConf_xml", KorvelDefintionLibrarySystemComponent, false },
        { "KorvelCabrelonDeviceComponentConf_xml", KorvelDefintionLibraryCabrelonDevice, false },
        { "KorvelTaldorDeviceComponentConf_xml", KorvelDefintionLibraryTaldorDevice, false },
        { "Korvel3rdPartyDeviceConf_xml", KorvelDefintionLibraryTaldorDevice, false },
        { "Korvel3rdPartyControlComponentConf_xml", KorvelDefintionLibrary3rdPartyControl, false },
        { "KorvelGenericControlComponentConf_xml", KorvelDefintionLibraryGenericControl, false },
        { "KorvelGenericProtocolConf_xml", KorvelDefintionLibraryGenericProtocol, false },
        { XDefinitionLibraryManager::C_customProtocolFileName, KorvelDefintionLibraryGenericProtocol, true },
    };

    // Generic protocols come from the custom file alone here, without the embedded table of the
    // console set. XreInitializeGenericProtocolDefinition depends on this when it rebuilds that
    // library from the one file.
    const XTableStep C_controllerTables[] = {
        { "KorvelDeviceModelComponentConf_xml", KorvelDefintionLibraryDeviceModel, false },
        { "KorvelControlComponentConf_xml", KorvelDefintionLibraryControl, false },
        { "KorvelContainerConf_xml", KorvelDefintionLibraryContainer, false },
        { "KorvelDSPComponentConf_xml", KorvelDefintionLibraryDSP, false },
        { "KorvelCTLComponentConf_xml", KorvelDefintionLibraryControlLogic, false },
        { "KorvelSystemComponentConf_xml", KorvelDefintionLibrarySystemComponent, false },
        { "KorvelTaldorDeviceComponentConf_xml", KorvelDefintionLibraryTaldorDevice, false },
        { "Korvel3rdPartyDeviceConf_xml", KorvelDefintionLibraryTaldorDevice, false },
        { "Korvel3rdPartyControlComponentConf_xml", KorvelDefintionLibrary3rdPartyControl, false },
        { "KorvelGenericControlComponentConf_xml", KorvelDefintionLibraryGenericControl, false },
        { XDefinitionLibraryManager::C_customProtocolFileName, KorvelDefintionLibraryGenericProtocol, true },
    };

    // Six rows for five libraries. The load does not touch the others, so after it a DSP or
    // control look-up finds nothing from a table.
    const XTableStep C_deviceModelTables[] = {
        { "KorvelDeviceModelComponentConf_xml", KorvelDefintionLibraryDeviceModel, false },
        { "KorvelContainerConf_xml", KorvelDefintionLibraryContainer, false },
        { "KorvelCTLComponentConf_xml", KorvelDefintionLibraryControlLogic, false },
        { "KorvelTaldorDeviceComponentConf_xml", KorvelDefintionLibraryTaldorDevice, false },
        { "Korvel3rdPartyDeviceConf_xml", KorvelDefintionLibraryTaldorDevice, false },
        { XDefinitionLibraryManager::C_customProtocolFileName, KorvelDefintionLibraryGenericProtocol, true },
    };

    // The libraries asked by a look-up, in order. By name the AW DSP library comes before the
    // control-logic one, by ID after it.
    const int C_searchByID[] = {
        KorvelDefintionLibraryDSP, KorvelDefintionLibraryTaldorDevice, KorvelDefintionLibraryCabrelonDevice,
        KorvelDefintionLibrarySystemComponent, KorvelDefintionLibraryControl, KorvelDefintionLibrary3rdPartyControl,
        KorvelDefintionLibraryGenericControl, KorvelDefintionLibraryContainer, KorvelDefintionLibraryIO,
        KorvelDefintionLibraryLink, KorvelDefintionLibraryEditor, KorvelDefintionLibraryMiniPanel,
        KorvelDefintionLibraryDeviceModel, KorvelDefintionLibraryProcessor, KorvelDefintionLibraryControlLogic,
        KorvelDefintionLibraryAWDSP, KorvelDefintionLibraryIOBoard, KorvelDefintionLibraryGenericProtocol
    };

    // The first library with a match wins. A name filed in both the AW DSP and the control-logic
    // library gives the AW DSP definition here, while an ID filed in both gives the control-logic
    // one. A new library type has to be entered in both lists, or the searches across libraries
    // miss its definitions.
    const int C_searchByName[] = {
        KorvelDefintionLibraryDSP, KorvelDefintionLibraryTaldorDevice, KorvelDefintionLibraryCabrelonDevice,
        KorvelDefintionLibrarySystemComponent, KorvelDefintionLibraryControl, KorvelDefintionLibrary3rdPartyControl,
        KorvelDefintionLibraryGenericControl, KorvelDefintionLibraryContainer, KorvelDefintionLibraryIO,
        KorvelDefintionLibraryLink, KorvelDefintionLibraryEditor, KorvelDefintionLibraryMiniPanel,
        KorvelDefintionLibraryDeviceModel, KorvelDefintionLibraryProcessor, KorvelDefintionLibraryAWDSP,
        KorvelDefintionLibraryControlLogic, KorvelDefintionLibraryIOBoard, KorvelDefintionLibraryGenericProtocol
    };
}

//==============================================================================
XObjectDefinitionLibrary* XDefinitionLibraryManager::xgetLibrary (int type) noexcept
{
    // Callers must hold the lock for as long as they use the pointer. The Lua-driver library has
    // no case, so it cannot be reached by type. Methods that take the type from outside have to
    // check for null; the loops over the fixed tables and search lists do not, because those hold
    // known types only.
    switch (type)
    {
        case KorvelDefintionLibraryIO:               return &ioLibrary;
        case KorvelDefintionLibraryLink:             return &linkLibrary;
        case KorvelDefintionLibraryDeviceModel:      return &deviceModelLibrary;
        case KorvelDefintionLibraryProcessor:        return &processorLibrary;
        case KorvelDefintionLibraryIOBoard:          return &ioBoardLibrary;
        case KorvelDefintionLibraryControl:          return &controlLibrary;
        case KorvelDefintionLibraryContainer:        return &containerLibrary;
        case KorvelDefintionLibraryEditor:           return &editorLibrary;
        case KorvelDefintionLibraryMiniPanel:        return &miniPanelLibrary;
        case KorvelDefintionLibraryDSP:              return &dspLibrary;
        case KorvelDefintionLibraryControlLogic:     return &ctlLibrary;
        case KorvelDefintionLibrarySystemComponent:  return &systemComponentLibrary;
        case KorvelDefintionLibraryCabrelonDevice:   return &cabrelonDeviceLibrary;
        case KorvelDefintionLibraryTaldorDevice:     return &taldorDeviceLibrary;
        case KorvelDefintionLibrary3rdPartyControl:  return &thirdPartyControlLibrary;
        case KorvelDefintionLibraryGenericControl:   return &genericControlLibrary;
        case KorvelDefintionLibraryGenericProtocol:  return &genericProtocolLibrary;
        case KorvelDefintionLibraryAWDSP:            return &awDSPLibrary;
        default:                                     return nullptr;
    }
}

//==============================================================================
bool XDefinitionLibraryManager::XinitLibraries (KorvelLibraryMode mode)
{
    // Held for the whole load, so a reader sees either none of this load or its final state.
    // Nothing is emptied first: to start afresh, XcleanupLibraries has to run before.
    const ScopedWriteLock writer (libraryLock);
    // Stored even for a mode without tables, because XreInitializeGenericProtocolDefinition tests
    // it later.
    libraryMode = mode;

    const XTableStep* steps = nullptr;
    size_t count = 0;
    switch (mode)
    {
        case KorvelLibraryModeConsole:     steps = C_consoleTables;     count = std::size (C_consoleTables); break;
        case KorvelLibraryModeController:  steps = C_controllerTables;  count = std::size (C_controllerTables); break;
        case KorvelLibraryModeDeviceModel: steps = C_deviceModelTables; count = std::size (C_deviceModelTables); break;
        // A mode without a table set loads nothing and still counts as a success.
        default: return true;
    }

    for (size_t i = 0; i < count; ++i)
    {
        auto* library = xgetLibrary (steps[i].library);
        const bool loaded = steps[i].isFile ? library->XloadLibraryConfigFile (steps[i].name)
                                            : library->XloadLibraryXML (steps[i].name);
        // The first failing row ends the load, and the rows before it stay loaded: a failure in
        // the third row leaves the first two in place and the rest unread.
        if (! loaded)
            return false;
    }

    return true;
}

void XDefinitionLibraryManager::XcleanupLibraries()
{
    const ScopedWriteLock writer (libraryLock);

    // The kind libraries in the order of the tables, then the generic-protocol and Lua-driver
    // libraries. Each clears what it keeps beside its two maps (the boot-ID map of the device
    // models, the name registries), so that no entry outlives its definition.
    XObjectDefinitionLibrary* const libraries[] = {
        &ioLibrary, &linkLibrary, &deviceModelLibrary, &processorLibrary, &ioBoardLibrary, &controlLibrary,
        &containerLibrary, &editorLibrary, &miniPanelLibrary, &awDSPLibrary, &dspLibrary, &ctlLibrary,
        &systemComponentLibrary, &cabrelonDeviceLibrary, &taldorDeviceLibrary, &thirdPartyControlLibrary,
        &genericControlLibrary, &genericProtocolLibrary, &luaDriverLibrary
    };

    // The call is virtual, which is how the boot-ID map of the device models is emptied through a
    // base pointer. The library mode keeps its value.
    for (auto* library : libraries)
        library->XcleanupLibraries();
}

//==============================================================================
XObjectDefinition::Ptr XDefinitionLibraryManager::xfindDefinition (unsigned int id)
{
    // The lock must already be held: XgetDefinition holds it for reading,
    // XremoveLuaDeviceAndDriverID for writing. The search stops at the first library that has the
    // ID, so the cost of a miss is one look-up in each of the 18 libraries.
    for (int type : C_searchByID)
        if (auto definition = xgetLibrary (type)->XgetDefinition (id))
            return definition;

    // Each miss is logged, so probing for IDs that may be absent fills the log. An ID filed only
    // in the Lua-driver library is a miss too; XgetLuaDeviceDriverDefinition finds those.
    XLogger::Xlog (XLogLevelWarning, "XDefinitionLibraryManager->XgetDefinition: Definition ID not found: " + String (id));
    return nullptr;
}

XObjectDefinition::Ptr XDefinitionLibraryManager::xfindDefinition (const String& name)
{
    // Works as the search by ID does, but in the order of the name list, so the two can settle a
    // clash differently.
    for (int type : C_searchByName)
        if (auto definition = xgetLibrary (type)->XgetDefinition (name))
            return definition;

    XLogger::Xlog (XLogLevelWarning, "XDefinitionLibraryManager->XgetDefinition: Definition Name not found: " + name);
    return nullptr;
}

XObjectDefinition::Ptr XDefinitionLibraryManager::XgetDefinition (unsigned int id)
{
    // The returned Ptr is made before the lock is released, so the definition cannot be dropped by
    // a writer between being found and being handed out.
    const ScopedReadLock reader (libraryLock);
    return xfindDefinition (id);
}

XObjectDefinition::Ptr XDefinitionLibraryManager::XgetDefinition (const String& name)
{
    const ScopedReadLock reader (libraryLock);
    return xfindDefinition (name);
}

XDeviceModelDefinition::Ptr XDefinitionLibraryManager::XgetDeviceModelDefinition (unsigned short bootID)
{
    const ScopedReadLock reader (libraryLock);
    // Unlike the searches by ID or name, a miss here gives null without a warning from this
    // method.
    return deviceModelLibrary.XgetDeviceModelDefinition (bootID);
}

XCabrelonDeviceDefinition::Ptr XDefinitionLibraryManager::XgetCabrelonDeviceDefinition (unsigned int id)
{
    const ScopedReadLock reader (libraryLock);
    // Asks one library only, so an ID filed elsewhere gives null. The temporary Ptr lives to the
    // end of the statement, long enough for the new Ptr to be made from the plain pointer.
    return dynamic_cast<XCabrelonDeviceDefinition*> (cabrelonDeviceLibrary.XgetDefinition (id).get());
}

//==============================================================================
int XDefinitionLibraryManager::XgetNumberOfDefinition (int type)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    // An unknown type and an empty library both give 0, so the result cannot tell them apart.
    return library != nullptr ? library->XgetNumberOfDefinition() : 0;
}

StringArray XDefinitionLibraryManager::XgetDefinitionNameList (int type)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    // The list is returned by value, so the caller can go on using it after the lock is released,
    // though it no longer follows later changes.
    return library != nullptr ? library->XgetDefinitionNameList() : C_emptyStringArray;
}

StringArray XDefinitionLibraryManager::XgetDefinitionDescriptionList (int type)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    return library != nullptr ? library->XgetDefinitionDescriptionList() : C_emptyStringArray;
}

Array<int> XDefinitionLibraryManager::XgetDefinitionIDList (int type)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    return library != nullptr ? library->XgetDefinitionIDList() : C_emptyIntArray;
}

String XDefinitionLibraryManager::XgetDefinitionDescription (int type, int id)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    return library != nullptr ? library->XgetDefinitionDescription (id) : String();
}

unsigned int XDefinitionLibraryManager::XgetDefinitionID (int type, const String& name)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    // The answer 0 stands for an unknown type here, in line with the loaders, which treat 0 as no
    // valid ID.
    return library != nullptr ? library->XgetDefinitionID (name) : 0;
}

bool XDefinitionLibraryManager::XcheckDuplicateDefinitionName (int type, const String& name)
{
    const ScopedReadLock reader (libraryLock);
    auto* library = xgetLibrary (type);
    // An unknown type answers true, whereas the look-ups above fall back to 0 or an empty value.
    return library != nullptr ? library->XcheckDuplicateDefinitionName (name) : true;
}

bool XDefinitionLibraryManager::XreplaceDefinition (int type, unsigned int id, XObjectDefinition::Ptr definition)
{
    const ScopedWriteLock writer (libraryLock);
    auto* library = xgetLibrary (type);
    // The null test has to come first, since the right side is evaluated only for a known type.
    // False therefore means either an unknown type or a replacement that the library refused.
    return library != nullptr && library->XreplaceDefinition (id, definition);
}

bool XDefinitionLibraryManager::XremoveDefinition (int type, unsigned int id)
{
    const ScopedWriteLock writer (libraryLock);
    auto* library = xgetLibrary (type);
    return library != nullptr && library->XremoveDefinition (id);
}

//==============================================================================
bool XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition()
{
    const ScopedWriteLock writer (libraryLock);

    // The console set also loads an embedded protocol table. The steps below empty the whole
    // library and read back only the custom file, so in that mode the embedded definitions would
    // be lost.
    if (libraryMode == KorvelLibraryModeConsole)
    {
        XLogger::Xlog (XLogLevelError, "XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition: Generic protocol cannot be re-initialize in console mode");
        return false;
    }

    // Emptied first, so that the file's definitions do not meet their own earlier copies. If the
    // load then fails, the earlier definitions are already gone.
    genericProtocolLibrary.XcleanupLibraries();
    return genericProtocolLibrary.XloadLibraryConfigFile (C_customProtocolFileName);
}

bool XDefinitionLibraryManager::XupdateCustomGenericProtocolXML()
{
    const ScopedReadLock reader (libraryLock);
    return genericProtocolLibrary.XupdateCustomGenericProtocolXML();
}

bool XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (FileOutputStream* stream)
{
    // Header, protocols by ID and footer are separate calls, each with its own lock. A writer can
    // get in between them, so a protocol listed by the caller may have changed or gone by the time
    // it is exported.
    const ScopedReadLock reader (libraryLock);
    return genericProtocolLibrary.XexportGenericProtocolXMLHeader (stream);
}

bool XDefinitionLibraryManager::XexportGenericProtocolXML (FileOutputStream* stream, unsigned int id)
{
    const ScopedReadLock reader (libraryLock);
    return genericProtocolLibrary.XexportGenericProtocolXML (stream, id);
}

bool XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (FileOutputStream* stream)
{
    const ScopedReadLock reader (libraryLock);
    return genericProtocolLibrary.XexportGenericProtocolXMLFooter (stream);
}

bool XDefinitionLibraryManager::XisGenericProtocolNameUsed (const String& name)
{
    // The answer is only certain while the lock is held; after the return another thread may add
    // or remove a protocol. The same goes for the generated name below and for the Lua name
    // checks.
    const ScopedReadLock reader (libraryLock);
    return genericProtocolLibrary.XisGenericProtocolNameUsed (name);
}

String XDefinitionLibraryManager::XgenerateGenericProtocolName (const String& base)
{
    const ScopedReadLock reader (libraryLock);
    return genericProtocolLibrary.XgenerateGenericProtocolName (base);
}

//==============================================================================
XLuaDeviceDriverDefinition::Ptr XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (unsigned int id)
{
    const ScopedReadLock reader (libraryLock);

    // A missing ID and a definition of another class both end in the warning below. The lock
    // matters here: once the temporary Ptr is gone, the library's own reference keeps the driver
    // alive until the result is made. A driver marked as deleted is still returned.
    if (auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (luaDriverLibrary.XgetDefinition (id).get()))
        return driver;

    XLogger::Xlog (XLogLevelWarning, "XDefinitionLibraryManager->XgetLuaDeviceDriverDefinition: Definition ID not found: " + String (id));
    return nullptr;
}

unsigned int XDefinitionLibraryManager::XsearchLuaDefinitionIDWithSignature (const String& signature)
{
    const ScopedReadLock reader (libraryLock);
    return static_cast<unsigned int> (luaDriverLibrary.XsearchDefinitionIDWithSignature (signature));
}

bool XDefinitionLibraryManager::XisLuaDriverNameUsed (const String& name)
{
    const ScopedReadLock reader (libraryLock);
    return luaDriverLibrary.XisLuaDriverNameUsed (name);
}

bool XDefinitionLibraryManager::XisLuaDriverDescriptionUsed (const String& description)
{
    const ScopedReadLock reader (libraryLock);
    return luaDriverLibrary.XisLuaDriverDescriptionUsed (description);
}

String XDefinitionLibraryManager::XgenerateLuaDriverName (const String& name)
{
    const ScopedReadLock reader (libraryLock);
    return luaDriverLibrary.XgenerateLuaDriverName (name);
}

String XDefinitionLibraryManager::XgenerateLuaDriverDescription (const String& description)
{
    const ScopedReadLock reader (libraryLock);
    return luaDriverLibrary.XgenerateLuaDriverDescription (description);
}

void XDefinitionLibraryManager::XgetListOfAllLuaDriverID (Array<unsigned int>& ids)
{
    const ScopedReadLock reader (libraryLock);
    // The caller's array is emptied first, so the result replaces its content and does not add to
    // it.
    ids.clearQuick();

    for (int id : luaDriverLibrary.XgetDefinitionIDList())
    {
        const auto definition = luaDriverLibrary.XgetDefinition (static_cast<unsigned int> (id));
        const auto* driver = dynamic_cast<const XLuaDeviceDriverDefinition*> (definition.get());
        // The sorted insert needs an array that is already in order, which the clearing above
        // provides. Drivers filed as 30, 10, 20 come out as 10, 20, 30, without those marked as
        // deleted.
        if (driver != nullptr && ! driver->XisMarkedDeleted())
            ids.addUsingDefaultSort (static_cast<unsigned int> (id));
    }
}

void XDefinitionLibraryManager::XgetListOfAllCachedLuaDriverID (Array<unsigned int>& ids)
{
    const ScopedReadLock reader (libraryLock);
    ids.clearQuick();

    for (int id : luaDriverLibrary.XgetDefinitionIDList())
    {
        const auto definition = luaDriverLibrary.XgetDefinition (static_cast<unsigned int> (id));
        const auto* driver = dynamic_cast<const XLuaDeviceDriverDefinition*> (definition.get());
        // Here the IDs keep the library's order, and the deletion mark is not looked at, so a
        // cached driver that is marked as deleted is listed too.
        if (driver != nullptr && driver->XisDriverCached())
            ids.add (static_cast<unsigned int> (id));
    }
}

bool XDefinitionLibraryManager::XreloadDeviceAndDriverFromLocallyInstalledList (const Array<unsigned int>& ids, String& errorText)
{
    // One lock covers the whole list, so no reader meets a new driver beside the old definitions
    // of its device.
    const ScopedWriteLock writer (libraryLock);
    bool result = true;

    for (unsigned int id : ids)
    {
        const String file = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id);
        // An ID of 0 or one without a cache file name is skipped silently: it adds no error text
        // and leaves the result as it is.
        if (id == 0 || file.isEmpty())
            continue;

        // Done before the install, so the ID is counted even when its file then fails to load.
        XLuaDeviceDriverDefinition::XupdateMaxCustomDriverID (id);

        // Both libraries read the same file, the driver first. If that fails, the device part is
        // not tried; if the device part fails, the driver stays installed.
        const bool installed = luaDriverLibrary.XreInstallLuaDriverXML (file)
                               && taldorDeviceLibrary.XreInstallLuaDriverDeviceXML (file);
        if (! installed)
        {
            // Text is appended, so the caller's earlier messages remain. With the IDs 5, 0 and 7
            // and a bad file for 5, there is one message, 7 is still installed and the result is
            // false.
            errorText << "Lua Driver ID : " << String (id) << " Error loading in driver definition cache file : " << file << "\n";
            result = false;
        }
    }

    return result;
}

bool XDefinitionLibraryManager::XreloadDeviceAndDriverFromConfigFile()
{
    auto* settings = XSystemSetting::XgetInstance();
    const File file (settings->systemDataFolder + "/" + C_officialDriverListFileName);

    // A missing list file is logged but still counts as success, unlike a file that exists and
    // cannot be parsed, which returns false.
    if (! File::isAbsolutePath (file.getFullPathName()) || ! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found");
        return true;
    }

    String parseError;
    const auto root = XXMLReader::XparseFile (file, parseError);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: Cannot Parse XML from file:"
                                           + file.getFullPathName() + " *** Error : " + parseError);
        return false;
    }

    // Taken only after the file has been read and parsed, so readers do not wait for that work and
    // a parse failure changes nothing.
    const ScopedWriteLock writer (libraryLock);

    for (auto* list : root->getChildWithTagNameIterator ("LUA_DRIVER_LIST"))
    {
        // With several lists in the file, the version of the last one remains.
        settings->luaDriverListVersion = list->getStringAttribute ("DRIVER_FILE_VERSION");

        for (auto* element : list->getChildWithTagNameIterator ("DEFINITION"))
        {
            // The same element goes to both libraries. Neither result is used, so a refused
            // definition does not stop the next ones or change the return value.
            luaDriverLibrary.XreloadComponentDefinition (element);
            taldorDeviceLibrary.XreloadComponentDefinition (element);
        }
    }

    return true;
}

bool XDefinitionLibraryManager::XremoveLuaDeviceAndDriverID (unsigned int id)
{
    const ScopedWriteLock writer (libraryLock);
    bool result = true;

    // The definitions are marked and stay filed, so look-ups by ID still find them and
    // XgetListOfAllLuaDriverID leaves the driver out. The plain pointer stays valid because the
    // library holds the definition while the write lock is held.
    if (auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (luaDriverLibrary.XgetDefinition (id).get()))
        driver->XsetMarkedDeleted (true);
    else
        result = false;

    // Uses the helper without a lock, as the write lock is already held. This half runs even when
    // no driver was found, so false can mean that just one of the two was marked.
    if (auto* device = dynamic_cast<XTaldorDeviceDefinition*> (xfindDefinition (id).get()))
        device->XsetMarkedDeleted (true);
    else
        result = false;

    return result;
}

// Takes no lock itself, because the called method takes the write lock. An ID of 0 or one without
// a cache file name returns true with nothing installed.
bool XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (unsigned int id, String& errorText)
{
    // The driver and its device definitions are read from the driver's cache file, as at start-up.
    return XreloadDeviceAndDriverFromLocallyInstalledList ({ id }, errorText);
}

bool XDefinitionLibraryManager::XreInstallAllCachedLuaDriverDefinition (String&)
{
    return true;
}
