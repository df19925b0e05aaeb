#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleLuaDriverBuilderDialog.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

namespace XLuaDriverListLayout
{
    constexpr int C_screenWidth = 940;
    constexpr int C_screenHeight = 600;
    constexpr int C_rowHeight = 22;
    constexpr int C_documentSize = 500;

    // Labels.
    constexpr int C_titleLabel = 894;
    constexpr int C_createLabel = 895;
    constexpr int C_importLabel = 927;
    constexpr int C_doneLabel = 219;
    constexpr int C_customLabel = 454;
    constexpr int C_officialLabel = 901;
    constexpr int C_installedLabel = 811;
    constexpr int C_loadingLabel = 744;
    constexpr int C_loadLabel = 902;
    constexpr int C_editLabel = 903;
    constexpr int C_copyLabel = 87;
    constexpr int C_exportLabel = 928;
    constexpr int C_deleteLabel = 89;
    constexpr int C_descriptionLabel = 405;
    constexpr int C_manufacturerLabel = 24;
    constexpr int C_authorLabel = 401;
    constexpr int C_createDateLabel = 935;

    // Messages.
    constexpr int C_deleteQuestion = 437;
    constexpr int C_exportQuestion = 444;
    constexpr int C_exportChooserTitle = 445;
    constexpr int C_exportedMessage = 446;
    constexpr int C_installedMessage = 447;
    constexpr int C_saveFailedMessage = 448;
    constexpr int C_notADriverMessage = 449;
    constexpr int C_sameSignatureMessage = 464;
    constexpr int C_sameSignatureAdvice = 465;

    constexpr KorvelObjectID C_driverDocumentID = 130026;

    struct XColumnSpec
    {
        int label;
        int width;
        int minimum;
    };
    // Columns 1 to 12, in order.
    const XColumnSpec C_columns[] = {
        { 113, 50, 50 }, { 114, 140, 40 }, { 559, 200, 40 }, { 896, 60, 40 }, { 111, 120, 40 }, { 897, 80, 40 },
        { 115, 50, 50 }, { 898, 70, 70 }, { 903, 40, 40 }, { 899, 60, 60 }, { 928, 40, 40 }, { 89, 40, 40 },
    };
    constexpr int C_resizableFlags = 15;    // visible, resizable, draggable, on the column menu
    constexpr int C_fixedFlags = 29;        // visible, draggable, on the column menu, sortable
    constexpr int C_firstButtonColumn = 8;
}
namespace XListLayout = XLuaDriverListLayout;

//==============================================================================
XConsoleLuaDriverListScreen::XConsoleLuaDriverListScreen()
{
    XConsoleDialogLayout::XsetupLabel (titleLabel, XLabelText::XgetLabel (XListLayout::C_titleLabel), Justification::centred, XLookAndFeel::C_fontSizeLarge);
    addAndMakeVisible (titleLabel);

    createButton.setButtonText (XLabelText::XgetLabel (XListLayout::C_createLabel));
    createButton.addListener (this);
    addAndMakeVisible (createButton);
    importButton.setButtonText (XLabelText::XgetLabel (XListLayout::C_importLabel));
    importButton.addListener (this);
    addAndMakeVisible (importButton);

    table.setModel (this);
    table.setColour (ListBox::outlineColourId, Colours::grey);
    table.setOutlineThickness (1);
    table.setRowHeight (XListLayout::C_rowHeight);
    for (int i = 0; i < (int) std::size (XListLayout::C_columns); ++i)
        table.getHeader().addColumn (XLabelText::XgetLabel (XListLayout::C_columns[i].label), i + 1, XListLayout::C_columns[i].width, XListLayout::C_columns[i].minimum,
                                     -1, i + 1 < C_typeColumn ? XListLayout::C_resizableFlags : XListLayout::C_fixedFlags);
    addAndMakeVisible (table);

    xclearDriverDescList();
    setSize (XListLayout::C_screenWidth, XListLayout::C_screenHeight);
}

XConsoleLuaDriverListScreen::~XConsoleLuaDriverListScreen()
{
    stopTimer();
    table.setModel (nullptr);
}

