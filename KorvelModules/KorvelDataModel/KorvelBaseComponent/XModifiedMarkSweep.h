#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <utility>
#include <vector>

class XComponent;
class XIO;

/*  The modified marks that a save clears while it writes. A saved project has all its marks
    cleared, and clearing them in a walk of its own after the write would visit every point and
    wire of every module once more, in memory the write has long left. While a sweep is open on
    the thread, a component that has just written its points clears their marks and those of
    their wires, still at hand, and the sweep notes that it did: the clearing walk after the
    write passes those points by. A sweep that is not kept (the write failed) sets every mark it
    cleared again, so a failed save loses none. Only the outermost sweep of a thread is open. */
class XModifiedMarkSweep
{
public:
    XModifiedMarkSweep();
    ~XModifiedMarkSweep();

    // The write went through: the marks cleared stay clear.
    void Xkeep() noexcept    { kept = true; }

    // The sweep open on this thread, or null.
    static XModifiedMarkSweep* XgetOpen() noexcept;

    // Clears the marks of a point that was written and of its wires, remembering those that
    // were set.
    void XclearWrittenPoint (XIO& point);

    // Clears the mark of a component that was just written and whose mark is its only one
    // (XComponent::XhasOnlyOwnMark), remembering it when it was set.
    void XclearWrittenComponent (XComponent& component)    { xclear (component); }

    // The component wrote its points and cleared them; `changed` tells whether a mark was set.
    void XnotePointsCleared (const XComponent& owner, bool changed);

    // Whether the component's written points were cleared in this sweep, and whether that
    // changed a mark.
    bool XarePointsCleared (const XComponent& owner, bool& changed) const;

    // The number of marks this sweep cleared so far.
    size_t XgetNumberOfCleared() const noexcept    { return cleared.size(); }

private:
    bool xclear (XComponent& component);

    // The components that wrote and cleared their points, in the order of the write, with
    // whether a mark was set; the clearing walk asks for them in much the same order.
    using XOwner = std::pair<const XComponent*, bool>;
    std::vector<XComponent*> cleared;
    std::vector<XOwner> sweptOwners;
    mutable std::vector<std::pair<const XComponent*, size_t>> sortedOwners;   // with their place in the write's order
    mutable size_t nextOwner = 0;
    bool opened = false;
    bool kept = false;

    JUCE_DECLARE_NON_COPYABLE (XModifiedMarkSweep)
};
