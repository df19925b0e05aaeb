#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"

// Kept apart from the model test classes, which carry the test framework: the fuzz targets and
// benchmarks use it too.
namespace XModelTest
{
    // A view of any view kind with the protocol operations doing nothing.
    template <typename ViewKind = XGUIComponent>
    class XTestViewOf : public ViewKind
    {
    public:
        explicit XTestViewOf (XComponent* model) : ViewKind (model) {}
        void XtriggerContainerAutoSelectNewComponent (bool) override {}
        void XtriggerContainerMultiObjectUndo (bool) override {}
        void XtriggerContainerSelect() override {}
        void XtriggerContainerToggleSelect() override {}
        void XtriggerContainerStartMultipleSelect() override {}
        void XtriggerContainerMulitpleSelect() override {}
        void XtriggerContainerEndMultipleSelect() override {}
        void XtriggerContainerDeSelect() override {}
        void XinstantiateGUIChildObject() override {}
        void XunInstantiateGUIChildObject() override {}
        void XrefreshGUIObject() override {}
    };
}
