#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPicture.h"

class XCabrelonPanelImageConfig;

// How a button looks and what it writes. Other values read from a file are kept as they are and
// belong to no group.
enum KorvelControlButtonType : int
{
    KorvelControlButtonNone = 0,
    KorvelControlButtonAction = 1,                  // "Push/Action Button"
    KorvelControlButtonColourAction = 2,            // "Colour Push/Action Button"
    KorvelControlButtonRoundColourAction = 3,       // "Round Colour Push/Action Button"
    KorvelControlButtonToggle = 4,                  // "Toggle Button"
    KorvelControlButtonColourToggle = 5,            // "Colour Toggle Button"
    KorvelControlButtonRoundColourToggle = 6,       // "Round Colour Toggle Button"
    KorvelControlButtonImageAction = 7,             // "Image Push/Action Button"
    KorvelControlButtonImageToggle = 8,             // "Image Toggle Button"
    KorvelControlButtonCustomAction = 9,            // "Custom Push/Action Button"
    KorvelControlButtonCustomToggle = 10,           // "Custom Toggle Button"
    KorvelControlButtonRoundColourMomentary = 11,   // "Round Colour Momentary ON/OFF Button"
    KorvelControlButtonImageMomentary = 12,         // "Image Momentary ON/OFF Button"
    KorvelControlButtonCustomMomentary = 13         // "Custom Momentary ON/OFF Button"
};

/*  The model object behind every push, toggle and momentary button of a page: the button's kind,
    its two labels, its off colour, its two pictures (by name and as the bytes a panel file
    carries), whether it works the other way round, and the two times of the momentary kinds.

    An action kind writes its action value (the UI raw target) on every press, so the control
    always sends even an unchanged value; a toggle writes the UI raw maximum or minimum. Which
    kinds have pictures, an on label or an off colour is answered by the static tests below.

    The pictures are owned by the button; a compiled panel's image list keeps its own copies and
    the button takes the list's names for them. */
