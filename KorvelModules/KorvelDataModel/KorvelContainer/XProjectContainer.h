#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XControlSchematicContainer;
class XDSPBaseDevice;
class XProjectScheduleContainer;
// Going online.
class XBaseDevice;
class XPhysicalDevice;

// The kind of a project; only 1 offers the power-on preset.
using KorvelProjectType = int;

// What the project's look-ups and lists hand out.
class XBaseDevice;
class XBOMData;
class XDSP3rdPartyConfigData;
class XModuleValue;
class XTaldorDSPDevice;

// Told after a device's 3rd-party control configuration was set or removed through the
// project. The project editor panel implements it.
class XProject3rdPartyConfigListener
{
public:
    virtual ~XProject3rdPartyConfigListener() = default;
    virtual void X3rdPartyConfigModified() = 0;
};

/*  The project document: the devices of one installation and the components of its system
    view (its children), the one preset list, schedule list and control-logic schematic it owns,
    and the project's metadata (type, ID, company, author, description, note, key, power-on
    preset). It reads and writes its element PROJECT and its file (header of type 4, the
    element, the footer) with rotating backups, and writes the web configuration file
    "project.conf" of a site master.

    KEY is the project password, kept in the file as text: the project file, its temporary file
    and its backups are readable by their owner only, and the key never reaches the log.

    The object model and the devices reach the project through the operations below; a test
    double may override them. Everything here runs on the message thread. */
