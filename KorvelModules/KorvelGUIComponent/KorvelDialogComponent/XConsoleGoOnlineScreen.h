#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

/*  The list that the user confirms before a project goes online: one row per project device with
    the physical device it is mapped to, that device's online state, a "Load to device" toggle and
    a remark, under the choice to skip the Dante configuration and a note about the project backup.

    The rows come from the caller's arrays, all of one length (the names' length; a shorter array
    gives its missing rows the defaults: unmapped, offline, not selected). The toggles write the
    user's choices straight into the caller's selected and load flags and the skip-Dante flag.
    Deactivation stores a changed skip-Dante choice in the settings; letting go of the caller
    (XreleaseCaller) only forgets the arrays. Message thread only. */
class XConsoleGoOnlineScreen : public Component,
                               public Button::Listener
{
public:
    XConsoleGoOnlineScreen();
    ~XConsoleGoOnlineScreen() override;

    // Keeps the pointers (not owned: they must stay valid until deactivation or release) and
    // builds the list. A sampling-rate mismatch is warned about before this returns.
    void XactivateScreen (Array<String>* deviceNames, Array<bool>* mappedFlags, Array<String>* physicalNames,
                          Array<bool>* onlineFlags, Array<bool>* selectedFlags, Array<bool>* loadFlags,
                          bool* skipDanteFlag, Array<bool>* backupMasterFlags, String backupNote, bool backupFits,
                          Array<KorvelDSPNetlistModifiedType>* comparisonResults);
    // Saves a changed skip-Dante choice, then clears the list and forgets the caller's arrays.
    void XdeActivateScreen();
    // Clears the list and forgets the caller's arrays without touching the settings.
    void XreleaseCaller();

    bool XisActive() const noexcept                 { return deviceNames != nullptr; }
    int XgetRowCount() const noexcept               { return rowCount; }
    ToggleButton& XgetSkipDanteToggle() noexcept    { return skipDanteToggle; }
    Label& XgetBackupNoteLabel() noexcept           { return backupNoteLabel; }
    Label* XgetNameLabel (int row) const            { return nameLabels[row]; }
    Label* XgetPhysicalNameLabel (int row) const    { return physicalNameLabels[row]; }
    ToggleButton* XgetLoadToggle (int row) const    { return loadToggles[row]; }
    Label* XgetRemarkLabel (int row) const          { return remarkLabels[row]; }

    void paint (Graphics& g) override;
    void resized() override {}
    void buttonClicked (Button* button) override;

    static constexpr int C_width = 850;
    static constexpr int C_firstRowTop = 225;
    static constexpr int C_rowPitch = 25;
    // The online column's text of row j: centred in (362, 227 + 25 j, 26, 13).
    static Rectangle<int> XonlineCellOf (int row)    { return { 362, C_firstRowTop + 2 + C_rowPitch * row, 26, 13 }; }

private:
    void xgenerateList();
    void xclearList();
    void xupdateRow (int row);
    // Texts, toggle and remark of one row; the warning is only added to while the list is built.
    void xfillRow (int row, bool building, String& note, String* warning, bool& issue);
    // The backup note's final text and colour.
    void xshowBackupNote (String note);

    // The caller's value at a row, or the default where the array is missing or too short.
    template <typename Value>
    static Value xat (const Array<Value>* values, int row, Value fallback)
    {
        return values != nullptr && isPositiveAndBelow (row, values->size()) ? values->getUnchecked (row) : fallback;
    }
    static void xsetFlag (Array<bool>* flags, int row, bool value);

    Label introLabel, danteNoteLabel, skipDanteCaption;
    ToggleButton skipDanteToggle;
    Label backupNoteLabel;
    Label headers[5];

    OwnedArray<Label> nameLabels, physicalNameLabels;
    OwnedArray<ToggleButton> loadToggles;
    OwnedArray<Label> remarkLabels;
    int rowCount = 0;

    Array<String>* deviceNames = nullptr;
    Array<bool>* mappedFlags = nullptr;
    Array<String>* physicalNames = nullptr;
    Array<bool>* onlineFlags = nullptr;
    Array<bool>* loadFlags = nullptr;
    Array<bool>* selectedFlags = nullptr;
    bool* skipDanteFlag = nullptr;
    Array<bool>* backupMasterFlags = nullptr;
    String backupNote;
    bool backupFits = false;
    Array<KorvelDSPNetlistModifiedType>* comparisonResults = nullptr;
    Array<bool> initialLoadFlags;
    // The online column, taken with the rows: painting never reads the caller's arrays.
    Array<int> onlineCells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleGoOnlineScreen)
};
