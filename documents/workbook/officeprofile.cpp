#include "documents/workbook/officeprofile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/wfstream.h>

#include "documents/workbook/officepipe.h"

namespace
{

// Short, since the office's pipes lie in the folder and a socket's path is short.
constexpr char kFolderPrefix[] = "kalvit-";
// Older programs named their folders so, and kept their sockets in the shared temporary folder,
// recorded as sockets.
constexpr char kOlderFolderPrefix[] = "kalvit-office-";
constexpr char kSocketKind[] = "socket";
// What the office leaves outside the folder, as NUL-separated pairs of a kind and a path.
constexpr char kRecordName[] = "kalvit-record";
constexpr char kWorkbookKind[] = "workbook";
// Larger than any record: one that is not is no record of ours.
constexpr std::streamsize kMaxRecord = 1 << 16;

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

// A new file that only this user can read, whatever the program's mask.
FILE* CreatePrivateFile(const std::string& path)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (file < 0)
        return nullptr;
    FILE* stream = fdopen(file, "w");
    if (stream == nullptr)
        close(file);
    return stream;
}

bool WriteSeed(const std::string& file, const wxString& version, const wxString& locale)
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
    // The workbook's own Save command, which the program gives when the operator may be editing
    // a cell, would otherwise ask whether to keep its kind.
    AddItem(*items, "/org.openoffice.Office.Common/Save/Document", "WarnAlienFormat", "false");
    // A workbook shown in the window would otherwise join the list of recent documents at each
    // save and close, with a picture of its sheet drawn each time: a fifth of a second each, for
    // a list that goes with the profile.
    AddItem(*items, "/org.openoffice.Office.Common/History", "PickListSize", "0");
    AddItem(*items, "/org.openoffice.Office.Common/History", "RecentDocsThumbnail", "false");
    document.LinkEndChild(items);
    FILE* stream = CreatePrivateFile(file);
    if (stream == nullptr)
        return false;
    const bool saved = document.SaveFile(stream);
    return fclose(stream) == 0 && saved;
}

std::string Native(const wxString& path)
{
    return std::string(path.fn_str());
}

wxString FromNative(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

bool OwnedByThisUser(const std::string& path, mode_t type)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type &&
           status.st_uid == geteuid();
}

// When the process started, in clock ticks since the system's start (field 22 of its stat);
// nothing when that cannot be read.
std::optional<unsigned long long> StartOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return std::nullopt;
    // The command's name in parentheses may hold blanks and parentheses itself.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field < 22 && fields >> skipped; ++field)
    {
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks))
        return std::nullopt;
    return ticks;
}

// The pid and the start together name a program for good, where the pid alone may since have
// gone to another one (a start of 0 is unknown, and the pid alone decides). A process that
// cannot be seen counts as running: nothing of it goes.
bool ProgramRuns(pid_t pid, unsigned long long start)
{
    struct stat status;
    if (stat(("/proc/" + std::to_string(pid)).c_str(), &status) != 0)
        return errno != ENOENT;
    const std::optional<unsigned long long> running = StartOf(pid);
    return !running || start == 0 || *running == start;
}

// The program that made a folder of that name, when it is named as a profile folder, today's or
// an older program's.
bool ParseFolderName(const std::string& name, pid_t& pid, unsigned long long& start)
{
    for (const std::string prefix : {kOlderFolderPrefix, kFolderPrefix})
    {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const char* next = name.c_str() + prefix.size();
        const char* end = name.c_str() + name.size();
        const auto pidRead = std::from_chars(next, end, pid);
        if (pidRead.ec != std::errc() || pidRead.ptr == end || *pidRead.ptr != '-')
            continue;
        const auto startRead = std::from_chars(pidRead.ptr + 1, end, start);
        if (startRead.ec == std::errc() && startRead.ptr != end && *startRead.ptr == '-' &&
            end - startRead.ptr == 7)
            return true;
    }
    return false;
}

// Whether an office may run as process pid: a process of that number whose program is the
// office's, or one that cannot be seen.
bool OfficeMayRun(pid_t pid)
{
    const std::string process = "/proc/" + std::to_string(pid);
    struct stat status;
    if (stat(process.c_str(), &status) != 0)
        return errno != ENOENT;
    std::ifstream file(process + "/comm");
    std::string command;
    return !std::getline(file, command) || command.rfind("soffice", 0) == 0 ||
           command.rfind("oosplash", 0) == 0;
}

