#include "KorvelJuceGraphicsHeader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <cstdio>
#include <sys/stat.h>

const String XXMLUtility::C_sspace (" ");
const String XXMLUtility::C_strue ("TRUE");
const String XXMLUtility::C_sfalse ("FALSE");
const String XXMLUtility::C_sequal ("=");
const String XXMLUtility::C_snewline ("\n");
const String XXMLUtility::C_squot ("\"");
const String XXMLUtility::C_slt ("<");
const String XXMLUtility::C_sgt (">");
const String XXMLUtility::C_scloselt ("</");

const String XXMLUtility::C_amp ("&");
const String XXMLUtility::C_quot ("\"");
const String XXMLUtility::C_apos ("'");
const String XXMLUtility::C_lt ("<");
const String XXMLUtility::C_gt (">");
const String XXMLUtility::C_XMLamp ("&amp;");
const String XXMLUtility::C_XMLquot ("&quot;");
const String XXMLUtility::C_XMLapos ("&apos;");
const String XXMLUtility::C_XMLlt ("&lt;");
const String XXMLUtility::C_XMLgt ("&gt;");

const String XXMLUtility::C_rootTag ("KORVEL");
const String XXMLUtility::C_headerTag ("KORVEL_HEADER");
const String XXMLUtility::C_xmlTypeTag ("XML_TYPE");
const String XXMLUtility::C_consoleAppTag ("XML_CONSOLE_APP");
const String XXMLUtility::C_appVersionTag ("XML_APP_VERSION");
const String XXMLUtility::C_oemIDTag ("XML_OEM_ID");
const String XXMLUtility::C_oemNameTag ("XML_OEM");
const String XXMLUtility::C_luaVersionTag ("XML_LUA_VERSION");
const String XXMLUtility::C_consoleAppName ("TaldorConsole");
const String XXMLUtility::C_olderConsoleAppName ("OzkConsole");
const String XXMLUtility::C_appVersion ("4.6.0");
const String XXMLUtility::C_tempFilePrefix ("temp_");
const String XXMLUtility::C_backupSuffix ("_Backup_");

namespace
{
    String xattribute (const String& name, const String& value)
    {
        return XXMLUtility::C_sspace + name + XXMLUtility::C_sequal + XXMLUtility::C_squot + value + XXMLUtility::C_squot;
    }

    // The KORVEL_HEADER element of the file, or nothing when the file is not one of ours. A file
    // that is not well-formed is logged under the caller's name.
    std::unique_ptr<XmlElement> xreadRoot (const File& file, const char* caller)
    {
        if (! file.existsAsFile())
            return nullptr;

        String error;
        auto root = XXMLReader::XparseFile (file, error);
        if (root == nullptr)
        {
            XLogger::Xlog (XLogLevelError, String ("XXMLUtility::") + caller + ": Cannot parse " + file.getFullPathName()
                                               + " *** Error : " + error);
            return nullptr;
        }

        if (! root->hasTagName (XXMLUtility::C_rootTag) || root->getChildByName (XXMLUtility::C_headerTag) == nullptr)
            return nullptr;

        return root;
    }

    // XML 1.0's Char production: what a file may hold at all, written literally or as a reference.
    bool xisXMLCharacter (juce_wchar c)
    {
        return c == 0x9 || c == 0xa || c == 0xd
            || (c >= 0x20 && c <= 0xd7ff)
            || (c >= 0xe000 && c <= 0xfffd)
            || (c >= 0x10000 && c <= 0x10ffff);
    }
}

bool XXMLUtility::XappendText (FileOutputStream* stream, const String& text)
{
    if (stream == nullptr)
        return false;

    return stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool XXMLUtility::XappendAttribute (FileOutputStream* stream, const String& name, const String& value)
{
    return XappendText (stream, xattribute (name, value));
}

bool XXMLUtility::XwriteXMLHeader (FileOutputStream* stream, KorvelXMLType type)
{
    const String pieces[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>" + C_snewline,
        C_slt + C_rootTag + C_sgt + C_snewline,
        "  " + C_slt + C_headerTag,
        xattribute (C_xmlTypeTag, String (static_cast<int> (type))),
        xattribute (C_consoleAppTag, C_consoleAppName),
        xattribute (C_appVersionTag, C_appVersion),
        xattribute (C_oemIDTag, String (static_cast<int> (XOem::XgetOem()))),
        C_sgt + C_scloselt + C_headerTag + C_sgt
    };

    for (const auto& piece : pieces)
        if (! XappendText (stream, piece))
            return false;

    return true;
}

bool XXMLUtility::XwriteXMLFooter (FileOutputStream* stream)
{
    return XappendText (stream, C_scloselt + C_rootTag + C_sgt);
}

String XXMLUtility::XconvertTextForXML (const String& text)
{
    // Characters that XML 1.0 does not allow (controls, lone surrogates, U+FFFE, U+FFFF) are
    // dropped, so that every file the system writes reads back. Tab, line feed and carriage
    // return become references: a reader normalises them to blanks in attribute values
    // otherwise.
    MemoryOutputStream out ((size_t) text.getNumBytesAsUTF8() + 16);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const juce_wchar c = p.getAndAdvance();
        switch (c)
        {
            case '&':  out << C_XMLamp; break;
            case '"':  out << C_XMLquot; break;
            case '\'': out << C_XMLapos; break;
            case '<':  out << C_XMLlt; break;
            case '>':  out << C_XMLgt; break;
            case '\t': out << "&#9;"; break;
            case '\n': out << "&#10;"; break;
            case '\r': out << "&#13;"; break;
            default:
                if (xisXMLCharacter (c))
                    out.appendUTF8Char (c);
                break;
        }
    }
    return out.toUTF8();
}