class XControlButtonComponent : public XControlBaseComponent
{
public:
    XControlButtonComponent() = default;
    ~XControlButtonComponent() override = default;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) final;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                            XWebControlMap& parameterPages, int& pageIndex, int& objectCounter) override;

    //==============================================================================
    // Kind, labels, colour, reverse and times. Setting an action kind makes every press reach
    // the device even when unchanged; another kind leaves that as it is.
    KorvelControlButtonType XgetButtonType() const noexcept    { return buttonType; }
    void XsetButtonType (KorvelControlButtonType type);
    const String& XgetButtonOffText() const noexcept           { return offText; }
    const String& XgetButtonOnText() const noexcept            { return onText; }
    void XsetButtonOffText (const String& text)                { offText = text; }
    void XsetButtonOnText (const String& text)                 { onText = text; }
    // A colour name as the GUI framework knows them; empty or unknown: the object colour.
    const String& XgetButtonOffColorName() const noexcept      { return offColorName; }
    bool XgetButtonReverseState() const noexcept               { return reverse; }
    void XsetButtonReverseState (bool state) noexcept          { reverse = state; }
    int XgetButtonMomentaryMinHoldTime() const noexcept        { return minHoldTime; }
    int XgetButtonMomentaryRepeatTime() const noexcept         { return repeatTime; }
    const String& XgetDefinitionName() const noexcept          { return definitionName; }

    //==============================================================================
    // The pictures. The setters of the names neither load bytes nor mark them outdated; a name
    // typed in the property sheet marks them outdated, and while they are the button answers
    // that it has no bytes, so the view loads the picture by its new name.
    const String& XgetButtonImageName() const noexcept         { return offPicture.XgetImageName(); }
    const String& XgetButtonOnImageName() const noexcept       { return onPicture.XgetImageName(); }
    void XsetButtonImageName (const String& name)              { offPicture.XsetImageName (name); }
    void XsetButtonOnImageName (const String& name)            { onPicture.XsetImageName (name); }
    bool XhasButtonImageData() const noexcept                  { return offPicture.XhasImageData(); }
    bool XhasButtonOnImageData() const noexcept                { return onPicture.XhasImageData(); }
    MemoryBlock* XgetButtonImageDataPtr() noexcept             { return offPicture.XgetImageDataPtr(); }
    MemoryBlock* XgetButtonOnImageDataPtr() noexcept           { return onPicture.XgetImageDataPtr(); }
    // Whether a picture has been entered into a panel's image list (IMG_SYS, ON_IMG_SYS).
    bool XisButtonImageInPanelList() const noexcept            { return offPicture.XisImageLocation(); }
    bool XisButtonOnImageInPanelList() const noexcept          { return onPicture.XisImageLocation(); }

    // Finds the picture by its name inside the data folder or among the embedded resources;
    // false with `message` set when it is found nowhere, the bytes as they were.
    bool XloadButtonImageDataFromImageName (String& message);
    bool XloadButtonOnImageDataFromImageName (String& message);
    // Reads a picture file that the user picked; false with `message` set, the bytes as they were.
    bool XloadButtonImageDataFromFile (const String& path, String& message);
    bool XloadButtonOnImageDataFromFile (const String& path, String& message);

    // Enters the off picture, then the on picture, into the panel's image list and takes the
    // list's names for them; a name without bytes is reported instead (status raised to a
    // warning, message 84 and the name). Every button takes part, whatever its kind. True.
    virtual bool XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message);

    //==============================================================================
    // The groups of the kinds.
    static bool XisActionType (int type) noexcept;
    static bool XisToggleType (int type) noexcept;
    static bool XisMomentaryType (int type) noexcept;
    static bool XisImageType (int type) noexcept;
    static bool XhasOnImage (int type) noexcept;
    static bool XhasOnText (int type) noexcept;
    static bool XhasOffColor (int type) noexcept;
    // The object type of the web page's script; empty for no kind.
    static String XgetWebObjectType (int type);

    //==============================================================================
    static constexpr int C_defaultMinHoldTime = 50;

    // The property rows of the button.
    static constexpr KorvelPropertyID C_controlActionValueProperty = static_cast<KorvelPropertyID> (26);
    static constexpr KorvelPropertyID C_controlActionOptionProperty = static_cast<KorvelPropertyID> (27);
    static constexpr KorvelPropertyID C_invertProperty = static_cast<KorvelPropertyID> (32);
    static constexpr KorvelPropertyID C_onLabelProperty = static_cast<KorvelPropertyID> (78);
    static constexpr KorvelPropertyID C_offLabelProperty = static_cast<KorvelPropertyID> (79);
    static constexpr KorvelPropertyID C_onImageNameProperty = static_cast<KorvelPropertyID> (80);
    static constexpr KorvelPropertyID C_offImageNameProperty = static_cast<KorvelPropertyID> (81);
    static constexpr KorvelPropertyID C_offColorProperty = static_cast<KorvelPropertyID> (82);
    static constexpr KorvelPropertyID C_buttonTypeProperty = static_cast<KorvelPropertyID> (88);
    static constexpr KorvelPropertyID C_minHoldTimeProperty = static_cast<KorvelPropertyID> (176);
    static constexpr KorvelPropertyID C_repeatTimeProperty = static_cast<KorvelPropertyID> (177);

    // Attribute openers: a blank, the name, "=" and a double quote.
    static const String C_buttonOffTextTag;
    static const String C_buttonOnTextTag;
    static const String C_buttonImageNameTag;
    static const String C_buttonOnImageNameTag;
    static const String C_buttonOffColorTag;
    static const String C_buttonImageDataTag;
    static const String C_buttonOnImageDataTag;
    static const String C_buttonImgLocationTag;
    static const String C_buttonOnImgLocationTag;
    static const String C_buffonTypeTag;
    static const String C_buttonNameTag;
    static const String C_buttonReverseTag;
    static const String C_buttonMomentaryMinHoldTimeTag;
    static const String C_buttonMomentaryRepeatTimeTag;
    static const String C_ozkconsoleButtonTypeTag;

protected:
    // Gathers the base's attributes and this kind's; XupdateXMLAttribute writes the same.
    bool xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third) override;

private:
    KorvelControlButtonType buttonType = KorvelControlButtonAction;
    String offText;
    String onText;
    String offColorName;
    // Name, bytes, image-list flag and name-changed flag of each picture.
    XDrawingPicture offPicture;
    XDrawingPicture onPicture;
    bool reverse = false;
    int minHoldTime = C_defaultMinHoldTime;
    int repeatTime = 0;
    String definitionName;

    JUCE_LEAK_DETECTOR (XControlButtonComponent)
};
