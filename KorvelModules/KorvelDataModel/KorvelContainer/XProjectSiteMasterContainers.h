#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

/*  The three children of a site master (web server, schedule list, 3rd-party control table)
    and the entries of the last two: the part that the site master's compile reads; the
    project's own subsystem completes the classes (their elements, editors and default
    children). A site master finds each child by its class. */

// The web server: its children are the web panel pages, in the order they are served.
class XProjectWebServerContainer : public XNamedContainer
{
public:
    ~XProjectWebServerContainer() override = default;

    static constexpr KorvelObjectID C_objectID = 130014;

protected:
    XProjectWebServerContainer() = default;
};

// The project's time schedules, one XProjectScheduleComponent each.
class XProjectScheduleContainer : public XNamedContainer
{
public:
    ~XProjectScheduleContainer() override = default;

    static constexpr KorvelObjectID C_objectID = 130017;

protected:
    XProjectScheduleContainer() = default;
};

// The 3rd-party control table, one XProjectThirdPartyControlComponent each.
class XProjectThirdPartyControlContainer : public XNamedContainer
{
public:
    ~XProjectThirdPartyControlContainer() override = default;

    static constexpr KorvelObjectID C_objectID = 130016;

protected:
    XProjectThirdPartyControlContainer() = default;
};

// One schedule of the project: when a preset is recalled.
class XProjectScheduleComponent : public XNamedComponent
{
public:
    ~XProjectScheduleComponent() override = default;

    // Writes the schedule's one SCHEDULE line of the site master's schedule file; false when a
    // write fails.
    virtual bool XgenerateScheduleConfigFile (FileOutputStream& stream) = 0;

protected:
    XProjectScheduleComponent() = default;
};

// One entry of the 3rd-party control table: a control name bound to a device parameter.
class XProjectThirdPartyControlComponent : public XNamedComponent
{
public:
    ~XProjectThirdPartyControlComponent() override = default;

    // Binds the entry to the physical device its device is mapped to (component ID to mapped
    // device ID); false when the entry's device is not in the map.
    virtual bool XcompileComponent (XDeviceIDMap& deviceIDs) = 0;
    // Writes the entry's one DSP line of the site master's translator file; false when a write
    // fails.
    virtual bool XgenerateThirdPartyConfigFile (FileOutputStream& stream) = 0;

protected:
    XProjectThirdPartyControlComponent() = default;
};
