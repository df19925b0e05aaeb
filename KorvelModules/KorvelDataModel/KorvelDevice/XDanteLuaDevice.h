#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"

/*  The Dante device of a model that a Lua device driver describes and drives. Every driver is a
    device model of its own: its definition ID is the object ID of the devices made from it,
    4000000 to 4499999 for the official drivers and 4500000 to 5999999 for custom drivers built
    by users. The device takes its IO points from the driver's definition and its pages from the
    driver file.

    A custom driver's ID is given on the machine where it is installed, so the device carries
    the identity of the driver it was made with (manufacturer, description, author, creation
    date and signature; attributes LUA_MANF, LUA_DESC, LUA_AUTHOR, LUA_CDATE and LUA_SIGN). When
    a project is opened the device checks that its driver is here; a custom driver is found again
    by its signature, and when its local ID differs the device and the controls bound to it move
    to that ID. */
class XDanteLuaDevice : public XDanteDevice
{
public:
    explicit XDanteLuaDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDanteLuaDevice() override;

    //==============================================================================
    // Takes the new ID and its definition, rebuilds the points, then moves the controls of the
    // pages among the children to the new driver ID.
    void XreMapObjectID (KorvelObjectID id) override;
    // The Dante device's attributes, then the driver's identity as the element gives it.
    bool XloadXMLAttribute (XmlElement* element) override;
    // The Dante device's attributes, then, while the driver of the device's ID is installed, the
    // driver's identity refreshed from it (the signature for a custom driver only).
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The driver's audio and Dante counts on a configurable master card, then the card-based
    // rebuild: the driver's counts win over the unit's.
    bool XreConstructIOPointsFromDefinition() override;

    // Whether the device's driver is here: a custom driver by its signature (`foundID` its ID
    // here, `changed` when that is another ID than the device's), an official one by its ID and
    // its cached file. False with the reason in the message when it is not; false with a log
    // line (and the message unchanged) when the device's ID is no Lua-driver ID.
    bool XcheckAndValidateCustomLuaDriver (KorvelObjectID& foundID, bool& changed, String& message);

    const String& XgetLuaDriverManufacturer() const noexcept    { return driverManufacturer; }
    const String& XgetLuaDriverDescription() const noexcept     { return driverDescription; }
    const String& XgetLuaDriverAuthor() const noexcept          { return driverAuthor; }
    const String& XgetLuaDriverCreateDate() const noexcept      { return driverCreateDate; }
    const String& XgetLuaDriverSignature() const noexcept       { return driverSignature; }

    static const String C_manufacturerTag;   // "LUA_MANF"
    static const String C_descriptionTag;    // "LUA_DESC"
    static const String C_authorTag;         // "LUA_AUTHOR"
    static const String C_createDateTag;     // "LUA_CDATE"
    static const String C_signatureTag;      // "LUA_SIGN"

private:
    // The four lines of the driver's identity in a check's message.
    String xgetDriverLines() const;

    String driverManufacturer;
    String driverDescription;
    String driverAuthor;
    String driverCreateDate;
    String driverSignature;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteLuaDevice)
};
