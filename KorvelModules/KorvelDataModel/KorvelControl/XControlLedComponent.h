#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A signal LED of a page: one lamp, lit or dark as the bound parameter's value compares with a
    threshold. The value arrives through the control base's binding. */
class XControlLedComponent : public XControlBaseComponent
{
public:
    XControlLedComponent() = default;
    ~XControlLedComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) final;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script, XWebControlMap& parameterPages,
                            int& pageIndex, int& objectIndex) override;

    // Plain accessors: no check, nothing marked modified.
    int XgetLedThreshold() const noexcept                { return threshold; }
    void XsetLedThreshold (int value) noexcept           { threshold = value; }
    const String& XgetLedColourName() const noexcept     { return ledColourName; }
    void XsetLedColourName (const String& name)          { ledColourName = name; }
    bool XgetLedReverseState() const noexcept            { return reverse; }
    void XsetLedReverseState (bool state) noexcept       { reverse = state; }

    // Whether the views show the LED lit: the UI raw value is at least the threshold, or, when
    // reversed, below it.
    bool XisLedLit() const noexcept    { return (uiRawValue >= threshold) != reverse; }

    /*  The HTML block of a one-value control drawn as an LED (the LED and the text box use it):
        the comment line, then the container, the on and off masks, the value holder and field,
        and the off cover, the element IDs built from the component ID. The value field is
        read-only when the control may not be operated. False when the stream refused a line. */
    static bool XappendLedWebBlock (FileOutputStream* html, const String& comment, int componentID, bool readOnly);

    static const String C_thresholdTag;
    static const String C_ledColourTag;
    static const String C_reverseTag;

    static constexpr KorvelPropertyID C_thresholdProperty = static_cast<KorvelPropertyID> (29);
    static constexpr KorvelPropertyID C_ledColourProperty = static_cast<KorvelPropertyID> (30);
    static constexpr KorvelPropertyID C_reverseProperty = static_cast<KorvelPropertyID> (32);

protected:
    // Gathers the base's attributes and this kind's; XupdateXMLAttribute writes the same.
    bool xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third) override;

private:
    int threshold = 0;
    String ledColourName;
    bool reverse = false;

    JUCE_LEAK_DETECTOR (XControlLedComponent)
};
