#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XProjectContainer;
class XDocumentContainer;

/*  The content of the document data dialog: the project's company name and address, author,
    description and notes, and the document's name, number and date. A group shows only for
    what is given; any text is accepted. Message thread only. */
class XConsoleDocumentDataScreen : public Component
{
public:
    XConsoleDocumentDataScreen();
    ~XConsoleDocumentDataScreen() override = default;

    // Either may be null. Fills the editors from the model and sizes the screen.
    void XactivateScreen (XProjectContainer* project, XDocumentContainer* document);
    void XdeActivateScreen();

    /*  Writes every editor whose text differs from its model value. The project is marked
        modified when one of its five values changed; the document when any of the eight did,
        since the project's data shows in the document's title block. */
    void XacceptScreen();

    // The editors in table order: company name, company address, author, description, notes,
    // document name, document number, document date.
    enum XField { companyName, companyAddress, author, description, notes, documentName, documentNumber, documentDate,
                  fieldCount };
    XTextEditor& XgetEditor (XField field) noexcept    { return editors[field]; }
    Label& XgetLabel (XField field) noexcept           { return labels[field]; }
    int XgetProjectTop() const noexcept                { return projectTop; }
    int XgetDocumentTop() const noexcept               { return documentTop; }

    void paint (Graphics& g) override;
    void resized() override;

    static constexpr int C_projectGroupHeight = 275;
    static constexpr int C_documentGroupHeight = 105;

private:
    static bool xisProjectField (int field) noexcept    { return field < documentName; }
    String xmodelValue (int field) const;
    void xsetModelValue (int field, const String& text);

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;
    int projectTop = 10;
    int documentTop = 295;
    Label labels[fieldCount];
    XTextEditor editors[fieldCount];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDocumentDataScreen)
};