// Whether name is that of a temporary file of an office that may still run. The office names
// them "lu", its process id in decimal, a token in base 36 and ".tmp": where the id ends is not
// told, so every run of digits that the name starts with counts.
bool OfficeTempFileMayBeInUse(const std::string& name)
{
    constexpr std::string_view kHead = "lu";
    constexpr std::string_view kTail = ".tmp";
    if (name.size() <= kHead.size() + kTail.size() + 1 ||
        name.compare(0, kHead.size(), kHead) != 0 ||
        name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0)
        return true;
    const std::string token = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
    if (token.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") != std::string::npos ||
        token[0] < '1' || token[0] > '9')
        return true;
    // As many as the largest process id that the system gives has.
    constexpr size_t kMaxPidDigits = 7;
    pid_t pid = 0;
    for (size_t digit = 0; digit < token.size() && digit < kMaxPidDigits && token[digit] >= '0' &&
                           token[digit] <= '9';
         ++digit)
    {
        pid = pid * 10 + (token[digit] - '0');
        if (OfficeMayRun(pid))
            return true;
    }
    return false;
}

// Removes the lock file beside workbook when the office of the profile at url wrote it: the
// lock names the profile of its office as its last field (",user,host,date,url;").
void RemoveLockFile(const wxString& workbook, const wxString& url)
{
    const wxString lock = OfficeLockFilePath(workbook);
    wxFFile file;
    wxString content;
    if (workbook.empty() || !OwnedByThisUser(Native(lock), S_IFREG) || !file.Open(lock, "r") ||
        !file.ReadAll(&content, wxConvUTF8))
        return;
    file.Close();
    if (content.Contains("," + url + ";"))
        wxRemoveFile(lock);
}

// The fields of a lock file's content, ",user,host,date,url;", a backslash escaping the character
// after it.
std::vector<std::string> LockFields(const std::string& content)
{
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < content.size() && content[i] != ';'; ++i)
    {
        if (content[i] == ',')
            fields.emplace_back();
        else if (content[i] == '\\' && i + 1 < content.size())
            fields.back() += content[++i];
        else
            fields.back() += content[i];
    }
    return fields;
}

// The office names the host by its name, or by a longer name of the domain.
bool IsThisHost(const std::string& host)
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return false;
    const std::string own = name;
    return host == own || host.compare(0, own.size() + 1, own + ".") == 0;
}

// Where the folders are made: the temporary folder, or /tmp when a socket's path in a folder made
// there would be too long.
std::vector<wxString> TemporaryFolders()
{
    std::vector<wxString> folders{wxFileName::DirName(wxFileName::GetTempDir()).GetPath()};
    if (folders.front() != "/tmp")
        folders.emplace_back("/tmp");
    return folders;
}

wxString FolderUrl(const wxString& folder)
{
    return wxFileName::FileNameToURL(wxFileName(folder));
}

// Removes what the profile folder recorded, then the folder.
void RemoveProfileFolder(const wxString& folder)
{
    const std::string native = Native(folder);
    const std::string record = native + "/" + kRecordName;
    if (OwnedByThisUser(record, S_IFREG))
    {
        std::ifstream file(record, std::ios::binary);
        std::string content(kMaxRecord, '\0');
        file.read(content.data(), kMaxRecord);
        content.resize(static_cast<size_t>(file.gcount()));
        std::istringstream fields(content);
        std::string kind;
        std::string path;
        while (std::getline(fields, kind, '\0') && std::getline(fields, path, '\0'))
        {
            if (kind == kWorkbookKind)
                RemoveLockFile(FromNative(path), FolderUrl(folder));
            else if (kind == kSocketKind && OwnedByThisUser(path, S_IFSOCK))
                unlink(path.c_str());
        }
    }
    // Links inside are removed, not followed.
    std::error_code ignored;
    std::filesystem::remove_all(native, ignored);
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
    Remove();
}

bool OfficeProfile::Create(const wxString& programFolder, const wxString& locale)
{
    Remove();
    const pid_t self = getpid();
    const wxString name = wxString::Format("%s%ld-%llu-XXXXXX", kFolderPrefix,
                                           static_cast<long>(self), StartOf(self).value_or(0));
    std::string pattern;
    for (const wxString& temporary : TemporaryFolders())
    {
        pattern = Native(wxFileName(temporary, name).GetFullPath());
        if (OfficePipe::FitsIn(pattern))
            break;
    }
    if (!OfficePipe::FitsIn(pattern) || mkdtemp(pattern.data()) == nullptr)
        return false;
    folder = FromNative(pattern);
    const std::string user = pattern + "/user";
    if (WriteRecord() && mkdir(user.c_str(), S_IRWXU) == 0 &&
        mkdir(Native(TempFolder()).c_str(), S_IRWXU) == 0 &&
        WriteSeed(user + "/registrymodifications.xcu", OfficeVersion(programFolder), locale))
        return true;
    Remove();
    return false;
}

