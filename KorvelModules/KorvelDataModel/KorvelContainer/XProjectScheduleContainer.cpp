/*
 * Holds a list of schedules and turns it into a scheduler file. Removing and renaming start with a
 * check that the entry is a child of this very list, and a refusal comes back as a message text.
 * Compiling takes the data folder from the system settings, has each entry write its own part, and
 * hashes the finished file. The file follows the order of the children; sorted lists are built
 * separately and leave that order alone.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectEntryNaming.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XProjectScheduleContainer::C_allowedXMLNode[1] = { "SCHEDULE_OBJECT" };
const String XProjectScheduleContainer::C_elementTag ("SCHEDULER");
const String XProjectScheduleContainer::C_fileName ("systemScheduler.conf");

namespace
{
    constexpr XLiteralID C_scheduleNotFoundForRename = 273;
    constexpr XLiteralID C_scheduleNotFoundForRemove = 278;
    constexpr XLiteralID C_scheduleNameTaken = 279;
}

XProjectScheduleContainer::XProjectScheduleContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    treeType = C_treeType;
}

XProjectScheduleContainer::~XProjectScheduleContainer() = default;

bool XProjectScheduleContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == XProjectScheduleComponent::C_objectID || id == XProjectScheduleComponent::C_otherObjectID;
}

//==============================================================================
bool XProjectScheduleContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSchedule;

    auto* editor = XBaseObject::XcreateObject (C_editorObjectID, owner, static_cast<XBaseObject*> (this));
    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

bool XProjectScheduleContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedContainer::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

//==============================================================================
XProjectScheduleComponent* XProjectScheduleContainer::xfindChild (XProjectScheduleComponent* entry)
{
    // Membership goes by pointer, so an entry of another list is refused even when its name is the
    // same. Null is refused too, which lets the callers use the entry freely once this has passed.
    return entry != nullptr && XgetAllChildrenArray().contains (entry) ? entry : nullptr;
}

bool XProjectScheduleContainer::XremoveScheduleItem (XProjectScheduleComponent* entry, String& message)
{
    if (xfindChild (entry) == nullptr)
    {
        message = XLiteral::XgetString (C_scheduleNotFoundForRemove);
        return false;
    }

    XNamedContainer::XremoveChild (entry);
    return true;
}

bool XProjectScheduleContainer::XrenameScheduleObjectName (XProjectScheduleComponent* entry, const String& newName, String& message)
{
    if (xfindChild (entry) == nullptr)
    {
        message = XLiteral::XgetString (C_scheduleNotFoundForRename);
        return false;
    }

    return XProjectEntryNaming::XrenameEntry (*this, *entry, newName, C_scheduleNameTaken, message);
}

// A list that is not empty must already be in the chosen order, since addSorted finds each place
// by binary search: between entries named A and D, one named C lands in the middle, but in a list
// running D, A its place would be arbitrary.
void XProjectScheduleContainer::XfillScheduleList (Array<XProjectScheduleComponent*>& list, bool byName)
{
    XScheduleNameComparator byNameOrder;
    XScheduleDateComparator byStartOrder;

    for (auto* child : XgetAllChildrenArray())
        if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (child))
        {
            if (byName)
                list.addSorted (byNameOrder, entry);
            else
                list.addSorted (byStartOrder, entry);
        }
}

//==============================================================================
bool XProjectScheduleContainer::XcompileScheduler (String& hash, KorvelResultStatus&, String&)
{
    hash.clear();

    const String dataFolder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    // An empty or relative data folder gives an empty File, which the next test refuses before
    // anything is written; otherwise the place of the file would depend on the current working
    // directory.
    const File file = File::isAbsolutePath (dataFolder) ? File (dataFolder).getChildFile (C_fileName) : File();

    if (file == File() || ! xwriteSchedulerFile (file))
    {
        XLogger::Xlog (XLogLevelError, "XProjectScheduleContainer::XcompileScheduler: Cannot create config files. Scheduler NOT saved!");
        return false;
    }

    // Taken from the file on disk once it is complete. The digest depends on each byte, so
    // changing even a line break in xwriteSchedulerFile changes it for the same schedules.
    hash = XUtility::XgenerateFileHashCode (file);
    return true;
}

bool XProjectScheduleContainer::xwriteSchedulerFile (const File& file)
{
    // Every piece is checked: a line the disk refused must fail the compile, not leave a cut
    // file whose hash the unit would then be compared with.
    return XUtility::XwriteFileThroughTemp (file, [this] (FileOutputStream& stream)
    {
        if (! XXMLUtility::XappendText (&stream, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<SCHEDULE_LIST>\n"))
            return false;

        // The same schedules in another order give another file and so another hash. A list
        // without entries still produces a file, with an empty SCHEDULE_LIST.
        for (auto* child : XgetAllChildrenArray())
            if (auto* entry = dynamic_cast<XProjectScheduleComponent*> (child))
                if (! entry->XgenerateScheduleConfigFile (stream))
                    return false;

        return XXMLUtility::XappendText (&stream, "</SCHEDULE_LIST>\n</KORVEL>");
    });
}