class XProjectContainer : public XDocumentContainer,
                          public XProjectPresetContainerListener
{
public:
    XProjectContainer();
    ~XProjectContainer() override;

    static constexpr KorvelObjectID C_objectID = 130001;
    // The power-on preset that means none: the devices keep their last power-off values.
    static constexpr uint16 C_noPowerOnPreset = 1000;
    // A project file at most this big may be stored on a device as the project backup.
    static constexpr int64 C_maxBackupFileSize = 52480000;
    static const String C_allowedXMLNode[16];
    // The parts the project reads from elements of their own: preset list, presets of the older
    // layout, schedule list and control-logic schematic.
    static const String C_ownPartTags[4];
    static const String C_powerOnPresetTag;     // " POWERON_PRESET=\""
    static constexpr const char* C_projectWebConfigFileName = "project.conf";

    //==============================================================================
    // Metadata.
    KorvelProjectType XgetProjectType() const noexcept            { return projectType; }
    void XsetProjectType (KorvelProjectType type) noexcept        { projectType = type; }
    void XsetProjectFileName (const String& path)                 { projectFileName = path; }
    void XsetProjectCompanyName (const String& text)              { companyName = text; }
    void XsetProjectCompanyAddress (const String& text)           { companyAddress = text; }
    void XsetProjectAuthor (const String& text)                   { author = text; }
    const String& XgetProjectDescription() const noexcept         { return description; }
    void XsetProjectDescription (const String& text)              { description = text; }
    const String& XgetProjectNote() const noexcept                { return note; }
    void XsetProjectNote (const String& text)                     { note = text; }
    // The project password; setting it marks the project modified.
    const String& XgetProjectKey() const noexcept                 { return key; }
    void XsetProjectKey (const String& text);

    virtual const String& XgetProjectCompanyName()                { return companyName; }
    virtual const String& XgetProjectCompanyAddress()             { return companyAddress; }
    virtual const String& XgetProjectAuthor()                     { return author; }

    // The name of a DSP or console device's module with that component ID, and of one of its
    // parameters; empty text for any other device or a module or parameter it lacks.
    virtual String XgetProjectDeviceModuleName (unsigned short deviceID, unsigned short moduleID);
    virtual String XgetProjectDeviceModuleParamName (unsigned short deviceID, unsigned short moduleID,
                                                     unsigned char parameter);
    // The component ID of the Taldor DSP device that has the option on (0 the scheduler, 1 the
    // project controller), or 0 when none has.
    virtual unsigned short XgetProjectOptionMasterDevicePermID (int option);

    // The project's preset list.
    virtual XProjectPresetContainer* XgetProjectPresetContainer()    { return presetList.get(); }
    // The preset names by preset number (empty for numbers not in use); null when the project
    // has none.
    virtual const StringArray* XgetProjectPresetNames()
    {
        auto* presets = XgetProjectPresetContainer();
        return presets != nullptr ? presets->XgetPresetNamePointers() : nullptr;
    }
    // The project's schedule list; null when none could be made.
    XProjectScheduleContainer* XgetProjectScheduleContainer() const noexcept    { return scheduleList.get(); }
    // The project's control-logic schematic; null when it has none.
    virtual XControlSchematicContainer* XgetProjectControlSchematicContainer()  { return controlSchematic.get(); }

    // What a processor's schematic image carries of the project.
    virtual String XgetProjectID()                    { return projectID; }
    virtual uint16 XgetProjectPowerOnPreset()         { return powerOnPreset; }
    // The file the project was last read from; empty when it was never read.
    virtual String XgetProjectFileName()              { return projectFileName; }

    //==============================================================================
    // The preset operations across the project's DSP devices (Cabrelon DSP, console and Taldor
    // DSP devices, in child order).
    // Recalls the preset on every device (online: on the units); true when every device did.
    bool XactivatePreset (bool online, uint16 presetID);
    // Copies or removes a preset's values on every device; true when every device did.
    bool XcopyPresetValues (uint16 sourcePresetID, uint16 targetPresetID);
    bool XremovePresetValues (uint16 presetID);
    // Adds the preset entries that the devices' modules define and the list lacks.
    virtual void XregenerateMissingPresetEntry();
    // Rebuilds the associated controller objects of every Taldor DSP device from their IDs.
    virtual void XregenerateTaldorDSPAssocaitedPalvetDevice();

    // The project options of the Taldor DSP devices (0 the scheduler, 1 the project controller).
    virtual bool XcheckSiteManagerDeviceExists();
    virtual bool XcheckProjectOptionComponentExists (int option);
    virtual void XclearAllProjectOptinoComponent (int option);

    //==============================================================================
    // Files. Each logs its failures.
    // Reads a project file, parsed once: a file that is not a project file shows a warning.
    bool XloadProjectXML (const String& path, String& message);
    bool XloadProjectXML (const File& file, String& message);
    // Validates the devices and the control-logic schematic, backs the target up (a failed
    // backup of an existing target stops the save) and writes the file whole or not at all,
    // readable by its owner only. An empty path saves to the project file name.
    bool XsaveProjectXML (const String& path);
    bool XsaveProjectXML (const File& target);
    // Checks the Lua driver of every Lua-driven Dante device of a PROJECT element.
    bool XpreValidateXMLForLuaDeviceDriver (XmlElement* projectElement, String& message);
    // Checks the Lua driver of every Lua-driven Dante device of the project, re-pointing the
    // controls of devices whose driver ID changed.
    bool XvalidateLuaDeviceDriver (bool& changed, String& message);
    // Whether the project file is small enough to be kept on a device as the project backup.
    bool XcheckProjectBackupFileSizeLimit (String& message);
    // Writes "project.conf" in the data folder: the project's name and the mapped device ID of
    // each DSP device, in child order. The file is written through a temporary one; false,
    // logged, when that fails.
    bool XgenerateProjectWebConfigFile();
    // Writes the same "project.conf" into `folder` (which must exist): a site master's compile
    // writes it into the folder of its unit; written and reported as above.
    virtual bool XgenerateProjectWebConfigFile (const File& folder);
    // Makes a new project ID from the current time and returns it.
    String XreGenerateProjectID();

    //==============================================================================
    // Listeners of 3rd-party control configuration changes; each is held once.
    void XaddProject3rdPartyConfigModifiedListener (XProject3rdPartyConfigListener* listener);
    void XremoveProject3rdPartyConfigModifiedListener (XProject3rdPartyConfigListener* listener);

    //==============================================================================
    // Overridden operations.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XDocumentContainer::XremoveChild;
    bool XpropagateChildModifiedState (bool modified) override;

    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XloadXML (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    void XpresetModified (XBaseObject* source) override;

    //==============================================================================
    // Look-ups, lists and requests of the children (the project's queries).

    // The project options of the Taldor DSP devices.
    static constexpr int C_schedulerOption = 0;
    static constexpr int C_controllerOption = 1;

    // The range of a module parameter of a Cabrelon DSP or console device; the outputs are left
    // as they were for any other device, a module it lacks, or no device.
    virtual void XgetProjectDeviceModuleParamRange (unsigned short deviceID, unsigned short moduleID, unsigned char parameter,
                                                    double& maximum, double& minimum, int& maximumRaw, int& minimumRaw,
                                                    String& unit);
    // Appends every Taldor DSP device, in child order; true when it appended at least one.
    bool XgetProjectTaldorDSPDeviceList (Array<XTaldorDSPDevice*>& list);
    // The first Taldor DSP device that holds the option; null when none does, or for another value.
    XBaseDevice* XgetProjectOptionComponentDevice (int option);
    // Every DSP device's 3rd-party control configurations, and its module values of a preset.
    void XfillProject3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list);
    void XfillProjectPresetList (Array<XModuleValue*>& list, uint16 presetID);
    // One top-level line per device and system-view component, numbered in child order; the
    // lines belong to the holder of the list.
    void XfillProjectBOMList (Array<XBOMData*>& list);

    // The requests a DSP device sends up about its own 3rd-party control configurations: the
    // DSP device with that component ID answers; a change is told to the listeners.
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                          unsigned short moduleComponentID, String& configName) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                             unsigned short moduleComponentID) override;
    // Whether a device with control mapping already uses the control IP address; `deviceName`
    // receives what that device reports.
    bool XpropagateParentCheckConfigIPUsedRequest (String& ipAddress, String& deviceName) override;

    // The drawing: the document's title block, without a colour of its own whatever it is given.
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                             unsigned int& handle, unsigned int colour) override;