wxString OfficeProfile::Url() const
{
    return FolderUrl(folder);
}

wxString OfficeProfile::TempFolder() const
{
    return wxFileName(folder, "tmp").GetFullPath();
}

void OfficeProfile::RecordWorkbook(const wxString& path)
{
    // Whole, for a later program that may work in another folder.
    wxFileName absolute(path);
    if (!path.empty())
        absolute.MakeAbsolute();
    if (absolute.GetFullPath() == workbook)
        return;
    workbook = absolute.GetFullPath();
    WriteRecord();
}

void OfficeProfile::RemoveLocksOf(const std::vector<wxString>& documents) const
{
    for (const wxString& document : documents)
        RemoveLockFile(document, Url());
}

void OfficeProfile::Remove()
{
    if (!folder.empty())
        RemoveProfileFolder(folder);
    folder.clear();
    workbook.clear();
}

void OfficeProfile::RemoveLeftovers()
{
    std::vector<std::string> left;
    for (const wxString& folder : TemporaryFolders())
    {
        const std::string temporary = Native(folder);
        DIR* entries = opendir(temporary.c_str());
        if (entries == nullptr)
            continue;
        while (const dirent* entry = readdir(entries))
        {
            pid_t pid = 0;
            unsigned long long start = 0;
            const std::string path = temporary + "/" + entry->d_name;
            if (ParseFolderName(entry->d_name, pid, start) && OwnedByThisUser(path, S_IFDIR) &&
                !ProgramRuns(pid, start))
                left.push_back(path);
        }
        closedir(entries);
    }
    for (const std::string& path : left)
        RemoveProfileFolder(FromNative(path));
}

void OfficeProfile::RemoveStaleLock(const wxString& workbook)
{
    const std::string lock = Native(OfficeLockFilePath(workbook));
    if (!OwnedByThisUser(lock, S_IFREG))
        return;
    std::ifstream file(lock, std::ios::binary);
    std::string content(kMaxRecord, '\0');
    file.read(content.data(), kMaxRecord);
    content.resize(static_cast<size_t>(file.gcount()));
    const std::vector<std::string> fields = LockFields(content);
    // The profile's URL is the last field; its folder's name tells the program that made it.
    constexpr size_t kHost = 2;
    constexpr size_t kProfile = 4;
    pid_t pid = 0;
    unsigned long long start = 0;
    if (fields.size() != kProfile + 1 || !IsThisHost(fields[kHost]))
        return;
    const wxString url = wxString::FromUTF8(fields[kProfile].c_str());
    const wxFileName folder = wxFileSystem::URLToFileName(url);
    if (!ParseFolderName(Native(folder.GetFullName()), pid, start) || ProgramRuns(pid, start))
        return;
    // What is left of its profile in a temporary folder goes with what it recorded, the lock
    // among them; a folder of that name elsewhere is no profile of ours.
    const std::vector<wxString> temporary = TemporaryFolders();
    const std::string path = Native(folder.GetFullPath());
    if (std::find(temporary.begin(), temporary.end(), folder.GetPath()) != temporary.end() &&
        OwnedByThisUser(path, S_IFDIR))
        RemoveProfileFolder(folder.GetFullPath());
    unlink(lock.c_str());
}

bool OfficeProfile::WriteRecord() const
{
    if (folder.empty())
        return false;
    std::string content;
    const auto add = [&content](const char* kind, const std::string& path)
    {
        content.append(kind).push_back('\0');
        content.append(path).push_back('\0');
    };
    if (!workbook.empty())
        add(kWorkbookKind, Native(workbook));
    // Whole or not at all: a record cut short by a kill would lose the files it names.
    const std::string path = Native(folder) + "/" + kRecordName;
    const std::string written = path + ".new";
    FILE* stream = CreatePrivateFile(written);
    if (stream == nullptr)
        return false;
    const bool whole = fwrite(content.data(), 1, content.size(), stream) == content.size();
    if (fclose(stream) != 0 || !whole || rename(written.c_str(), path.c_str()) != 0)
    {
        unlink(written.c_str());
        return false;
    }
    return true;
}

void OfficeProfile::RemoveStaleTempFiles(const wxString& workbook)
{
    const std::string folder = Native(wxFileName(workbook).GetPath());
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr)
        return;
    std::vector<std::string> left;
    while (const dirent* entry = readdir(entries))
    {
        const std::string path = (folder.empty() ? "." : folder) + "/" + entry->d_name;
        if (!OfficeTempFileMayBeInUse(entry->d_name) && OwnedByThisUser(path, S_IFREG))
            left.push_back(path);
    }
    closedir(entries);
    for (const std::string& path : left)
        unlink(path.c_str());
}
