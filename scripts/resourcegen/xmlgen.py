"""Writing of the system's XML documents: the common KORVEL frame and plain elements."""

TABLE_TIME = "10/29/2010 1:07:23 AM"
SYSTEM_TABLE_TIME = "08/03/2011 1:07:23 AM"


def escape(text):
    text = str(text)
    for plain, entity in (("&", "&amp;"), ('"', "&quot;"), ("<", "&lt;"), (">", "&gt;"),
                          ("\n", "&#10;"), ("\r", "&#13;"), ("\t", "&#9;")):
        text = text.replace(plain, entity)
    return text


class E:
    """One element: a tag, its attributes in written order and its children."""

    def __init__(self, tag, attrs=None, children=None):
        self.tag = tag
        self.attrs = list(attrs or [])
        self.children = list(children or [])

    def set(self, name, value):
        for i, (key, _) in enumerate(self.attrs):
            if key == name:
                self.attrs[i] = (name, value)
                return self
        self.attrs.append((name, value))
        return self

    def get(self, name, default=None):
        for key, value in self.attrs:
            if key == name:
                return value
        return default

    def add(self, child):
        self.children.append(child)
        return child

    def render(self, indent=0):
        pad = "  " * indent
        text = pad + "<" + self.tag
        for key, value in self.attrs:
            if value is None:
                continue
            if isinstance(value, bool):
                value = "TRUE" if value else "FALSE"
            text += ' %s="%s"' % (key, escape(value))
        if not self.children:
            return text + "/>"
        return "\n".join([text + ">"] + [c.render(indent + 1) for c in self.children]
                         + [pad + "</" + self.tag + ">"])


def common_document(xml_type, body, oem_id=0, comment=None):
    """A file as the system writes it: declaration, root, the full common header, the body; a
    comment, when given, stands between the declaration and the root."""
    header = ('  <KORVEL_HEADER XML_TYPE="%d" XML_CONSOLE_APP="TaldorConsole" '
              'XML_APP_VERSION="4.6.0" XML_OEM_ID="%d"></KORVEL_HEADER>' % (xml_type, oem_id))
    parts = ['<?xml version="1.0" encoding="utf-8" ?>']
    if comment:
        parts.append("<!-- %s -->" % comment)
    parts += ["<KORVEL>", header]
    parts += [element.render(1) for element in body]
    return "\n".join(parts) + "\n</KORVEL>\n"


def table_document(comment, definitions, mod_time=TABLE_TIME):
    """A definition table: header of type 4 with its modification time and one LIBRARY."""
    library = E("LIBRARY", children=definitions)
    parts = ['<?xml version="1.0" encoding="utf-8" ?>',
             "<!-- %s -->" % comment,
             "<KORVEL>",
             '  <KORVEL_HEADER XML_TYPE="4" XML_MOD_TIME="%s"></KORVEL_HEADER>' % mod_time,
             library.render(1),
             "</KORVEL>"]
    return "\n".join(parts) + "\n"