void XConsoleLuaDriverListScreen::XaddScreenListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        screenListeners.addIfNotAlreadyThere (listener);
}

void XConsoleLuaDriverListScreen::XremoveScreenListener (XDialogScreenListener* listener)
{
    screenListeners.removeFirstMatchingValue (listener);
}

void XConsoleLuaDriverListScreen::xtellListeners (KorvelDialogScreenAction action)
{
    for (auto* listener : Array<XDialogScreenListener*> (screenListeners))
        listener->XdialogScreenActionHandler (action);
}

//==============================================================================
void XConsoleLuaDriverListScreen::xrefreshDriverDescList()
{
    const ScopedLock guard (listLock);
    driverIDs.clear();
    drivers.clear();
    auto* library = XDefinitionLibraryManager::XgetInstance();
    library->XgetListOfAllLuaDriverID (driverIDs);
    for (auto id : driverIDs)
        if (auto driver = library->XgetLuaDeviceDriverDefinition (id))
            drivers.add (driver);
}

void XConsoleLuaDriverListScreen::xclearDriverDescList()
{
    const ScopedLock guard (listLock);
    driverIDs.clear();
    drivers.clear();
}

void XConsoleLuaDriverListScreen::XactivateScreen()
{
    xrefreshDriverDescList();
    table.updateContent();
    table.repaint();
    refreshPending = false;
}

void XConsoleLuaDriverListScreen::XdeactivateScreen()
{
    xclearDriverDescList();
    stopTimer();
    table.updateContent();
}

void XConsoleLuaDriverListScreen::xrefresh()
{
    XdeactivateScreen();
    XactivateScreen();
}

unsigned int XConsoleLuaDriverListScreen::XgetSelectedDriverID() const
{
    return selectedDriver != nullptr ? selectedDriver->XgetDefinitionID() : 0u;
}

int XConsoleLuaDriverListScreen::getNumRows()
{
    const ScopedLock guard (listLock);
    return jmin (driverIDs.size(), drivers.size());
}

void XConsoleLuaDriverListScreen::timerCallback()
{
    if (! refreshPending)
        return;
    refreshPending = false;
    table.updateContent();
}

//==============================================================================
XConsoleLuaDriverListScreen::XCellButton XConsoleLuaDriverListScreen::XgetCellButton (int row, int column) const
{
    const ScopedLock guard (listLock);
    XCellButton cell;
    auto* driver = drivers[row].get();
    if (driver == nullptr)
        return cell;

    const bool custom = XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (driver->XgetDefinitionID());
    const bool cached = driver->XisDriverCached();
    switch (column)
    {
        case C_installedColumn:
            cell.label = cached ? XListLayout::C_installedLabel : (driver->XisDriverLoading() ? XListLayout::C_loadingLabel : XListLayout::C_loadLabel);
            cell.enabled = cell.label == XListLayout::C_loadLabel;
            cell.action = C_loadAction;
            break;
        case C_editColumn:
            if (cached && custom)
                cell = { XListLayout::C_editLabel, C_editAction, true, false };
            break;
        case C_copyColumn:
            if (cached)
                cell = { XListLayout::C_copyLabel, C_copyAction, true, false };
            break;
        case C_exportColumn:
            if (cached && custom)
                cell = { XListLayout::C_exportLabel, C_exportAction, true, false };
            break;
        case C_deleteColumn:
            if (custom)
                cell = { XListLayout::C_deleteLabel, C_deleteAction, true, true };
            break;
        default:
            break;
    }
    return cell;
}

