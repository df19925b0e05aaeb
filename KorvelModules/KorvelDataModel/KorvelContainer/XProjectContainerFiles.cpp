#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XModifiedMarkSweep.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteLuaDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    const String C_projectFileElementTag ("PROJECT");
    const String C_danteDeviceTag ("DANTE_DEVICE");

    constexpr XLiteralID C_invalidProjectFileMessage = 2;
    constexpr XLiteralID C_saveErrorMessage = 6;
    constexpr XLiteralID C_noProjectFileMessage = 459;
    constexpr XLiteralID C_projectFileNotFoundMessage = 460;
    constexpr XLiteralID C_projectFileSizeMessage = 461;
    constexpr XLiteralID C_backupTooLargeMessage = 462;
    constexpr XLiteralID C_backupSizeOkayMessage = 463;

    // The object IDs of the Lua-driven Dante devices.
    constexpr KorvelObjectID C_firstLuaDanteDeviceID = 4000000;
    constexpr KorvelObjectID C_lastLuaDanteDeviceID = 5999999;

    void xlogProjectFileError (const String& text)
    {
        XLogger::Xlog (XLogLevelError, text);
    }

    // The worse of two outcomes: an error stays an error, a warning stays at least a warning.
    KorvelResultStatus xworseSaveStatus (KorvelResultStatus worst, KorvelResultStatus status)
    {
        return status > worst ? status : worst;
    }
}

//==============================================================================
bool XProjectContainer::XloadProjectXML (const String& path, String& message)
{
    // The file is parsed once: its header decides whether it is a project file, and the same
    // parse is then read.
    std::unique_ptr<XmlElement> root;
    if (File::isAbsolutePath (path) && File (path).existsAsFile())
    {
        String error;
        root = XXMLReader::XparseFile (File (path), error);
        if (root == nullptr)
        {
            message = "XProjectContainer::XloadProjectXML: Cannot parse " + path + " *** Error : " + error;
            xlogProjectFileError (message);
        }
    }
    else
    {
        message = "XProjectContainer::XloadProjectXML: Project file does not exists! " + path;
    }

    String consoleApp, appVersion;
    KorvelOemID oem {};
    if (root == nullptr || XXMLUtility::XretrieverKorvelXMLType (*root, consoleApp, appVersion, oem) != KorvelXMLTypeGeneral)
    {
        if (root != nullptr)
            message = "XProjectContainer::XloadProjectXML: " + path + " is not a project file";
        xshowWarningMessage (XLiteral::XgetString (C_invalidProjectFileMessage));
        return false;
    }

    projectFileName = File (path).getFullPathName();
    return xreadProjectElement (*root, message);
}

bool XProjectContainer::XloadProjectXML (const File& file, String& message)
{
    if (! file.existsAsFile())
    {
        xlogProjectFileError ("XProjectContainer::XloadProjectXML: Project file does not exists!");
        message = "XProjectContainer::XloadProjectXML: Project file does not exists! " + file.getFullPathName();
        return false;
    }

    projectFileName = file.getFullPathName();

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        message = "XProjectContainer::XloadProjectXML: Cannot parse " + file.getFullPathName() + " *** Error : " + error;
        xlogProjectFileError (message);
        return false;
    }

    return xreadProjectElement (*root, message);
}

bool XProjectContainer::xreadProjectElement (XmlElement& root, String& message)
{
    auto* element = root.getChildByName (C_projectFileElementTag);
    if (element == nullptr)
    {
        message = "XProjectContainer::XloadProjectXML: Project Node not found, Invalid XML file!";
        xlogProjectFileError (message);
        return false;
    }

    if (! XpreValidateXMLForLuaDeviceDriver (element, message))
        return false;

    // A project that is refused tells its caller which element and why: the lines its readers
    // logged on the way out.
    XLogger::XErrorLines errors;
    if (XloadXML (element))
        return true;

    message = errors.XisEmpty() ? String ("XProjectContainer::XloadProjectXML: the project element could not be read")
                                : errors.XgetText();
    return false;
}

