#include "documents/workbook/officeprofile.h"

#include <cstdlib>

#include <tinyxml.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

namespace
{

// The "major.minor" version of the office, from the product key of its bootstraprc
// ("LibreOffice 7.4"); empty when it cannot be read.
wxString OfficeVersion(const wxString& programFolder)
{
    const wxString rc = wxFileName(programFolder, "bootstraprc").GetFullPath();
    if (!wxFileName::FileExists(rc))
        return wxString();
    wxFileInputStream stream(rc);
    if (!stream.IsOk())
        return wxString();
    wxFileConfig config(stream);
    return config.Read("Bootstrap/ProductKey", wxString()).AfterLast(' ');
}

void AddItem(TiXmlElement& items, const char* path, const char* name, const wxString& value)
{
    auto* item = new TiXmlElement("item");
    item->SetAttribute("oor:path", path);
    auto* prop = new TiXmlElement("prop");
    prop->SetAttribute("oor:name", name);
    prop->SetAttribute("oor:op", "fuse");
    auto* element = new TiXmlElement("value");
    element->LinkEndChild(new TiXmlText(value.utf8_str()));
    prop->LinkEndChild(element);
    item->LinkEndChild(prop);
    items.LinkEndChild(item);
}

bool WriteSeed(const wxString& file, const wxString& version, const wxString& locale)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* items = new TiXmlElement("oor:items");
    items->SetAttribute("xmlns:oor", "http://openoffice.org/2001/registry");
    items->SetAttribute("xmlns:xs", "http://www.w3.org/2001/XMLSchema");
    items->SetAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    // An office that has not seen its own version in the profile tests its graphics for seconds.
    if (!version.empty())
        AddItem(*items, "/org.openoffice.Setup/Product", "ooSetupLastVersion", version);
    AddItem(*items, "/org.openoffice.Setup/L10N", "ooSetupSystemLocale", locale);
    AddItem(*items, "/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false");
    document.LinkEndChild(items);
    return document.SaveFile(file.utf8_str());
}

} // namespace

wxString OfficeLockFilePath(const wxString& workbook)
{
    wxFileName lock(workbook);
    lock.SetFullName(".~lock." + lock.GetFullName() + "#");
    return lock.GetFullPath();
}

OfficeProfile::~OfficeProfile()
{
    if (!folder.empty())
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

bool OfficeProfile::Create(const wxString& programFolder, const wxString& locale)
{
    if (!folder.empty() && wxFileName::DirExists(folder))
        return true;
    std::string pattern(
        wxFileName(wxFileName::GetTempDir(), "kalvit-office-XXXXXX").GetFullPath().fn_str());
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    folder = wxString(pattern.c_str(), *wxConvFileName);
    const wxString user = wxFileName(folder, "user").GetFullPath();
    if (wxFileName::Mkdir(user) &&
        WriteSeed(wxFileName(user, "registrymodifications.xcu").GetFullPath(),
                  OfficeVersion(programFolder), locale))
        return true;
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    folder.clear();
    return false;
}

wxString OfficeProfile::Url() const
{
    return wxFileName::FileNameToURL(wxFileName(folder));
}

void OfficeProfile::RemoveLockFileOf(const wxString& workbook) const
{
    const wxString lock = OfficeLockFilePath(workbook);
    wxFFile file;
    wxString content;
    if (workbook.empty() || !wxFileName::FileExists(lock) || !file.Open(lock, "r") ||
        !file.ReadAll(&content, wxConvUTF8))
        return;
    file.Close();
    // The lock names the profile of its office as its last field: ",user,host,date,url;".
    if (content.Contains("," + Url() + ";"))
        wxRemoveFile(lock);
}
