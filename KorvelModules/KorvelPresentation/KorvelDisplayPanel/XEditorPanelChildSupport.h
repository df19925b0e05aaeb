#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"
#include <cmath>
#include <limits>

// Placement and binding steps that the editor panel's child editor and control panels share.
namespace XEditorPanelChildSupport
{
    // A new child panel opens this far right of and below its component.
    constexpr int C_childPanelOffset = 30;
    // A container without attributes opens a panel at most this wide and high.
    constexpr int C_maximumNewChildExtent = 400;

    inline int xclampFigure (int64 value) noexcept
    {
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), value);
    }

    inline int xtruncateFigure (double value) noexcept
    {
        if (! std::isfinite (value))
            return 0;
        return (int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), std::trunc (value));
    }

    // Beside the component as it shows in the scrolled area (the view position taken off).
    inline Point<int> xproposePosition (const XScrollWindow* scrollWindow, int64 x, int64 y)
    {
        const Point<int> view = scrollWindow != nullptr ? scrollWindow->getViewPosition() : Point<int>();
        return { xclampFigure (x - view.x + C_childPanelOffset), xclampFigure (y - view.y + C_childPanelOffset) };
    }

    // The content is drawn at the panel's zoom below its title bar: x * s and
    // title + (y - title) * s, cut toward zero.
    inline Point<int> xscalePosition (const XBaseTitleBarPanel& panel, Point<int> position)
    {
        double scale = 1.0;
        panel.XgetZoomScale (scale);
        const double title = (double) panel.XgetTitleBarHeight();
        return { xtruncateFigure ((double) position.x * scale), xtruncateFigure (title + ((double) position.y - title) * scale) };
    }

    // The last preset applied (online in run-time mode, else offline) of the editor's project.
    inline void xapplyPresetHighlight (XBaseEditor* editor, KorvelGUIOperatingMode mode, XBaseTitleBarPanel& panel)
    {
        auto* project = editor != nullptr ? editor->XgetEditingProject() : nullptr;
        auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
        if (presets != nullptr)
            panel.XsetPanelComponentPresetHighlightState (mode == KorvelGUIRunTimeMode ? presets->XgetLastAppliedOnlinePreset()
                                                                                      : presets->XgetLastAppliedOfflinePreset());
    }
}
