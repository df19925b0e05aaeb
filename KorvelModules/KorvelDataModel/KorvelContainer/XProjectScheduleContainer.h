#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"

/*  A schedule list: the schedules that recall project presets at given times. The project holds
    one, and compiles it into the scheduler file that its Taldor DSP processor with the scheduler
    option reads; a site master holds one of its own (element SCHEDULER among its children) and
    writes its own scheduler file from the same lines. Message thread only. */
class XProjectScheduleContainer : public XNamedContainer
{
public:
    XProjectScheduleContainer();
    ~XProjectScheduleContainer() override;

    //==============================================================================
    // The schedule editor (panel type 3) with this list as its data; false when the factory
    // makes none.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    // The SCHEDULER element with every entry's element; false at the first refused write.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    //==============================================================================
    // Removes (and deletes) one of the list's own entries; message 278 when it is not one.
    bool XremoveScheduleItem (XProjectScheduleComponent* entry, String& message);
    // Renames one of the list's own entries: message 273 when it is not one, 274 for an empty
    // name, 279 for a name another entry has. Its own name again succeeds unchanged.
    bool XrenameScheduleObjectName (XProjectScheduleComponent* entry, const String& newName, String& message);
    // Inserts every entry into `list` in order of name (byName) or of start; what the list held
    // stays and takes part in the order, an equal entry going after those it equals.
    void XfillScheduleList (Array<XProjectScheduleComponent*>& list, bool byName);

    // Writes "systemScheduler.conf" in the data folder whole (through a temporary file, so a
    // write that fails leaves the last file) and gives its MD5 hex digest. False, logged, with an
    // empty hash when the file cannot be written; status and message are left as they were.
    bool XcompileScheduler (String& hash, KorvelResultStatus& status, String& message);

    static constexpr KorvelObjectID C_objectID = 130017;
    static constexpr KorvelObjectID C_editorObjectID = 220015;
    static constexpr KorvelSelectionPanelTreeItems C_treeType = (KorvelSelectionPanelTreeItems) 5;
    static const String C_allowedXMLNode[1];    // "SCHEDULE_OBJECT"
    static const String C_elementTag;           // "SCHEDULER"
    static const String C_fileName;             // "systemScheduler.conf"

protected:
    // Entries only: an object of another kind would be written under its own tag, which the list
    // does not read back.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    // The entry when it is one of this list's children; null otherwise.
    XProjectScheduleComponent* xfindChild (XProjectScheduleComponent* entry);
    bool xwriteSchedulerFile (const File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectScheduleContainer)
};
