#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"

/*  A control-logic block whose numbers of points per IO type are its own properties (the user
    sets them) instead of rows of its catalogue entry. The property rows hold each count plus one. */
class XCTLCompilableUserDefinedComponent : public XCTLCompilableComponent
{
public:
    ~XCTLCompilableUserDefinedComponent() override = default;

    void XobjectInitialize() override;
    // The base rows without the two group counts, then logic, numeric and byte-stream input and
    // output counts (rows 193 to 198).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    // Rows 193 to 198: a changed count rebuilds the points and marks the block modified.
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    static constexpr int C_firstUserCountProperty = 193;
    static constexpr int C_userCountPropertyCount = 6;

protected:
    XCTLCompilableUserDefinedComponent() = default;

private:
    JUCE_LEAK_DETECTOR (XCTLCompilableUserDefinedComponent)
};