//==============================================================================
bool XProjectContainer::XpreValidateXMLForLuaDeviceDriver (XmlElement* projectElement, String& message)
{
    message = {};
    bool passed = true;
    if (projectElement == nullptr)
        return passed;

    for (auto* element : projectElement->getChildWithTagNameIterator (C_danteDeviceTag))
    {
        // Only the Lua-driven devices are made: the range is tested before the factory is asked,
        // so no other device is built (and bound) just to be thrown away.
        const KorvelObjectID id = XgetXMLObjectType (element);
        if (id < C_firstLuaDanteDeviceID || id > C_lastLuaDanteDeviceID)
            continue;

        std::unique_ptr<XBaseObject> device (XcreateObject (id, this, nullptr));
        auto* luaDevice = dynamic_cast<XDanteLuaDevice*> (device.get());
        if (luaDevice == nullptr || ! luaDevice->XloadXML (element))
            continue;

        KorvelObjectID foundID = id;
        bool changed = false;
        String reason;
        if (! luaDevice->XcheckAndValidateCustomLuaDriver (foundID, changed, reason))
        {
            passed = false;
            message += reason;
        }
    }

    return passed;
}

bool XProjectContainer::XvalidateLuaDeviceDriver (bool& changed, String& message)
{
    changed = false;
    bool passed = true;
    HashMap<short, KorvelObjectID> newDriverOfDevice (101);

    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XDanteLuaDevice*> (child);
        if (device == nullptr)
            continue;

        KorvelObjectID foundID = device->XgetObjectID();
        bool deviceChanged = false;
        String reason;
        if (! device->XcheckAndValidateCustomLuaDriver (foundID, deviceChanged, reason))
        {
            passed = false;
            message += reason;
        }
        else if (deviceChanged)
        {
            device->XreMapObjectID (foundID);
            changed = true;
            newDriverOfDevice.set ((short) device->XgetComponentID(), foundID);
        }
    }

    if (changed)
    {
        for (auto* child : XgetAllChildrenArray())
        {
            if (auto* controller = dynamic_cast<XTaldorControlDevice*> (child))
                controller->XupdateUIObjectLuaDriverIDFromDeviceID (newDriverOfDevice);
            else if (auto* vawen = dynamic_cast<XVawenDevice*> (child))
                vawen->XupdateUIObjectLuaDriverIDFromDeviceID (newDriverOfDevice);
        }
        if (auto* schematic = XgetProjectControlSchematicContainer())
            schematic->XupdateUIObjectLuaDriverIDFromDeviceID (newDriverOfDevice);
    }

    return passed;
}

//==============================================================================
bool XProjectContainer::XsaveProjectXML (const String& path)
{
    const String target = path.isEmpty() ? projectFileName : path;
    if (! File::isAbsolutePath (target))
    {
        xlogProjectFileError ("XProjectContainer::XsaveProjectXML: Error creating temp file");
        return false;
    }

    return XsaveProjectXML (File (target));
}

bool XProjectContainer::xvalidateForSave()
{
    KorvelResultStatus worst = KorvelResultStatusOK;
    bool failed = false;
    String message;

    auto check = [&] (bool passed, KorvelResultStatus status)
    {
        if (passed)
            return;
        failed = true;
        worst = xworseSaveStatus (worst, status);
    };

    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XBaseDevice*> (child))
        {
            KorvelResultStatus status = KorvelResultStatusOK;
            const bool passed = device->XvalidateDeviceForSave (status, message);
            check (passed, status);
        }

    if (auto* schematic = XgetProjectControlSchematicContainer())
    {
        KorvelResultStatus status = KorvelResultStatusOK;
        const bool passed = schematic->XvalidateSchematic (status, message);
        check (passed, status);
    }

    if (! failed)
        return true;

    if (worst == KorvelResultStatusError)
    {
        xshowWarningMessage (message);
        return false;
    }

    return xshowOkCancelMessage (message);
}

bool XProjectContainer::XsaveProjectXML (const File& target)
{
    if (! xvalidateForSave())
        return false;

    XDeviceMaps maps;
    xbuildDeviceMaps (maps);
    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XBaseDevice*> (child))
            device->XsaveDevicePreProcessing (maps.deviceIDs, maps.dspDeviceIDs, maps.genericParameters, maps.dspTypes);

    // The write clears the marks of the points it passes; the walk after it clears the rest.
    // A failed write sets again every mark it cleared.
    XModifiedMarkSweep sweep;
    if (! xwriteProjectFile (target))
        return false;

    XpropagateChildModifiedState (false);
    sweep.Xkeep();
    return true;
}

