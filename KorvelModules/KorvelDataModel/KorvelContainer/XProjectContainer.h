#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"

/*  The project document. This is the part that the object model reads (to find the project of
    a component and to fill the title block of a drawing); the project's own subsystem completes
    the class. */
class XProjectContainer : public XDocumentContainer
{
public:
    ~XProjectContainer() override = default;

    virtual const String& XgetProjectCompanyName() = 0;
    virtual const String& XgetProjectCompanyAddress() = 0;
    virtual const String& XgetProjectAuthor() = 0;

protected:
    XProjectContainer() = default;
};