int XXMLUtility::XretrieverKorvelXMLType (const File& file, String& consoleApp, String& appVersion, KorvelOemID& oem)
{
    const auto root = xreadRoot (file, "XretrieverKorvelXMLType");
    if (root == nullptr)
        return KorvelXMLTypeNone;

    return XretrieverKorvelXMLType (*root, consoleApp, appVersion, oem);
}

int XXMLUtility::XretrieverKorvelXMLType (const XmlElement& root, String& consoleApp, String& appVersion, KorvelOemID& oem)
{
    const auto* header = root.getChildByName (C_headerTag);
    if (! root.hasTagName (C_rootTag) || header == nullptr)
        return KorvelXMLTypeNone;

    const int type = header->getIntAttribute (C_xmlTypeTag, 0);
    consoleApp = header->getStringAttribute (C_consoleAppTag);
    appVersion = header->getStringAttribute (C_appVersionTag);

    // Files of earlier versions name the edition; the name wins when it is a known one.
    KorvelOemID edition = KorvelOemNone;
    const String oemName = header->getStringAttribute (C_oemNameTag);
    if (oemName.isNotEmpty())
        edition = XOem::XgetOem (oemName);

    if (edition == KorvelOemNone)
    {
        // The number comes from the file: anything that is not an edition reads as none, so
        // that no caller indexes an edition table with it.
        const int id = header->getIntAttribute (C_oemIDTag, 0);
        edition = (id >= 0 && id < XOem::C_oemCount) ? static_cast<KorvelOemID> (id) : KorvelOemNone;
    }
    oem = edition;

    if (consoleApp.isEmpty() || consoleApp == C_olderConsoleAppName || consoleApp == C_consoleAppName)
        return type;

    return KorvelXMLTypeOtherConsole;
}

int XXMLUtility::XretrieverKorvelXMLType (const String& path, String& consoleApp, String& appVersion, KorvelOemID& oem)
{
    // A relative path is no file of ours (and would make the framework assert).
    if (! File::isAbsolutePath (path))
        return KorvelXMLTypeNone;

    return XretrieverKorvelXMLType (File (path), consoleApp, appVersion, oem);
}

int XXMLUtility::XretrieverKorvelXMLLuaDriverType (const File& file, String& luaVersion)
{
    const auto root = xreadRoot (file, "XretrieverKorvelXMLLuaDriverType");
    if (root == nullptr)
        return KorvelXMLTypeNone;

    const auto* header = root->getChildByName (C_headerTag);
    luaVersion = header->getStringAttribute (C_luaVersionTag);
    return header->getIntAttribute (C_xmlTypeTag, 0);
}

bool XXMLUtility::XbackupFile (const File& file, bool ownerOnly)
{
    const String path = file.getFullPathName();
    auto backup = [&path] (int n) { return File (path + C_backupSuffix + String (n)); };

    // The older copies move down one place, each in one rename that replaces the next.
    for (int n = 3; n >= 2; --n)
        if (backup (n - 1).existsAsFile())
            std::rename (backup (n - 1).getFullPathName().toRawUTF8(), backup (n).getFullPathName().toRawUTF8());

    if (! file.existsAsFile())
    {
        backup (1).deleteFile();
        return false;
    }

    // The copy goes through the common writer: it is whole or absent, and a copy of a file that
    // holds secrets is never readable by others, not even for a moment.
    FileInputStream in (file);
    const bool copied = in.openedOk()
                        && XUtility::XwriteFileThroughTemp (backup (1), [&in] (FileOutputStream& out)
                           {
                               return out.writeFromInputStream (in, -1) == in.getTotalLength()
                                      && in.isExhausted();
                           }, ownerOnly);

    if (! copied)
        XLogger::Xlog (XLogLevelError, "XXMLUtility::XbackupFile: Cannot back up " + path + " as "
                                           + backup (1).getFullPathName());
    return copied;
}

void XXMLUtility::XbackupFileVersion (const File& file, const String& version)
{
    const File target (file.getFullPathName() + "_" + version);
    if (target.exists())
        target.deleteFile();
    file.copyFileTo (target);
}

bool XXMLUtility::XwriteXMLDocument (FileOutputStream& stream, KorvelXMLType type,
                                     const std::function<bool (FileOutputStream&)>& writeBody)
{
    if (stream.failedToOpen())
        return false;

    if (! XwriteXMLHeader (&stream, type))
        return false;
    if (writeBody != nullptr && ! writeBody (stream))
        return false;
    if (! XwriteXMLFooter (&stream))
        return false;

    // Writes are buffered: a full disk shows only when the buffer goes out.
    stream.flush();
    return stream.getStatus().wasOk();
}

bool XXMLUtility::XwriteXMLFile (const File& target, KorvelXMLType type,
                                 const std::function<bool (FileOutputStream&)>& writeBody, bool ownerOnly)
{
    return XUtility::XwriteFileThroughTemp (target, [type, &writeBody] (FileOutputStream& stream)
    {
        return XwriteXMLDocument (stream, type, writeBody);
    }, ownerOnly);
}