bool XProjectContainer::xwriteProjectFile (const File& target)
{
    // The new text goes to "temp_" + the target's name beside the target, and replaces the
    // target in one rename only once every byte reached the disk: any failure leaves the target
    // as it was. The file holds the project key: it is the owner's only from its first byte.
    // The old file is kept before it is replaced; when that backup cannot be made the file is not
    // replaced either. The backups hold the project key, so they are the owner's only. The file
    // is only ever replaced by a rename, never written in place: the old one becomes the newest
    // backup by a second name, without a copy of its bytes. The backups rotate only once the new
    // text is whole on the disk, so a save that fails before keeps every backup as it was.
    const bool hadTarget = target.existsAsFile();
    bool backupFailed = false;
    const auto backUp = [&target, hadTarget, &backupFailed]
    {
        backupFailed = ! XXMLUtility::XbackupReplacedFile (target, true) && hadTarget;
        return ! backupFailed;
    };

    enum class Stage { header, project, footer } stage = Stage::header;
    const bool written = XXMLUtility::XwriteXMLFile (target, KorvelXMLTypeGeneral, [this, &stage] (FileOutputStream& stream)
    {
        stage = Stage::project;
        if (! XupdateXML (&stream, true, false, false))
            return false;
        stage = Stage::footer;
        return true;
    }, true, backUp);

    if (written)
        return true;

    if (backupFailed)
    {
        xlogProjectFileError ("XProjectContainer::XsaveProjectXML: Error backing up " + target.getFullPathName());
        xshowWarningMessage (XLiteral::XgetString (C_saveErrorMessage));
        return false;
    }

    switch (stage)
    {
        case Stage::header:  xlogProjectFileError ("XProjectContainer::XsaveProjectXML: Error writing header"); break;
        case Stage::project: xlogProjectFileError ("XProjectContainer::XsaveProjectXML: Error writing project XML"); break;
        case Stage::footer:  xlogProjectFileError ("XProjectContainer::XsaveProjectXML: Error copying temp file"); break;
    }
    return false;
}

//==============================================================================
bool XProjectContainer::XcheckProjectBackupFileSizeLimit (String& message)
{
    if (projectFileName.isEmpty())
    {
        message = XLiteral::XgetString (C_noProjectFileMessage);
        return true;
    }

    const File file (File::isAbsolutePath (projectFileName) ? File (projectFileName) : File());
    if (! file.existsAsFile())
    {
        message = XLiteral::XgetString (C_projectFileNotFoundMessage) + projectFileName;
        return false;
    }

    const int64 size = file.getSize();
    if (size <= C_maxBackupFileSize)
    {
        message = XLiteral::XgetString (C_backupSizeOkayMessage);
        return true;
    }

    message = XLiteral::XgetString (C_projectFileSizeMessage) + String (size) + XLiteral::XgetString (C_backupTooLargeMessage);
    return false;
}

bool XProjectContainer::XgenerateProjectWebConfigFile()
{
    const String folder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    return xwriteProjectWebConfigFile (File::isAbsolutePath (folder) ? File (folder).getChildFile (C_projectWebConfigFileName)
                                                                     : File());
}

bool XProjectContainer::XgenerateProjectWebConfigFile (const File& folder)
{
    return xwriteProjectWebConfigFile (folder.getChildFile (C_projectWebConfigFileName));
}

bool XProjectContainer::xwriteProjectWebConfigFile (const File& file)
{
    // One file, wherever it is written: the web server of a site master reaches the project's
    // DSP processors through it, so it lists each of them, mapped or not, in child order.
    // The project name is the user's text: inside the attribute it stays text.
    String text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
         << "<KORVEL>\n"
         << "<PROJECT NAME=\"" << XXMLUtility::XconvertTextForXML (XgetComponentName()) << "\">\n";

    for (auto* child : XgetAllChildrenArray())
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        if (device == nullptr)
            continue;

        if (device->XisDSPDevice() && dynamic_cast<XDSPBaseDevice*> (child) != nullptr)
            text << "    <DEVICE ID=\"0x" << String::formatted ("%012llX", (unsigned long long) device->XgetMappedDeviceID())
                 << "\"></DEVICE>\n";
    }

    text << "</PROJECT>\n"
         << "</KORVEL>\n";

    const bool written = file != File()
                         && XUtility::XwriteFileThroughTemp (file, [&text] (FileOutputStream& stream)
                            {
                                return XXMLUtility::XappendText (&stream, text);
                            });
    if (! written)
        xlogProjectFileError ("XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!");
    return written;
}

String XProjectContainer::XreGenerateProjectID()
{
    projectID = String (Time::currentTimeMillis());
    return projectID;
}