String XConsoleLuaDriverListScreen::XgetCellText (int row, int column) const
{
    const ScopedLock guard (listLock);
    auto* driver = drivers[row].get();
    if (driver == nullptr)
        return {};

    switch (column)
    {
        case C_idColumn:           return String (driver->XgetDefinitionID());
        case C_nameColumn:         return driver->XgetDefinitionName();
        case C_descriptionColumn:  return driver->XgetDefinitionDescription();
        case C_versionColumn:      return driver->XgetDriverVersion();
        case C_manufacturerColumn: return driver->XgetManufacturer();
        case C_categoryColumn:     return driver->XgetDefinitionCategory1();
        case C_typeColumn:
            return XLabelText::XgetLabel (XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (driver->XgetDefinitionID())
                                              ? XListLayout::C_customLabel : XListLayout::C_officialLabel);
        default:
            return XgetCellButton (row, column).label < 0 ? String ("N/A") : String();
    }
}

void XConsoleLuaDriverListScreen::paintRowBackground (Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (Colours::lightblue);
    else if (row % 2 == 1)
        g.fillAll (Colour (0xffeeeeee));
}

void XConsoleLuaDriverListScreen::paintCell (Graphics& g, int row, int column, int width, int height, bool)
{
    const ScopedLock guard (listLock);
    g.setColour (Colours::grey);
    g.fillRect (0, height - 1, width, 1);
    g.fillRect (width - 1, 0, 1, height);
    if (row >= getNumRows())
        return;

    const String text = XgetCellText (row, column);
    const bool custom = column == C_typeColumn && text == XLabelText::XgetLabel (XListLayout::C_customLabel);
    g.setColour (custom ? Colours::red : Colours::grey);
    g.setFont (Font (XLookAndFeel::C_fontSizeMedium));
    const auto justification = column >= XListLayout::C_firstButtonColumn ? Justification::centred : Justification::centredLeft;
    g.drawText (text, 2, 0, width - 4, height, justification, true);
}

Component* XConsoleLuaDriverListScreen::refreshComponentForCell (int row, int column, bool, Component* existing)
{
    const ScopedLock guard (listLock);
    delete existing;
    if (row >= getNumRows())
        return nullptr;

    const auto cell = XgetCellButton (row, column);
    if (cell.label < 0 || column < XListLayout::C_firstButtonColumn)
        return nullptr;

    auto* button = new XButtonTableComponent (row, column, this, XLabelText::XgetLabel (cell.label), cell.action);
    if (cell.pink)
        button->XsetColour (Colours::pink);
    button->XgetUIComponent()->setEnabled (cell.enabled);
    return button;
}

//==============================================================================
bool XConsoleLuaDriverListScreen::XperformAction (int row, int, KorvelTableAction action)
{
    const ScopedLock guard (listLock);
    XLuaDeviceDriverDefinition::Ptr driver = drivers[row];
    switch (action)
    {
        case C_editAction:
        case C_copyAction:
            selectedDriver = driver;
            xtellListeners (action == C_editAction ? KorvelDialogScreenActionRowFirst : KorvelDialogScreenActionRowSecond);
            break;

        case C_exportAction:
            if (driver != nullptr && XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (driver->XgetDefinitionID()))
                xexportDriver (*driver);
            break;

        case C_deleteAction:
            if (driver != nullptr && XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (driver->XgetDefinitionID()))
                xdeleteDriver (*driver);
            break;

        default:
            break;   // "Load Driver": the driver is fetched elsewhere
    }
    return true;
}

String XConsoleLuaDriverListScreen::xdriverTitle (const XLuaDeviceDriverDefinition& driver)
{
    return driver.XgetDefinitionName() + " (" + String (driver.XgetDefinitionID()) + ")\"";
}

void XConsoleLuaDriverListScreen::xexportDriver (XLuaDeviceDriverDefinition& driver)
{
    if (! XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (XListLayout::C_exportQuestion) + xdriverTitle (driver)))
        return;

    auto* settings = XSystemSetting::XgetInstance();
    const File chosen = XFileChooserBox::XbrowseForFileToSave (XLiteral::XgetString (XListLayout::C_exportChooserTitle), settings->lastBrowsedFolder, "*.xml");
    if (chosen == File())
        return;
    settings->lastBrowsedFolder = chosen.getParentDirectory();

    // The copy goes through a temporary file beside the target: a failed copy leaves the file
    // that was there as it was.
    const File cache (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (driver.XgetDefinitionID()));
    MemoryBlock content;
    const bool copied = cache.existsAsFile() && cache.loadFileAsData (content)
                        && XUtility::XwriteFileThroughTemp (chosen, [&content] (FileOutputStream& out)
                                                            { return out.write (content.getData(), content.getSize()); });
    if (! copied)
    {
        XLogger::Xlog (XLogLevelError, "XConsoleLuaDriverListScreen: export of " + cache.getFullPathName() + " to "
                                           + chosen.getFullPathName() + " failed");
        XMessageBox::XshowWarningMessage (C_exportFailedText + chosen.getFullPathName() + "\"");
        return;
    }
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (XListLayout::C_exportedMessage) + chosen.getFullPathName() + "\"");
}

