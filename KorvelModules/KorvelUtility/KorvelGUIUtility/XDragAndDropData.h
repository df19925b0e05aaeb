#pragma once

#include "KorvelJuceHeader.h"

/*  What is being dragged. The value decides which drop targets accept the drag and what the data
    object points to:
     0 nothing (a palette leaf that is not enabled; no target accepts it)
     1 a device definition, 2 a system component definition, 4 a DSP module definition,
     5 a control-logic block definition, 6 a panel control definition, 11 a 3rd-party control
       definition, 12 and 13 a generic-protocol control definition (the two palette variants):
       the XObjectDefinition
     7 the selected views being moved: an Array<XBaseObject*>
     8 IO points being wired: the list of IO points
     9 a Dante device tile, 10 a page entry (the page container), 14 a project preset
    3 is not used. */
using XDragAndDropType = int;

/*  The payload of every drag and drop inside the program, carried in a var as the drag
    description. The data object belongs to the drag source and must outlive the drag. */
class XDragAndDropData : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDragAndDropData>;

    explicit XDragAndDropData (XDragAndDropType type) noexcept : dragType (type) {}
    ~XDragAndDropData() override = default;

    XDragAndDropType XgetDragType() const noexcept    { return dragType; }
    void* XgetDataObjectPtr() const noexcept          { return dataObject; }
    void XsetDataObjectPtr (void* object) noexcept    { dataObject = object; }

    // The payload a drag description holds, or null when it holds none.
    static XDragAndDropData* XgetFromDescription (const var& description) noexcept
    {
        return dynamic_cast<XDragAndDropData*> (description.getObject());
    }

    // The payload of a description when it holds one of this drag type; otherwise null.
    static XDragAndDropData* XgetFromDescription (const var& description, XDragAndDropType type) noexcept
    {
        auto* data = XgetFromDescription (description);
        return data != nullptr && data->dragType == type ? data : nullptr;
    }

    // The drag types.
    static constexpr XDragAndDropType C_dragNone = 0;
    static constexpr XDragAndDropType C_dragSystemDevice = 1;
    static constexpr XDragAndDropType C_dragSystemComponent = 2;
    static constexpr XDragAndDropType C_dragDSPModule = 4;
    static constexpr XDragAndDropType C_dragControlLogicBlock = 5;
    static constexpr XDragAndDropType C_dragPanelControl = 6;
    static constexpr XDragAndDropType C_dragPlacedComponents = 7;
    static constexpr XDragAndDropType C_dragIOLink = 8;
    static constexpr XDragAndDropType C_dragDanteDevice = 9;
    static constexpr XDragAndDropType C_dragPageEntry = 10;
    static constexpr XDragAndDropType C_dragThirdPartyControl = 11;
    static constexpr XDragAndDropType C_dragGenericControl = 12;
    static constexpr XDragAndDropType C_dragLuaUIControl = 13;
    static constexpr XDragAndDropType C_dragProjectPreset = 14;

    // The framework's drag auto-repeat interval of every drag source.
    static constexpr int C_dragAutoRepeatIntervalMs = 50;

private:
    XDragAndDropType dragType = 0;
    void* dataObject = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDragAndDropData)
};
