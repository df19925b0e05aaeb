#pragma once

/*  The control-panel page layouts made from the definition tables at build time
    (PageLayoutGenerator): one page per module definition with parameters, the hardware panels
    and the device-resource pages, each under "Korvel_" + its name + "_xml". Looked up like
    BinaryData: the text's bytes (a zero follows them) and their count, or null and 0. */
namespace KorvelPageLayouts
{
    const char* getNamedResource (const char* resourceName, int& size);

    extern const int namedResourceListSize;
    extern const char* const namedResourceList[];
}
