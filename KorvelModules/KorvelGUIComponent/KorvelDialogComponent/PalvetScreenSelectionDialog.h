#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XPageThumbnailGrid.h"

class XControlDisplay;
class XScrollWindow;

/*  A grid of thumbnails of the pages, each captioned with the page's name and covered by a
    pointer thumb that reports presses to the thumbs' owner with the page's index. The grid is
    built from the pages as they look at the moment of XsetScreensSelection. */
class PalvetScreenSelectionScreen : public PalvetBaseScreen
{
public:
    PalvetScreenSelectionScreen();
    ~PalvetScreenSelectionScreen() override;

    // Paints each page (null entries skipped, the others keep their index as thumb data) into a
    // width x height picture, shows it scaled to a fifth of each side with its name below and a
    // thumb over it owned by `owner`, then lays the grid out.
    void XsetScreensSelection (XGUIComponent* owner, Array<XControlDisplay*>* pages, int width, int height);
    // Stores the width and lays the grid out again.
    void XsetScreenWidth (int width);

    int XgetThumbnailWidth() const noexcept     { return grid.XgetPictureWidth(); }
    int XgetThumbnailHeight() const noexcept    { return grid.XgetPictureHeight(); }
    int XgetThumbnailCount() const noexcept     { return grid.XgetCount(); }
    ImageComponent* XgetThumbnailImage (int index) const noexcept    { return grid.XgetPicture (index); }
    Label* XgetNameLabel (int index) const noexcept                  { return grid.XgetName (index); }
    XGUIThumb* XgetThumb (int index) const noexcept                  { return grid.XgetThumb (index); }

private:
    void xlayoutSelection();

    XPageThumbnailGrid grid { *this };
    int screenWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetScreenSelectionScreen)
};

/*  Lets the user pick a page from the thumbnails: a press on the thumbnail of page k finishes
    with k + 1, OK with 0. */
class PalvetScreenSelectionDialog : public XBaseDialog,
                                    public XGUISizableComponent,
                                    public Button::Listener,
                                    public XSingletonDialog<PalvetScreenSelectionDialog>
{
public:
    PalvetScreenSelectionDialog();
    ~PalvetScreenSelectionDialog() override;

    // Builds the grid from the pages for a window of width x height; the dialog then takes the
    // window less 20 pixels each way.
    void XsetScreensSelection (Array<XControlDisplay*>* pages, int width, int height);

    // A press on a thumbnail finishes with its page index + 1; other actions are ignored.
    void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData) override;

    Button& XgetOkButton() noexcept    { return okButton; }

    static XScrollWindow* C_selectionScroll;
    static PalvetScreenSelectionScreen* C_selectionScreen;

    static constexpr int C_scrollBarThickness = 15;

    void resized() override;
    void buttonClicked (Button* button) override;

private:
    TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetScreenSelectionDialog)
};
