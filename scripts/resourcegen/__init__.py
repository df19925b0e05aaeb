"""Generators of the controller's embedded data: the definition tables, the XML templates and
the PNG images that JuceLibraryCode/Resources holds. Run by hand; the output is committed."""
