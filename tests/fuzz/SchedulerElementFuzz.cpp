#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "ProjectListsFuzzSupport.h"
#include <cstdint>

// A SCHEDULER element on arbitrary bytes, through the schedule list's reader, its line writer and
// its scheduler file. Whatever the bytes: each entry's line is one SCHEDULE element whose type is
// one of the five recurrences and whose preset is the entry's; the scheduler file parses, holds
// one line per entry and has the hash of its bytes; what the list writes reads back into the same
// text.
using namespace projectlistsfuzz;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    const auto element = xparseElement (data, size);
    if (element == nullptr || ! element->hasTagName (XProjectScheduleContainer::C_elementTag))
        return 0;

    auto list = xmakeList<XProjectScheduleContainer> (XProjectScheduleContainer::C_objectID);
    if (! list->XloadXML (element.get()))
        return 0;

    int entries = 0;
    for (auto* child : list->XgetAllChildrenArray())
    {
        auto* entry = dynamic_cast<XProjectScheduleComponent*> (child);
        if (entry == nullptr)
            continue;
        ++entries;

        xcheck ((int) entry->XgetRecurringType() >= 0 && (int) entry->XgetRecurringType() <= 4);
        String error;
        const auto line = XXMLReader::XparseText (entry->XgenerateScheduleConfigLine(), error);
        xcheck (line != nullptr && line->hasTagName ("SCHEDULE"));
        xcheck (line->getStringAttribute ("TYPE") == XProjectScheduleComponent::C_recurringName[(int) entry->XgetRecurringType()]);
        xcheck (line->getStringAttribute ("PRESET") == String ((int) entry->XgetPresetID()));
    }

    const ScopedFolder scratch ("scheduler-fuzz");
    XSystemSetting::XgetInstance()->systemDataFolder = scratch.folder.getFullPathName();

    String hash;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    xcheck (list->XcompileScheduler (hash, status, message));
    const File file = scratch.folder.getChildFile (XProjectScheduleContainer::C_fileName);
    xcheck (hash == XUtility::XgenerateFileHashCode (file));
    String error;
    const auto written = XXMLReader::XparseText (file.loadFileAsString(), error);
    xcheck (written != nullptr && written->hasTagName ("KORVEL"));
    const auto* lines = written->getChildByName ("SCHEDULE_LIST");
    xcheck (lines != nullptr && lines->getNumChildElements() == entries);

    // Written, read into a new list and written again: the same text.
    const File elementFile = scratch.folder.getChildFile ("element.xml");
    const String text = xwriteText (*list, elementFile);
    const auto again = XXMLReader::XparseText (text, error);
    xcheck (again != nullptr);
    auto copy = xmakeList<XProjectScheduleContainer> (XProjectScheduleContainer::C_objectID);
    xcheck (copy->XloadXML (again.get()));
    xcheck (xwriteText (*copy, elementFile) == text);
    return 0;
}
