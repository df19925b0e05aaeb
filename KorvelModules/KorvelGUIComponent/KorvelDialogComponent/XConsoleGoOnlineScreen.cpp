#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    const Colour C_green (0xff008000);
    const Colour C_red (0xffff0000);
    const Colour C_grey (0xff808080);
    const Colour C_darkGrey (0xff555555);

    // What the online column shows for a row.
    enum XOnlineCell { XOnlineUnknown, XOnlineOn, XOnlineOff };

    void xsetupLabel (Label& label, float fontSize, Justification justification, Colour text)
    {
        label.setFont (Font (fontSize));
        label.setJustificationType (justification);
        label.setColour (Label::textColourId, text);
        label.setInterceptsMouseClicks (false, false);
    }
}

XConsoleGoOnlineScreen::XConsoleGoOnlineScreen()
{
    const float title = XLookAndFeel::C_fontSizeTitle;
    xsetupLabel (introLabel, title, Justification::centred, Colours::black);
    introLabel.setText (XLiteral::XgetString (287), dontSendNotification);
    introLabel.setBounds (50, 10, 750, 55);

    xsetupLabel (danteNoteLabel, title, Justification::centred, C_grey);
    danteNoteLabel.setText (XLiteral::XgetString (410), dontSendNotification);
    danteNoteLabel.setBounds (50, 75, 750, 20);

    xsetupLabel (skipDanteCaption, title, Justification::centredRight, C_red);
    skipDanteCaption.setText (XLabelText::XgetLabel (850), dontSendNotification);
    skipDanteCaption.setBounds (50, 100, 720, 20);
    skipDanteToggle.setBounds (770, 100, 30, 20);
    skipDanteToggle.addListener (this);

    xsetupLabel (backupNoteLabel, title, Justification::centredLeft, C_grey);
    backupNoteLabel.setBounds (50, 130, 750, 20);

    struct XHeader { int label; int x; int width; };
    const XHeader columns[] = { { 730, 50, 150 }, { 731, 200, 150 }, { 726, 350, 70 }, { 727, 420, 100 }, { 728, 520, 330 } };
    for (int column = 0; column < 5; ++column)
    {
        auto& header = headers[column];
        xsetupLabel (header, title, Justification::centredLeft, Colours::black);
        header.setColour (Label::backgroundColourId, C_grey);
        header.setText (XLabelText::XgetLabel (columns[column].label), dontSendNotification);
        header.setBounds (columns[column].x, 155, columns[column].width, 60);
    }

    for (auto* child : std::initializer_list<Component*> { &introLabel, &danteNoteLabel, &skipDanteCaption, &skipDanteToggle, &backupNoteLabel })
        addAndMakeVisible (child);
    for (auto& header : headers)
        addAndMakeVisible (header);

    setBounds (0, 0, C_width, 50);
}

XConsoleGoOnlineScreen::~XConsoleGoOnlineScreen()
{
    // What a user left ticked is saved as at Ok, through the pointers still held.
    XdeActivateScreen();
    skipDanteToggle.removeListener (this);
}

void XConsoleGoOnlineScreen::XactivateScreen (Array<String>* names, Array<bool>* mapped, Array<String>* physical,
                                              Array<bool>* online, Array<bool>* selected, Array<bool>* load,
                                              bool* skipDante, Array<bool>* backupMasters, String note, bool fits,
                                              Array<KorvelDSPNetlistModifiedType>* results)
{
    deviceNames = names;
    mappedFlags = mapped;
    physicalNames = physical;
    onlineFlags = online;
    selectedFlags = selected;
    loadFlags = load;
    skipDanteFlag = skipDante;
    backupMasterFlags = backupMasters;
    backupNote = note;
    backupFits = fits;
    comparisonResults = results;

    rowCount = deviceNames != nullptr ? deviceNames->size() : 0;
    initialLoadFlags.clearQuick();
    for (int row = 0; row < rowCount; ++row)
        initialLoadFlags.add (xat (loadFlags, row, false));

    if (skipDanteFlag != nullptr)
        *skipDanteFlag = XSystemSetting::XgetInstance()->SKIP_DANTE;

    xgenerateList();
}

void XConsoleGoOnlineScreen::XdeActivateScreen()
{
    if (skipDanteFlag != nullptr)
    {
        auto* settings = XSystemSetting::XgetInstance();
        if (*skipDanteFlag != settings->SKIP_DANTE)
        {
            settings->SKIP_DANTE = *skipDanteFlag;
            settings->XsaveSystemXML();
        }
    }
    XreleaseCaller();
}

