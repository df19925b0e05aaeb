#pragma once

/*  A host of the Dante routing editors that wants to hear when the overview laid its device tiles
    out again, so that the device order may have changed for every routing editor. */
class XDanteConnectionPanelListener
{
public:
    virtual ~XDanteConnectionPanelListener() = default;

    virtual void XdanteDeviceReorderedHandler() = 0;
};
