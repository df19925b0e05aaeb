#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPageThumbnailGrid.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"

class XControlDisplay;
class XScrollWindow;

/*  The grid screen of the page-selection dialog: the pictures of the pages as they look when
    XsetScreensSelection is called, each with its name under it and a thumb over it. */
class XControlScreenSelectScreen : public XWorkAreaWindow
{
public:
    XControlScreenSelectScreen();
    ~XControlScreenSelectScreen() override;

    void XsetScreensSelection (XGUIComponent* owner, Array<XControlDisplay*>* pages, int width, int height);
    // Stores the width and lays the grid out again.
    void XsetScreenWidth (int width);
    void xlayoutSelection();

    const XPageThumbnailGrid& XgetGrid() const noexcept    { return grid; }

private:
    XPageThumbnailGrid grid { *this };
    int screenWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlScreenSelectScreen)
};

/*  Lets the user pick a page of a control panel by its picture: a press on the picture of the
    page at position k (from 0) of the given list ends the dialog with k + 1, "Cancel" with 0. */
class XControlScreenSelectDialog : public XBaseDialog,
                                   public XGUISizableComponent,
                                   public Button::Listener,
                                   public XSingletonDialog<XControlScreenSelectDialog>
{
public:
    XControlScreenSelectDialog();
    ~XControlScreenSelectDialog() override;

    // Fills the grid from the pages of the source size; the dialog then takes the source size
    // less 20 pixels each way.
    void XsetScreensSelection (Array<XControlDisplay*>* pages, int width, int height);
    // A press on a picture ends the dialog with its position + 1; other actions are ignored.
    void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData) override;
    int XgetCancelResult() const override    { return 0; }

    Button& XgetCancelButton() noexcept    { return cancelButton; }

    static XScrollWindow* C_generalScroll;
    static XControlScreenSelectScreen* C_selectScreen;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlScreenSelectDialog)
};