void XConsoleLuaDriverListScreen::xdeleteDriver (XLuaDeviceDriverDefinition& driver)
{
    if (! XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (XListLayout::C_deleteQuestion) + xdriverTitle (driver)))
        return;

    const auto id = driver.XgetDefinitionID();
    XSystemSetting::XgetInstance()->XremoveLocallyInstalledLuaDriverID (id);
    XDefinitionLibraryManager::XgetInstance()->XremoveLuaDeviceAndDriverID (id);
    xrefresh();
}

void XConsoleLuaDriverListScreen::ximportDriver()
{
    auto* settings = XSystemSetting::XgetInstance();
    const File chosen = XFileChooserBox::XbrowseForFileToOpen (C_importTitle, settings->lastBrowsedFolder, "*.xml");
    if (chosen == File())
        return;
    settings->lastBrowsedFolder = chosen.getParentDirectory();

    const String notADriver = chosen.getFullPathName() + XLiteral::XgetString (XListLayout::C_notADriverMessage);
    String consoleApp, appVersion;
    KorvelOemID oem {};
    if (! chosen.existsAsFile() || XXMLUtility::XretrieverKorvelXMLType (chosen, consoleApp, appVersion, oem) != KorvelXMLTypeLuaDriver)
    {
        XMessageBox::XshowWarningMessage (notADriver);
        return;
    }

    // The file is outside input: one that does not read as a driver document is refused whole.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XListLayout::C_driverDocumentID, nullptr, nullptr));
    auto* document = dynamic_cast<XLuaDriverContainer*> (made.get());
    if (document == nullptr)
        return;
    document->XsetContainerSize (XListLayout::C_documentSize, XListLayout::C_documentSize);
    if (! document->XloadDriverXML (chosen.getFullPathName()))
    {
        XMessageBox::XshowWarningMessage (notADriver);
        return;
    }

    auto* library = XDefinitionLibraryManager::XgetInstance();
    const String signature = document->XgetDriverSignature();
    const auto sameID = library->XsearchLuaDefinitionIDWithSignature (signature);
    if (sameID != 0)
        if (auto same = library->XgetLuaDeviceDriverDefinition (sameID); same != nullptr && ! same->XisMarkedDeleted())
        {
            const String item = "      - ";
            XMessageBox::XshowWarningMessage (XLiteral::XgetString (XListLayout::C_sameSignatureMessage) + String (sameID) + "\n"
                                              + item + XLabelText::XgetLabel (XListLayout::C_descriptionLabel) + same->XgetDefinitionDescription() + "\n"
                                              + item + XLabelText::XgetLabel (XListLayout::C_manufacturerLabel) + same->XgetManufacturer() + "\n"
                                              + item + XLabelText::XgetLabel (XListLayout::C_authorLabel) + same->XgetDriverAuthor() + "\n"
                                              + item + XLabelText::XgetLabel (XListLayout::C_createDateLabel) + same->XgetDriverCreateDate() + "\n"
                                              + XLiteral::XgetString (XListLayout::C_sameSignatureAdvice));
            return;
        }

    const auto id = XLuaDeviceDriverDefinition::XgetNextCustomDriverID();
    document->XsetDriverID (id);
    const File cache (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
    cache.getParentDirectory().createDirectory();
    if (! document->XsaveDriverXML (cache.getFullPathName()))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (XListLayout::C_saveFailedMessage));
        return;
    }

    XLuaDeviceDriverDefinition::XupdateMaxCustomDriverID (id);
    String reason;
    if (! library->XreInstallSpecificLuaDriverDefinition (id, reason))
    {
        XMessageBox::XshowWarningMessage (reason);
        return;
    }
    // Installed on this computer: the driver is read again at the next start.
    settings->XaddLocallyInstalledLuaDriverID (id);
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (XListLayout::C_installedMessage) + String (id));
    xrefresh();
}

