#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XIP232DeviceID.h"

#include <optional>

class XPhysicalDevice;
class XIP232PhysicalDevice;

/*  What the three screens of the IP-to-RS232 adapter setup dialog share: their own counted copy
    of the adapter's identity record, the showing and hiding of a group's widgets, the colours of
    an enabled or disabled field, and the reading of the addresses and ports that the user types. */
class XIP232DeviceSetupParts
{
public:
    XIP232DeviceSetupParts() = delete;

    // A new record holding every field of the device's record, or none when the device's record
    // is not an adapter's (the screens then send nothing).
    static XIP232DeviceID::Ptr XcopyAdapterRecord (const XPhysicalDevice* device);

    // The device as an adapter's entry, or null.
    static XIP232PhysicalDevice* XasAdapter (XPhysicalDevice* device);

    // Shown: added to the parent unless it is a child already, and visible; hidden: removed
    // from the parent and invisible.
    static void XshowChild (Component& parent, Component& child, bool shown);

    // Enables or disables the field or list and gives it the enabled or disabled field colour.
    static void XsetFieldEnabled (TextEditor& field, bool enabled);
    static void XsetFieldEnabled (ComboBox& list, bool enabled);

    // A port as typed: a whole number from 1 to 65535 (leading and trailing blanks allowed),
    // none for anything else.
    static std::optional<unsigned short> XparsePort (const String& text);

    // The four bytes of an address the entry answers, 0.0.0.0 without one.
    static void XcopyAddress (const std::optional<std::array<unsigned char, 4>>& address, unsigned char* bytes);

    // The group captions: the text in the large font and the screen text colour, left-aligned
    // in a box of 120 x 20 at (75, y).
    static void XpaintCaption (Graphics& g, const String& text, int y);
};
