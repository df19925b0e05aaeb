#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

// What a key of the Vawen wall controller does.
enum KorvelVawenActionType : int
{
    KorvelVawenActionTypeNone = 0,        // an empty key that shows its label only
    KorvelVawenActionTypeToggle = 1,      // two states with their texts
    KorvelVawenActionTypeAction = 2,      // sends the target value at each press
    KorvelVawenActionTypeSlider = 3,
    KorvelVawenActionTypeList = 4,        // one of a list of values
    KorvelVawenActionTypeMomentary = 5    // active while pressed
};

/*  One key of a Vawen wall-controller page, numbered by its controller ID. It shows a short label
    or a label image and acts on its bound parameter in the manner of its action type. The wall
    controller reads the same attributes that the page file holds, so they are written exactly
    as read.

    A key bound to a generic-protocol parameter names the parameter's values by its own option
    texts, one per step of its UI range. */
class XControlVawenControlComponent : public XControlBaseComponent
{
public:
    XControlVawenControlComponent() = default;
    ~XControlVawenControlComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    const StringArray& XgetParameterStringList() override;
    String XgetDSPDisplayStringFromDSPValue (int raw) override;
    String XgetDSPDisplayStirngFromDisplayRawValue (int raw) override;

    //==============================================================================
    unsigned char XgetControllerID() const noexcept          { return controllerID; }
    const String& XgetVawenLabel() const noexcept            { return vawenLabel; }
    void XsetVawenLabel (const String& label)                { vawenLabel = label; }
    bool XgetButtonReverseState() const noexcept             { return reverse != 0; }
    int XgetActionType() const noexcept                      { return actionType; }
    void XsetActionType (int type) noexcept                  { actionType = type; }
    const String& XgetOnText() const noexcept                { return onText; }
    void XsetOnText (const String& text)                     { onText = text; }
    const String& XgetOffText() const noexcept               { return offText; }
    void XsetOffText (const String& text)                    { offText = text; }
    bool XisAdvanceItem() const noexcept                     { return advance; }
    void XsetAdvanceItem (bool flag) noexcept                { advance = flag; }
    bool XisLabelImage() const noexcept                      { return labelIsImage; }
    const String& XgetImageFileName() const noexcept         { return imageFileName; }
    const void* XgetImageData (size_t& size) const noexcept  { size = imageData.getSize(); return imageData.getData(); }
    const MemoryBlock& XgetImageMemoryBlock() const noexcept { return imageData; }
    int XgetSliderTimeout() const noexcept                   { return sliderTimeout; }
    void XsetSliderTimeout (int timeout) noexcept            { sliderTimeout = timeout; }

    // These mark the item modified.
    void XsetLabelIsImage (bool flag);
    void XsetLabelImageFileName (const String& name);
    // Replaces the label bitmap (empty: none).
    void XsetImageData (const MemoryBlock& data);

    // Empties the option texts and splits a non-empty text into them (quotes stay in the texts).
    void XsetGenericControlOptionStringList (const String& text);

    bool XhasData() const noexcept                           { return ! parameterList.isEmpty(); }

    // Whether the item may take the action type; a refused type leaves the user's message in
    // `message`. A list key may hold at most C_maxListItems + 1 values.
    bool xverifyNewActionType (int type, String& message) const;

    //==============================================================================
    static constexpr int C_maxListItems = 64;
    static constexpr int C_maxLabelLength = 10;
    // The time-out row shows "none" (0) as this.
    static constexpr int C_noSliderTimeoutShown = 99;

    static const String C_vawenControlIDTag;
    static const String C_vawenLabelTag;
    static const String C_vawenInvertTag;
    static const String C_vawenActionTag;
    static const String C_vawenOnTextTag;
    static const String C_vawenOffTextTag;
    static const String C_vawenAdvanceTag;
    static const String C_vawenOptionStringTag;
    static const String C_vawenLabelImageTag;
    static const String C_vawenImageNameTag;
    static const String C_vawenImageDataTag;
    static const String C_vawenSliderTimeoutTag;

private:
    // The option index of a UI raw value of a generic-protocol key; -1 when none names it
    // (no usable step, outside the range, or past the texts).
    int xoptionIndexOf (int raw) const;

    unsigned char controllerID = 0;
    String vawenLabel;
    unsigned char reverse = 0;
    int actionType = KorvelVawenActionTypeNone;
    String onText;
    String offText;
    StringArray optionTexts;
    bool advance = false;
    bool labelIsImage = false;
    String imageFileName;
    MemoryBlock imageData;
    int sliderTimeout = 0;

    JUCE_LEAK_DETECTOR (XControlVawenControlComponent)
};