void XConsoleLuaDriverListScreen::buttonClicked (Button* button)
{
    if (button == &createButton)
    {
        selectedDriver = nullptr;
        xtellListeners (KorvelDialogScreenActionNewEntry);
    }
    else if (button == &importButton)
    {
        const ScopedLock guard (listLock);
        ximportDriver();
    }
}

//==============================================================================
void XConsoleLuaDriverListScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleLuaDriverListScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    titleLabel.setBounds (10, 10, w - 120, 50);
    importButton.setBounds (w - 210, 20, 100, 30);
    createButton.setBounds (w - 110, 20, 100, 30);
    table.setBounds (10, 60, w - 20, h - 70);
}

//==============================================================================
XConsoleLuaDriverBuilderDialog::XConsoleLuaDriverBuilderDialog()
{
    setWantsKeyboardFocus (true);
    doneButton.setButtonText (XLabelText::XgetLabel (XListLayout::C_doneLabel));
    doneButton.addListener (this);
    addChildComponent (doneButton);

    C_driverList = new XConsoleLuaDriverListScreen();
    C_driverList->XaddScreenListener (this);
    C_driverScroll = new XScrollWindow();
    C_driverScroll->setViewedComponent (C_driverList, true);
    addChildComponent (C_driverScroll);

    setSize (C_width, C_height);
}

XConsoleLuaDriverBuilderDialog::~XConsoleLuaDriverBuilderDialog()
{
    if (C_driverList != nullptr)
        C_driverList->XremoveScreenListener (this);
    // The scroll window deletes the list screen it shows.
    delete std::exchange (C_driverScroll, nullptr);
    C_driverList = nullptr;
}

void XConsoleLuaDriverBuilderDialog::XsetupDialog()
{
    resultAction = KorvelDialogScreenActionCancel;
    resultDriverID = 0;
    resultNewDriver = false;
    C_driverScroll->setVisible (true);
    C_driverList->XactivateScreen();
    doneButton.setVisible (true);
}

void XConsoleLuaDriverBuilderDialog::XdeactivateDialog()
{
    C_driverList->XdeactivateScreen();
}

int XConsoleLuaDriverBuilderDialog::XgetDialogResult (unsigned int& driverID, bool& newDriver) const
{
    driverID = resultDriverID;
    newDriver = resultNewDriver;
    return resultAction;
}

void XConsoleLuaDriverBuilderDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    switch (action)
    {
        case KorvelDialogScreenActionRowFirst:
            resultAction = action;
            resultDriverID = C_driverList->XgetSelectedDriverID();
            resultNewDriver = false;
            break;
        case KorvelDialogScreenActionRowSecond:
            resultAction = action;
            resultDriverID = C_driverList->XgetSelectedDriverID();
            resultNewDriver = true;
            break;
        case KorvelDialogScreenActionNewEntry:
            resultAction = action;
            resultDriverID = XLuaDeviceDriverDefinition::XgetNextCustomDriverID();
            resultNewDriver = true;
            break;
        default:
            return;
    }
    xendDialog ((int) resultDriverID);
}

void XConsoleLuaDriverBuilderDialog::xendDialog (int result)
{
    XcloseDialog (result);
}

void XConsoleLuaDriverBuilderDialog::buttonClicked (Button* button)
{
    if (button == &doneButton)
        xendDialog (0);
}

void XConsoleLuaDriverBuilderDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleLuaDriverBuilderDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    C_driverScroll->setBounds (0, 0, w - 4, h - 54);
    C_driverList->setSize (w - 24, h - 74);
    doneButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}