protected:
    // The DSP device face of a child that is a Cabrelon DSP, console or Taldor DSP device; null
    // for any other child.
    static XDSPBaseDevice* xgetProjectDSPDevice (XBaseObject* child);
    void xinvoke3rdPartyConfigModifiedCallback();
    // Whether a Taldor DSP device holds the option (false for any other value).
    static bool xhasProjectOption (XTaldorDSPDevice& device, int option);
    // The DSP device (XisDSPDevice and the DSP device interface) with that component ID; null
    // when none.
    XDSPBaseDevice* xgetProjectDSPDeviceByID (unsigned short deviceComponentID);

private:
    void xcheckAndCreateDefaultChild();
    bool xreadProjectElement (XmlElement& root, String& message);
    bool xvalidateForSave();
    bool xwriteProjectFile (const File& target);
    bool xwriteProjectWebConfigFile (const File& file);

    KorvelProjectType projectType = 0;
    String projectID;
    String projectFileName;
    String companyName;
    String companyAddress;
    String author;
    String description;
    String note;
    String key;
    uint16 powerOnPreset = C_noPowerOnPreset;
    std::unique_ptr<XProjectPresetContainer> presetList;
    std::unique_ptr<XProjectScheduleContainer> scheduleList;
    std::unique_ptr<XControlSchematicContainer> controlSchematic;
    Array<XProject3rdPartyConfigListener*> configListeners;


    //==============================================================================
    // Going online and offline: the compile of every device, the check against the units online,
    // the push and the read-back (XProjectContainerOnline.cpp).
public:
    // Compiles every device (the Palvet controllers first), the schedule list and the control
    // logic, filling one entry per compiled device in each of the nine arrays (emptied first):
    // devices, names, mapped flags, unit names, online flags, selection flags, modified types,
    // load flags, backup flags; then checks that the mapped units online can take the load.
    // True when both succeed; the online check runs only after a successful compile.
    virtual bool XgoOnlinePreProcessingCheck (Array<XBaseDevice*>& devices, Array<String>& names, Array<bool>& mappedFlags,
                                              Array<String>& unitNames, Array<bool>& onlineFlags, Array<bool>& selectionFlags,
                                              Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                              Array<bool>& backupFlags, String& backupMessage, bool& backupAllowed,
                                              String& message, KorvelResultStatus& status);
    // Packs the project file into the backup archive, then pushes each chosen device that is
    // reached (arrays indexed like `devices`); true when every push tried succeeded.
    virtual bool XgoOnline (Array<XPhysicalDevice*>& physicalDevices, Array<XBaseDevice*>& devices, Array<bool>& reachFlags,
                            Array<bool>& selectionFlags, Array<KorvelDSPNetlistModifiedType>& modifiedTypes,
                            Array<bool>& loadFlags, bool& pushOption, String& message);
    // Lets every online device finish its push; false at the first that does not.
    virtual bool XgoOnlineSuccessPostProcessing (KorvelResultStatus& status, String& message);
    // Stops every generic-protocol and Lua driver processing; always true, status 0.
    virtual bool XgoOffline (KorvelResultStatus& status, String& message);
    // With `retrieve`, reads the current values back from every online device (the project is
    // then modified); true when nothing was to be read or everything was read.
    virtual bool XgoOfflineSuccessPostProcessing (bool retrieve, KorvelResultStatus& status, String& message);

    // In the data folder: the project backup archive a processor keeps, and the control logic's file.
    static constexpr const char* C_projectBackupArchiveName = "TempProjectXML.zip";
    static constexpr const char* C_controlSchematicFileName = "ProjectControlSchematic.xml";

private:
    // The maps every device's compile and save preprocessing are handed, keyed by component ID.
    struct XDeviceMaps
    {
        XDeviceIDMap deviceIDs { 101 }, dspDeviceIDs { 101 };
        XDeviceGenericParameterMap genericParameters { 101 };
        XDeviceDSPTypeMap dspTypes { 101 };
    };
    void xbuildDeviceMaps (XDeviceMaps& maps);
    bool xcompileProject (Array<XBaseDevice*>& devices, Array<String>& names, Array<bool>& mappedFlags,
                          Array<String>& unitNames, Array<bool>& onlineFlags, Array<bool>& selectionFlags,
                          Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags, Array<bool>& backupFlags,
                          String& backupMessage, bool& backupAllowed, String& message, KorvelResultStatus& status);
    bool xcheckOnlineMode (String& message, KorvelResultStatus& status);
    bool xpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, Array<XBaseDevice*>& devices,
                                       Array<bool>& reachFlags, Array<bool>& selectionFlags,
                                       Array<KorvelDSPNetlistModifiedType>& modifiedTypes, Array<bool>& loadFlags,
                                       bool pushOption, String& message);
    bool xpushProjectSuccessPostProcessing (KorvelResultStatus& status, String& message);
    bool xretrieveProjectDataFromPhysicalDevice (KorvelResultStatus& status, String& message);
    // Packs the project file into the backup archive in the data folder, owner-only (the file
    // holds the project key); an old archive goes first, and none is made for a file too big.
    void xmakeProjectBackupArchive();

    JUCE_LEAK_DETECTOR (XProjectContainer)
};