void XConsoleGoOnlineScreen::XreleaseCaller()
{
    xclearList();
    rowCount = 0;
    deviceNames = nullptr;
    mappedFlags = nullptr;
    physicalNames = nullptr;
    onlineFlags = nullptr;
    loadFlags = nullptr;
    selectedFlags = nullptr;
    skipDanteFlag = nullptr;
    backupMasterFlags = nullptr;
    comparisonResults = nullptr;
    initialLoadFlags.clearQuick();
    onlineCells.clearQuick();
    repaint();
}

void XConsoleGoOnlineScreen::xclearList()
{
    for (auto* toggle : loadToggles)
        toggle->removeListener (this);
    // The owned arrays delete the widgets, which leave the screen as they go.
    nameLabels.clear();
    physicalNameLabels.clear();
    loadToggles.clear();
    remarkLabels.clear();
}

void XConsoleGoOnlineScreen::xsetFlag (Array<bool>* flags, int row, bool value)
{
    if (flags != nullptr && isPositiveAndBelow (row, flags->size()))
        flags->set (row, value);
}

void XConsoleGoOnlineScreen::xgenerateList()
{
    xclearList();
    onlineCells.clearQuick();

    int y = C_firstRowTop;
    String note = backupNote, warning;
    bool issue = false;
    const float large = XLookAndFeel::C_fontSizeLarge;

    for (int row = 0; row < rowCount; ++row)
    {
        auto* name = nameLabels.add (new Label());
        xsetupLabel (*name, large, Justification::centredLeft, C_darkGrey);
        name->setBounds (50, y, 150, 20);

        auto* physical = physicalNameLabels.add (new Label());
        xsetupLabel (*physical, large, Justification::centredLeft, C_darkGrey);
        physical->setBounds (200, y, 150, 20);

        auto* toggle = loadToggles.add (new ToggleButton());
        toggle->addListener (this);
        toggle->setBounds (430, y, 100, 20);

        auto* remark = remarkLabels.add (new Label());
        xsetupLabel (*remark, large, Justification::centredLeft, C_green);
        remark->setBounds (520, y, 330, 20);

        for (auto* child : std::initializer_list<Component*> { name, physical, toggle, remark })
            addAndMakeVisible (child);
        y += C_rowPitch;

        const auto result = xat (comparisonResults, row, KorvelDSPNetlistNotChecked);
        onlineCells.add (result == KorvelDSPNetlistControlIP ? XOnlineUnknown : xat (onlineFlags, row, false) ? XOnlineOn : XOnlineOff);
        xfillRow (row, true, note, &warning, issue);
    }

    if (skipDanteFlag != nullptr)
        skipDanteToggle.setToggleState (*skipDanteFlag, dontSendNotification);

    setBounds (0, 0, C_width, C_firstRowTop + C_rowPitch * rowCount);
    xshowBackupNote (note);
    repaint();

    if (issue)
        XMessageBox::XshowWarningMessage (warning + XLiteral::XgetString (372));
}

void XConsoleGoOnlineScreen::xupdateRow (int row)
{
    if (! isPositiveAndBelow (row, rowCount) || row >= loadToggles.size())
        return;
    String note = backupNote;
    bool issue = false;
    xfillRow (row, false, note, nullptr, issue);
    xshowBackupNote (note);
}

