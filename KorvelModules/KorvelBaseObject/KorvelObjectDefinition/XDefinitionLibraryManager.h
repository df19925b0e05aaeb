#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraries.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinitionLibrary.h"

/*  The process-wide catalogue of all definitions: one library per kind, the generic-protocol
    and the Lua-driver library. It loads the embedded tables of a library mode, finds a
    definition by ID or by name across the libraries in fixed orders, dispatches per-library
    operations by a KorvelDefintionLibraryType number, and installs, lists and removes Lua
    drivers and reloads and exports user-defined generic protocols.

    Changes run on the message thread; look-ups also run on the proxy managers' network threads.
    A reader-writer lock keeps every look-up from overlapping a change: look-ups share it,
    loading, reloading, installing, removing and clean-up hold it alone. A look-up hands out a
    counted pointer: the definition stays alive, unchanged, for as long as the caller keeps the
    pointer, whatever reloads or clean-ups happen meanwhile (a reload files new definitions and
    drops the library's references to the old ones, it never changes or frees one under a
    holder). No lock is needed to read a definition one holds. */
class XDefinitionLibraryManager
{
public:
    static XDefinitionLibraryManager* XgetInstance() noexcept    { return &C_Singleton; }

    // Stores the mode and loads its tables in order; false at the first table that fails (the
    // libraries keep what was loaded). Modes other than 0, 1 and 2 load nothing.
    bool XinitLibraries (KorvelLibraryMode mode);

    // Deletes every definition of every library; the libraries stay usable.
    void XcleanupLibraries();

    // Across the libraries in their search orders; a miss logs a warning and gives null. The
    // Lua-driver library is not searched. The name is matched exactly, case included.
    XObjectDefinition::Ptr XgetDefinition (unsigned int id);
    XObjectDefinition::Ptr XgetDefinition (const String& name);

    // No log line on a miss.
    XDeviceModelDefinition::Ptr XgetDeviceModelDefinition (unsigned short bootID);
    XCabrelonDeviceDefinition::Ptr XgetCabrelonDeviceDefinition (unsigned int id);

    // Per library type; a type outside 0 to 17 gives the neutral result and touches nothing.
    int XgetNumberOfDefinition (int type);
    StringArray XgetDefinitionNameList (int type);
    StringArray XgetDefinitionDescriptionList (int type);
    Array<int> XgetDefinitionIDList (int type);
    String XgetDefinitionDescription (int type, int id);
    unsigned int XgetDefinitionID (int type, const String& name);
    bool XcheckDuplicateDefinitionName (int type, const String& name);
    bool XreplaceDefinition (int type, unsigned int id, XObjectDefinition::Ptr definition);
    bool XremoveDefinition (int type, unsigned int id);

    // Generic protocols. The re-initialisation empties the library and reads the custom file
    // again; it is refused in console mode.
    bool XreInitializeGenericProtocolDefinition();
    bool XupdateCustomGenericProtocolXML();
    bool XexportGenericProtocolXMLHeader (FileOutputStream* stream);
    bool XexportGenericProtocolXML (FileOutputStream* stream, unsigned int id);
    bool XexportGenericProtocolXMLFooter (FileOutputStream* stream);
    bool XisGenericProtocolNameUsed (const String& name);
    String XgenerateGenericProtocolName (const String& base);

    // Lua drivers.
    XLuaDeviceDriverDefinition::Ptr XgetLuaDeviceDriverDefinition (unsigned int id);
    unsigned int XsearchLuaDefinitionIDWithSignature (const String& signature);
    bool XisLuaDriverNameUsed (const String& name);
    bool XisLuaDriverDescriptionUsed (const String& description);
    String XgenerateLuaDriverName (const String& name);
    String XgenerateLuaDriverDescription (const String& description);

    // The IDs of the drivers not marked deleted, ascending / of the cached drivers, in the
    // library's order.
    void XgetListOfAllLuaDriverID (Array<unsigned int>& ids);
    void XgetListOfAllCachedLuaDriverID (Array<unsigned int>& ids);

    // Installs each listed driver and its device definitions from its cache file; a driver
    // that fails adds a line to `errorText` and makes the result false, the others still load.
    bool XreloadDeviceAndDriverFromLocallyInstalledList (const Array<unsigned int>& ids, String& errorText);

    // Re-reads the official driver list "LuaOfficalDriver.xml" of the data folder.
    bool XreloadDeviceAndDriverFromConfigFile();

    // Marks the driver and its device definition deleted (both stay findable); false when
    // either is missing.
    bool XremoveLuaDeviceAndDriverID (unsigned int id);

    // Installs one driver and its device definitions from its cache file; false, with a line in
    // `errorText`, when the file does not install.
    bool XreInstallSpecificLuaDriverDefinition (unsigned int id, String& errorText);
    bool XreInstallAllCachedLuaDriverDefinition (String& errorText);

    // The lock that guards the libraries (see the class comment): a caller that needs several
    // look-ups to see one state of the libraries holds it for reading across them.
    const ReadWriteLock& XgetLibraryLock() const noexcept    { return libraryLock; }

    static const StringArray C_emptyStringArray;
    static const Array<int> C_emptyIntArray;

    static constexpr const char* C_customProtocolFileName = "CustomGenericProtocolConf.xml";
    static constexpr const char* C_officialDriverListFileName = "LuaOfficalDriver.xml";

private:
    XDefinitionLibraryManager() = default;
    ~XDefinitionLibraryManager() = default;

    // Without locking; the public operations hold the lock.
    XObjectDefinitionLibrary* xgetLibrary (int type) noexcept;
    XObjectDefinition::Ptr xfindDefinition (unsigned int id);
    XObjectDefinition::Ptr xfindDefinition (const String& name);

    KorvelLibraryMode libraryMode = KorvelLibraryModeConsole;
    XIODefinitionLibrary ioLibrary;
    XLinkDefinitionLibrary linkLibrary;
    XDeviceModelDefinitionLibrary deviceModelLibrary;
    XDeviceProcessorDefinitionLibrary processorLibrary;
    XIOBoardDefinitionLibrary ioBoardLibrary;
    XControlDefinitionLibrary controlLibrary;
    XContainerDefinitionLibrary containerLibrary;
    XEditorDefinitionLibrary editorLibrary;
    XMiniPanelDefinitionLibrary miniPanelLibrary;
    XAWDSPDefinitionLibrary awDSPLibrary;
    XDSPDefinitionLibrary dspLibrary;
    XCTLDefinitionLibrary ctlLibrary;
    XSystemComponentDefinitionLibrary systemComponentLibrary;
    XCabrelonDeviceDefinitionLibrary cabrelonDeviceLibrary;
    XTaldorDeviceDefinitionLibrary taldorDeviceLibrary;
    XControlDefinitionLibrary thirdPartyControlLibrary;
    XControlDefinitionLibrary genericControlLibrary;
    XGenericProtocolDefinitionLibrary genericProtocolLibrary;
    XLuaDeviceDriverDefinitionLibrary luaDriverLibrary;

    ReadWriteLock libraryLock;

    static XDefinitionLibraryManager C_Singleton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDefinitionLibraryManager)
};
