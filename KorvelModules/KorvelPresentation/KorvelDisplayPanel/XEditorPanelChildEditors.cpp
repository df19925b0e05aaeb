#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"

void XEditorPanel::XeditContainerRequest (unsigned short, KorvelContainerComponentType, XBaseContainer*, int) {}

XEditorPanel* XEditorPanel::XcreateChildEditorPanel (unsigned int, int, int, XBaseContainer*)
{
    return nullptr;
}