void XConsoleGoOnlineScreen::xfillRow (int row, bool building, String& note, String* warning, bool& issue)
{
    const bool mapped = xat (mappedFlags, row, false);
    const bool online = xat (onlineFlags, row, false);
    const bool selected = xat (selectedFlags, row, false);
    const bool load = xat (loadFlags, row, false);
    const bool backupMaster = xat (backupMasterFlags, row, false);
    const auto physicalName = xat (physicalNames, row, String());
    const auto result = xat (comparisonResults, row, KorvelDSPNetlistNotChecked);

    nameLabels[row]->setText (xat (deviceNames, row, String()), dontSendNotification);
    auto& physical = *physicalNameLabels[row];
    physical.setText (mapped ? physicalName : XLabelText::XgetLabel (732), dontSendNotification);
    physical.setColour (Label::textColourId, mapped ? C_darkGrey : C_red);

    auto& toggle = *loadToggles[row];
    auto& remark = *remarkLabels[row];
    const bool reachable = mapped && online;
    bool on = false, usable = true;
    Colour colour = C_green;
    String text;
    // Shown: 1 always, 0 when on, -1 left as it is.
    int remarkShown = 1;

    switch (result)
    {
        case KorvelDSPNetlistNotChecked:
            on = reachable && (selected || load);
            usable = reachable;
            text = XLabelText::XgetLabel (736);
            remarkShown = on ? 1 : 0;
            break;
        case KorvelDSPNetlistUnchanged:
            on = reachable && load;
            usable = reachable;
            text = XLabelText::XgetLabel (on ? 733 : 734);
            remarkShown = building ? 1 : -1;
            break;
        case KorvelDSPNetlistModified:
            on = reachable && (selected || load);
            usable = reachable;
            text = on ? XLabelText::XgetLabel (733) : String();
            remarkShown = building ? 1 : -1;
            break;
        case KorvelDSPNetlistControlIP:
            on = mapped && selected;
            usable = mapped;
            colour = C_grey;
            text = XLabelText::XgetLabel (735);
            remarkShown = on ? 1 : 0;
            break;
        case KorvelDSPNetlistSamplingRateChanged:
            usable = false;
            colour = C_red;
            text = XLabelText::XgetLabel (817);
            if (building && warning != nullptr)
            {
                issue = true;
                *warning << "\"" << physicalName << "\" : " << XLabelText::XgetLabel (817);
            }
            break;
        default:
            // A result the list does not know: an empty remark and a plain toggle.
            break;
    }

    const bool known = result >= KorvelDSPNetlistNotChecked && result <= KorvelDSPNetlistSamplingRateChanged;
    if (known && result <= KorvelDSPNetlistModified && backupMaster && on)
    {
        text << XLabelText::XgetLabel (934);
        note = XLiteral::XgetString (456) + physicalName;
    }

    toggle.setToggleState (on, dontSendNotification);
    toggle.setEnabled (usable);
    toggle.setVisible (usable);
    remark.setColour (Label::textColourId, colour);
    remark.setText (text, dontSendNotification);
    if (remarkShown >= 0)
        remark.setVisible (remarkShown == 1);
}

void XConsoleGoOnlineScreen::xshowBackupNote (String note)
{
    bool anyMaster = false, selectedMaster = false;
    for (int row = 0; row < rowCount; ++row)
    {
        const bool master = xat (backupMasterFlags, row, false);
        anyMaster = anyMaster || master;
        selectedMaster = selectedMaster || (master && xat (selectedFlags, row, false));
    }

    if (backupFits && ! anyMaster)
        note = XLiteral::XgetString (457);
    else if (backupFits && ! selectedMaster)
        note = XLiteral::XgetString (458);

    backupNoteLabel.setText (note, dontSendNotification);
    backupNoteLabel.setColour (Label::textColourId, backupFits && selectedMaster ? C_grey : C_red);
}

void XConsoleGoOnlineScreen::buttonClicked (Button* button)
{
    if (button == &skipDanteToggle)
    {
        if (skipDanteFlag != nullptr)
            *skipDanteFlag = skipDanteToggle.getToggleState();
        return;
    }

    const int row = loadToggles.indexOf (dynamic_cast<ToggleButton*> (button));
    if (row < 0 || row >= rowCount)
        return;

    const bool ticked = loadToggles[row]->getToggleState();
    if (! ticked && initialLoadFlags[row] && ! XMessageBox::XshowYesNoMessage (XLiteral::XgetString (336)))
    {
        xupdateRow (row);
        return;
    }
    // The question ran a message loop: the caller may have let go of the list meanwhile.
    if (row >= rowCount)
        return;
    xsetFlag (selectedFlags, row, ticked);
    xsetFlag (loadFlags, row, ticked);
    xupdateRow (row);
}

void XConsoleGoOnlineScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    for (int row = 0; row < onlineCells.size(); ++row)
    {
        const int y = C_firstRowTop + 2 + C_rowPitch * row;
        switch (onlineCells[row])
        {
            case XOnlineUnknown:
                g.setColour (Colours::black);
                g.drawText (XLabelText::XgetLabel (60), 355, y, 70, 20, Justification::centredLeft, true);
                break;
            case XOnlineOn:
                g.setColour (C_green);
                g.drawText (XLabelText::XgetLabel (25), XonlineCellOf (row), Justification::centred, true);
                break;
            default:
                g.setColour (C_red);
                g.drawText (XLabelText::XgetLabel (26), XonlineCellOf (row), Justification::centred, true);
                break;
        }
    }
}
