#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"

class XDSPModuleComponent;

/*  A Qvd wall-plate I/O unit (and the Delfa amplifier of the same build): a small networked
    endpoint running a fixed Taldor schematic of hardware, system and CPU modules with a few
    inputs and outputs. It is a Taldor DSP processor in everything (element, options,
    controllers, compile, push, design operations); only its default schematic is shorter,
    and it names its fixed modules for the designer's editors and the network view.

    Message thread only. */
class XTaldorQvdIODevice : public XTaldorDSPDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (the factory passes its creation data).
    explicit XTaldorQvdIODevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XTaldorQvdIODevice() override;

    // The model's embedded schematic with the model's hardware description and its default
    // Dante card; no network logic, network control or preset trigger card. Null, logged, when
    // the schematic cannot be made.
    XBaseObject* XcreateDefaultChild() override;

    // The hardware, system and CPU modules of the schematic in child 0; all null without one.
    void XgetSystemModules (XDSPModuleComponent*& hardware, XDSPModuleComponent*& system, XDSPModuleComponent*& cpu) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorQvdIODevice)
};
