#pragma once

class XBaseObject;

/*  Receives a module's events: its current values changed, its number of frequency bands
    changed, or it asks for its resources to be counted again. The schematic container and the
    panel controls bound to an offline module implement it. */
class XModuleComponentListener
{
public:
    virtual ~XModuleComponentListener() = default;

    // One current value changed (its key, false), or all of them may have (0, true).
    virtual void XcurrentValueUpdatedHandler (unsigned int key, bool all) = 0;
    virtual void XnumOfFrequencyBandUpdatedHandler (unsigned int count) = 0;
    virtual void XmoduleResourceUpdateRequestHandler (XBaseObject* module) = 0;
};
