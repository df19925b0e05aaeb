#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupParts.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

XIP232DeviceID::Ptr XIP232DeviceSetupParts::XcopyAdapterRecord (const XPhysicalDevice* device)
{
    if (device == nullptr)
        return nullptr;

    const auto record = device->XgetDeviceIDObj();
    if (dynamic_cast<const XIP232DeviceID*> (record.get()) == nullptr)
        return nullptr;

    XIP232DeviceID::Ptr copy (new XIP232DeviceID());
    copy->XcopyFromIDObject (record.get(), false);
    return copy;
}

XIP232PhysicalDevice* XIP232DeviceSetupParts::XasAdapter (XPhysicalDevice* device)
{
    return dynamic_cast<XIP232PhysicalDevice*> (device);
}

void XIP232DeviceSetupParts::XshowChild (Component& parent, Component& child, bool shown)
{
    if (shown)
    {
        if (child.getParentComponent() != &parent)
            parent.addChildComponent (child);
        child.setVisible (true);
        return;
    }
    if (child.getParentComponent() == &parent)
        parent.removeChildComponent (&child);
    child.setVisible (false);
}

void XIP232DeviceSetupParts::XsetFieldEnabled (TextEditor& field, bool enabled)
{
    field.setEnabled (enabled);
    field.setColour (TextEditor::backgroundColourId, enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
}

void XIP232DeviceSetupParts::XsetFieldEnabled (ComboBox& list, bool enabled)
{
    list.setEnabled (enabled);
    list.setColour (ComboBox::backgroundColourId, enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
}

std::optional<unsigned short> XIP232DeviceSetupParts::XparsePort (const String& text)
{
    // The integer value of the text, as far as it is one: "12ab" reads 12, a text without a
    // leading number 0, which is refused. Long runs of digits are capped instead of overflowing.
    const auto trimmed = text.trim();
    bool negative = false;
    int index = 0;
    if (trimmed[0] == '-' || trimmed[0] == '+')
    {
        negative = trimmed[0] == '-';
        ++index;
    }

    int64 value = 0;
    for (; index < trimmed.length() && CharacterFunctions::isDigit (trimmed[index]); ++index)
        value = jmin ((int64) 1000000, value * 10 + (trimmed[index] - '0'));

    if (negative || value <= 0 || value > 65535)
        return std::nullopt;
    return (unsigned short) value;
}

void XIP232DeviceSetupParts::XcopyAddress (const std::optional<std::array<unsigned char, 4>>& address, unsigned char* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = address.has_value() ? (*address)[(size_t) i] : 0;
}

void XIP232DeviceSetupParts::XpaintCaption (Graphics& g, const String& text, int y)
{
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (text, 75, y, 120, 20, Justification::centredLeft, true);
}
