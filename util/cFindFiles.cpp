/*
 * Walks folder trees depth first for files that pass the filters, and answers separate questions
 * about volumes, paths, icons and file types. Find resets the counters, turns the pattern text
 * into patterns_ and hands each start folder to SearchFolder, which recurses; there Passes filters
 * an entry, and AddFoundFile checks its name, counts it and emits GetFile. Pending events run
 * between folders, so other code can call StopSearch or Find during a walk; stopFlag_ and
 * searching_ deal with that. Services that take a drive text complete it with a root rule and then
 * look it up with VolumeAt.
 */
#include "cFindFiles.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <limits>

#include "Dialogos.h"
#include "RunTimeError.h"

namespace {

constexpr int kFolder = 16;
constexpr int kFile = 32;
constexpr int kReadOnly = 1;
constexpr int kHidden = 2;

// File systems that hold no user files.
const QSet<QByteArray> kPseudoFileSystems = {
    "proc",     "sysfs",     "cgroup",  "cgroup2", "devpts",    "mqueue",     "debugfs", "tracefs",
    "securityfs", "pstore",  "bpf",     "configfs", "fusectl",  "hugetlbfs",  "autofs",  "binfmt_misc",
    "nsfs",     "efivarfs",  "rpc_pipefs", "selinuxfs", "devtmpfs", "fuse.gvfsd-fuse",
};

// Identifies a folder whatever path leads to it: stat follows links, so a link and its target give
// the same pair. When stat fails, SearchFolder skips the folder.
std::optional<std::pair<quint64, quint64>> DeviceAndInode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return std::make_pair(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino));
}

// Cuts the time off so that date bounds take in whole days: a file changed at 17:30 on the day of
// an upper bound set at midnight becomes 00:00 and still passes.
QDateTime DayOf(const QDateTime& t) { return t.isValid() ? QDateTime(t.date(), QTime(0, 0)) : QDateTime(); }

// The platform's listing order: by name, as the volumes of the suite list.
QFileInfoList Listing(const QString& folder, const QString& mask) {
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // "*.*" lists every entry, with or without an extension.
    if (mask != QLatin1String("*.*") && mask != QLatin1String("*")) dir.setNameFilters({mask});
    return dir.entryInfoList();
}

// Folder and file exclude each other, while the other bits add up: a file named .profile that
// can't be written gives 32 + 1 + 2 = 35.
int AttributesOf(const QFileInfo& f) {
    int bits = f.isDir() ? kFolder : kFile;
    if (!f.isWritable()) bits |= kReadOnly;
    if (f.fileName().startsWith(QLatin1Char('.'))) bits |= kHidden;
    return bits;
}

// A null bound rejects nothing, but once a bound is set an entry whose date is unknown fails it.
// Some file systems record no creation time.
bool Before(const QDateTime& day, const QDateTime& bound) { return bound.isValid() && (!day.isValid() || day < bound); }
bool After(const QDateTime& day, const QDateTime& bound) { return bound.isValid() && (!day.isValid() || day > bound); }

// Shows the wait cursor until the scope ends. Override cursors form a stack, so each set needs
// exactly one restore: active_ records whether one is due, and a copy would restore twice.
class BusyCursor {
public:
    BusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            active_ = true;
        }
    }
    ~BusyCursor() {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active_ = false;
};

// The volume whose mount point is exactly the root, if any.
std::optional<QStorageInfo> VolumeAt(const QString& root) {
    const QString clean = QDir::cleanPath(root);
    if (!clean.startsWith(QLatin1Char('/'))) return std::nullopt;
    QStorageInfo info(clean);
    // QStorageInfo describes the volume that holds a path, so this comparison limits the result to
    // mount points: with a volume at /mnt/data, /mnt/data/ matches and /mnt/data/docs gives
    // nothing.
    if (!info.isValid() || QDir::cleanPath(info.rootPath()) != clean) return std::nullopt;
    return info;
}

}  // namespace

struct cFindFiles::Entry {
    QFileInfo info;
    qint64 size;
    int attributes;
};

cFindFiles::cFindFiles(QObject* parent) : QObject(parent), drives_(ListDrives()) {}

cFindFiles::cFindFiles(const QStringList& drives, QObject* parent) : QObject(parent), drives_(drives) {}

// Lists each root once, even when mounts are stacked on it. Nested volumes need their own entry,
// because SearchFolder doesn't cross from one device to another.
QStringList cFindFiles::ListDrives() {
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || kPseudoFileSystems.contains(v.fileSystemType())) continue;
        if (!roots.contains(v.rootPath())) roots.append(v.rootPath());
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

// ---- Search --------------------------------------------------------------------

void cFindFiles::Find(const QString& sDirPath, const QString& sPattern, const QString& sFilename, int lFindOption,
                      QString& Archivo) {
    // Events run during the walk, so a slot or timer can call Find again; a second walk would
    // reset the counters, patterns_ and visited_ still in use.
    if (searching_) return;
    static const QRegularExpression kForbidden(QStringLiteral("[*|><?:/\\\\]"));
    if (sFilename.contains(kForbidden)) {
        Dialogos().MsgBox(QStringLiteral("El nombre de archivo no puede contener ninguno de estos caracteres : / \\ "
                                         "* ? : | < > "),
                          vb::vbCritical, QStringLiteral("Error en nombre de archivo"));
        emit EndSearch();
        return;
    }
    searching_ = true;
    filesCount_ = 0;
    dirCount_ = 0;
    totalSize_ = 0;
    stopFlag_ = false;
    nameToFind_ = sFilename;
    findOption_ = lFindOption;
    files_ = QStringList();
    visited_.clear();

    QString pattern = sPattern;
    // The closing semicolon makes split yield a trailing empty item, removed just below. A single
    // mask stays whole for QDir, while a list is cut to bare extensions: *.txt;*.pdf becomes txt
    // and pdf. An empty pattern ends up as *.*.
    if (!pattern.endsWith(QLatin1Char(';'))) pattern += QLatin1Char(';');
    QStringList items = pattern.split(QLatin1Char(';'));
    if (items.size() >= 2 && items.last().isEmpty()) items.removeLast();
    if (items.size() >= 2)
        for (QString& item : items) item.remove(QLatin1String("*."));
    if (items.size() == 1 && items.first().isEmpty()) items.first() = QStringLiteral("*.*");
    patterns_ = items;

    emit InitSearch();
    if (!sDirPath.isEmpty()) {
        const auto id = DeviceAndInode(sDirPath);
        SearchFolder(sDirPath, Archivo, id ? id->first : 0);
        searching_ = false;
        return;
    }
    for (const QString& root : drives_) {
        QCoreApplication::processEvents();
        QString scratch;
        const auto id = DeviceAndInode(root);
        if (id) SearchFolder(root, scratch, id->first);
    }
    QCoreApplication::processEvents();
    searching_ = false;
    emit EndSearch();
    stopFlag_ = false;
}

void cFindFiles::StopSearch() {
    // Only SearchFolder tests the flag, on entry, so the folder being read is finished first. Find
    // clears the flag when it starts, so an earlier stop has no effect.
    QCoreApplication::processEvents();
    stopFlag_ = true;
}

// Handles one folder, then its sub-folders by calling itself. An entry that passes ends the folder
// at once, even when AddFoundFile turns it down for its name.
void cFindFiles::SearchFolder(QString folder, QString& Archivo, quint64 device) {
    if (stopFlag_) return;
    QCoreApplication::processEvents();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // Each folder once (a link back up ends there), and only on this volume.
    const auto id = DeviceAndInode(folder);
    if (!id || id->first != device || visited_.contains(*id)) return;
    // visited_ lasts for the whole Find, so a folder reachable from two roots is read just once.
    visited_.insert(*id);

    QStringList subFolders;
    if (searchSubDirs_) {
        for (const QFileInfo& f : Listing(folder, QStringLiteral("*"))) {
            if (f.isDir()) {
                subFolders.append(f.fileName());
                ++dirCount_;
            }
        }
    }
    // QDir can apply a single mask itself; with a list, every entry is fetched and Passes compares
    // extensions. Find has set patterns_ to at least one item.
    const bool several = patterns_->size() > 1;
    for (const QFileInfo& f : Listing(folder, several ? QStringLiteral("*.*") : patterns_->first())) {
        const Entry e{f, f.isDir() ? 0 : f.size(), AttributesOf(f)};
        if (!Passes(e)) continue;
        const QString full = folder + f.fileName();
        AddFoundFile(full, e.size);
        Archivo = full;
        return;
    }
    for (const QString& name : subFolders) {
        // A match further down goes to a scratch text, so Archivo receives only an entry of the
        // folder the caller named.
        QString scratch;
        SearchFolder(folder + name + QLatin1Char('/'), scratch, device);
    }
}

bool cFindFiles::Passes(const Entry& e) const {
    if (minFileSize_ != 0 && e.size < minFileSize_) return false;
    if (maxFileSize_ != 0 && e.size > maxFileSize_) return false;
    // The bits must match exactly, not just include the wanted ones: setAttributes(1) stores 33,
    // which accepts a read-only file but not a hidden read-only one with 35.
    if (attributes_ != 0 && e.attributes != attributes_) return false;
    const QDateTime created = DayOf(e.info.birthTime());
    const QDateTime modified = DayOf(e.info.lastModified());
    const QDateTime accessed = DayOf(e.info.lastRead());
    if (Before(created, DateCreationFrom) || After(created, DateCreationTo)) return false;
    if (Before(modified, DateLastModifiedFrom) || After(modified, DateLastModifiedTo)) return false;
    if (Before(accessed, DateLastAccessFrom) || After(accessed, DateLastAccessTo)) return false;
    if (patterns_->size() > 1) {
        const QString extension = GetExtension(e.info.filePath()).toLower();
        const bool any = std::any_of(patterns_->cbegin(), patterns_->cend(),
                                     [&](const QString& item) { return item.toLower() == extension; });
        if (!any) return false;
    }
    return true;
}

// Only the last extension is cut, so report.final.txt is compared as report.final, ignoring case.
// A name such as .profile is empty after the cut and can't match under option 1; other options
// compare the whole name, blanks at the ends aside.
bool cFindFiles::MatchesFileName(const QString& fullPath) const {
    if (IsDirectory(fullPath)) return false;
    QString name = GetFileName(fullPath).toLower();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (findOption_ == 1) return !name.isEmpty() && name.contains(nameToFind_.toLower());
    return name.trimmed() == nameToFind_.toLower().trimmed();
}

void cFindFiles::AddFoundFile(const QString& fullPath, qint64 size) {
    if (!MatchesFileName(fullPath)) return;
    try {
        // The counters rise before GetFile goes out and files_ grows after it, so a directly
        // connected slot sees this file in FilesCount but not yet in ColFiles.
        totalSize_ += static_cast<double>(size);
        ++filesCount_;
        emit GetFile(fullPath);
        files_.append(fullPath);
    } catch (const RunTimeError& e) {
        ShowError(e.Number(), e.Description());
    } catch (const std::exception& e) {
        ShowError(0, QString::fromUtf8(e.what()));
    }
}

void cFindFiles::ShowError(int number, const QString& description) {
    Dialogos().MsgBox(description, vb::vbCritical, QStringLiteral("Error: ") + QString::number(number));
    emit EndSearch();
}

std::optional<QStringList> cFindFiles::ColExtensions() const {
    if (!patterns_) return std::nullopt;
    QStringList list;
    for (const QString& item : *patterns_)
        if (!item.isEmpty()) list.append(item);
    return list;
}

void cFindFiles::setMaxFileSize(qint64 value) {
    // A bound of 0 means none, so it isn't compared. To move a range of 10 to 20 up to 30 to 40,
    // set the maximum first: a minimum of 30 against the maximum of 20 would be refused and become
    // 0.
    if (value < minFileSize_ && minFileSize_ != 0 && value != 0) {
        Dialogos().MsgBox(
            QStringLiteral("El valor máximo no puede ser menor al valor mínimo. cambie el valor de MinFileSize."),
            vb::vbExclamation);
        maxFileSize_ = 0;
        return;
    }
    maxFileSize_ = value;
}

void cFindFiles::setMinFileSize(qint64 value) {
    if (value > maxFileSize_ && maxFileSize_ != 0 && value != 0) {
        Dialogos().MsgBox(
            QStringLiteral("El valor mínimo no puede ser mayor al valor máximo. Cambie el valor de MaxFileSize."),
            vb::vbExclamation);
        minFileSize_ = 0;
        return;
    }
    minFileSize_ = value;
}

void cFindFiles::setAttributes(int value) {
    // Tested before the addition, since signed overflow is undefined; the largest value let
    // through, 2147483615, gives exactly 2147483647.
    if (value > std::numeric_limits<int>::max() - kFile) throw RunTimeError::Overflow();
    attributes_ = value + kFile;
}

// ---- Services ------------------------------------------------------------------

QDateTime cFindFiles::GetFileDateTime(const QString& sPath, int lOptionDate) const {
    if (lOptionDate < 0 || lOptionDate > 8) return {};
    const QFileInfo path(sPath);
    const QFileInfoList found = Listing(path.absolutePath(), path.fileName());
    if (found.isEmpty()) return {};
    const QFileInfo& f = found.first();
    const QDateTime times[3] = {f.birthTime(), f.lastModified(), f.lastRead()};
    // The remainder picks the time and the block of three picks the form: option 4 gives 4 % 3 =
    // 1, the last write, as a time of day.
    const QDateTime t = times[lOptionDate % 3];
    if (!t.isValid()) return {};
    const QDateTime exact(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    if (lOptionDate < 3) return DayOf(exact);
    if (lOptionDate < 6) return QDateTime(QDate(1899, 12, 30), QTime(exact.time().hour(), exact.time().minute()));
    return exact;
}

double cFindFiles::GetDiskFreeSpace(const QString& sDrive, double& FreeSpace, double& TotalSpace) const {
    const BusyCursor busy;
    FreeSpace = 0;
    TotalSpace = 0;
    const auto volume = VolumeAt(RootRuleR(sDrive));
    if (volume && volume->isReady()) {
        FreeSpace = static_cast<double>(volume->bytesFree());
        TotalSpace = static_cast<double>(volume->bytesTotal());
    }
    return 0;
}

// Keeps the last name and shortens what precedes it. With lMaxChar 21 there is room for 20:
// /srv/data/archive/report.txt keeps 6 characters from the start and the 11 of /report.txt, giving
// /srv/d.../report.txt. If that can't fit, the name stands alone, itself cut when too long.
QString cFindFiles::CompactPath(const QString& sPath, int lMaxChar) const {
    const qsizetype room = lMaxChar - 1;  // the terminator counted in the width
    if (room <= 0) return {};
    if (sPath.size() <= room) return sPath;
    const QString ellipsis = QStringLiteral("...");
    const qsizetype cut = std::max(sPath.lastIndexOf(QLatin1Char('/')), sPath.lastIndexOf(QLatin1Char('\\')));
    const QString name = cut >= 0 ? sPath.mid(cut) : sPath;  // with its separator
    if (cut >= 0 && name.size() + ellipsis.size() <= room)
        return sPath.left(room - name.size() - ellipsis.size()) + ellipsis + name;
    const QString bare = cut >= 0 ? name.mid(1) : name;
    if (bare.size() <= room) return bare;
    return room > ellipsis.size() ? bare.left(room - ellipsis.size()) + ellipsis : ellipsis.left(room);
}

bool cFindFiles::DrawIcon(QString& SpathFile, QPainter* painter, int x, int y, int lWidth, int lHeight) const {
    if (!painter) return false;
    const QPixmap icon = LoadIcon(0, SpathFile);
    if (icon.isNull()) return false;
    painter->drawPixmap(QRect(x, y, lWidth, lHeight), icon);
    return true;
}

void cFindFiles::GetDriveInfo(const QString& sDrive, quint32& lSerialNumber, QString& sLabel,
                              QString& sFileSystem) const {
    sLabel = QString(255, QChar(0));
    sFileSystem = QString(255, QChar(0));
    const auto volume = VolumeAt(RootRuleL(sDrive));
    if (!volume || !volume->isReady()) return;
    sLabel = volume->name();
    sFileSystem = QString::fromLatin1(volume->fileSystemType());
    lSerialNumber = 0;
    // The volume's UUID, from the links the system keeps for each device.
    const QString device = QFileInfo(QString::fromLocal8Bit(volume->device())).canonicalFilePath();
    QDirIterator links(QStringLiteral("/dev/disk/by-uuid"), QDir::Files | QDir::System);
    while (!device.isEmpty() && links.hasNext()) {
        links.next();
        if (links.fileInfo().canonicalFilePath() != device) continue;
        // A UUID shown as 1234-ABCD loses its dash and gives 0x1234ABCD; a longer one gives its
        // first 8 digits. Text that isn't hexadecimal leaves the 0.
        const QString hex = links.fileName().remove(QLatin1Char('-')).left(8);
        bool ok = false;
        const quint32 serial = hex.toUInt(&ok, 16);
        if (ok) lSerialNumber = serial;
        break;
    }
}

// Goes from the MIME type to a desktop file name, from there to the file itself, and from its Exec
// line to the program, its first word. A step that finds nothing gives an empty text. The caller
// waits up to 10 seconds for xdg-mime.
QString cFindFiles::GetExecutable(const QString& sPath) const {
    const QString type = QMimeDatabase().mimeTypeForFile(sPath).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(10000) || query.exitCode() != 0) return {};
    const QString desktop = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (desktop.isEmpty()) return {};
    const QString file =
        QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop, QStandardPaths::LocateFile);
    if (file.isEmpty()) return {};
    QSettings entry(file, QSettings::IniFormat);
    const QString exec = entry.value(QStringLiteral("Desktop Entry/Exec")).toString().trimmed();
    const QStringList parts = QProcess::splitCommand(exec);
    if (parts.isEmpty()) return {};
    if (QFileInfo(parts.first()).isAbsolute()) return parts.first();
    return QStandardPaths::findExecutable(parts.first());
}

bool cFindFiles::DriveIsReady(const QString& sDrive) const {
    const BusyCursor busy;
    const auto volume = VolumeAt(RootRuleL(sDrive));
    return volume && volume->isReady();
}

QPixmap cFindFiles::LoadIcon(int lIconSize, const QString& sFilename) const {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(sFilename);
    // The theme may lack an icon for the exact type, so the generic one is tried next; without
    // either the result is a null pixmap.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) return {};
    const int side = (lIconSize & 1) ? 16 : 32;
    return icon.pixmap(side, side);
}

QString cFindFiles::GetDriveType(const QString& sDrive) const {
    const auto volume = VolumeAt(RootRuleR(sDrive));
    if (!volume) return QStringLiteral("DRIVE_NO_ROOT_DIR");
    const QByteArray fs = volume->fileSystemType();
    // The file system type is tested before the mount folder, so a disc mounted under /media/ is
    // DRIVE_CDROM, not DRIVE_REMOVABLE. DRIVE_FIXED is simply what remains.
    if (fs.startsWith("nfs") || fs == "cifs" || fs == "smb3" || fs == "smbfs" || fs.startsWith("fuse.sshfs"))
        return QStringLiteral("DRIVE_REMOTE");
    if (fs == "iso9660" || fs == "udf") return QStringLiteral("DRIVE_CDROM");
    if (fs == "tmpfs" || fs == "ramfs") return QStringLiteral("DRIVE_RAMDISK");
    const QString root = volume->rootPath();
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return QStringLiteral("DRIVE_REMOVABLE");
    return QStringLiteral("DRIVE_FIXED");
}

bool cFindFiles::IsDirectory(const QString& sPath) const { return !sPath.isEmpty() && QFileInfo(sPath).isDir(); }

bool cFindFiles::FileExist(const QString& strFile) const {
    QString path = strFile;
    if (path.size() > 3 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
    if (path.isEmpty()) return false;
    const QFileInfo f(path);
    if (f.fileName().contains(QLatin1Char('*')) || f.fileName().contains(QLatin1Char('?')))
        return !Listing(f.absolutePath(), f.fileName()).isEmpty();
    // exists follows links, so a broken link is found only through isSymLink.
    return f.exists() || f.isSymLink();
}

QString cFindFiles::GetFormatSize(double n_bytes) const {
    // The decimal comma is put in by hand, so the text doesn't depend on the locale: 1536 / 1024 =
    // 1.5 gives 1,50 KB.
    const auto withComma = [](double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); };
    if (n_bytes < 1024) return QString::number(n_bytes, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" bytes");
    if (n_bytes < 1048576) return withComma(n_bytes / 1024) + QStringLiteral(" KB");
    if (n_bytes < 1073741824) return withComma(n_bytes / 1048576) + QStringLiteral(" MB");
    return withComma(n_bytes / 1073741824) + QStringLiteral(" GB");
}

QString cFindFiles::GetFileType(const QString& sPath) const {
    return QMimeDatabase().mimeTypeForFile(sPath).comment();
}

QString cFindFiles::BrowseForFolder(const QString& sTitle) const { return Dialogos().ElegirCarpeta(sTitle); }

QString cFindFiles::GetFileName(const QString& sPath) const {
    const qsizetype cut = std::max(sPath.lastIndexOf(QLatin1Char('/')), sPath.lastIndexOf(QLatin1Char('\\')));
    return sPath.mid(cut + 1);
}

QString cFindFiles::GetExtension(const QString& sPath) const {
    const QString name = GetFileName(sPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    return name.mid(dot).remove(QLatin1Char('.'));
}

QString cFindFiles::GetDriveFromPath(const QString& sPath) const {
    // The colon must be followed by a backslash or the end: C:\data and C: give C:\, while C:data
    // falls through to an empty text.
    static const QRegularExpression kDrive(QStringLiteral("^([A-Za-z]:)(\\\\|$)"));
    static const QRegularExpression kShare(QStringLiteral("^(\\\\\\\\[^\\\\]+\\\\[^\\\\]+)"));
    if (const auto m = kDrive.match(sPath); m.hasMatch()) return m.captured(1) + QLatin1Char('\\');
    if (const auto m = kShare.match(sPath); m.hasMatch()) return m.captured(1);
    if (!sPath.startsWith(QLatin1Char('/'))) return {};
    QString path = sPath;
    // The mount point of the nearest part of the path that exists.
    while (!QFileInfo::exists(path) && path.size() > 1) path = QFileInfo(path).absolutePath();
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QString cFindFiles::RootRuleR(const QString& sDrive) {
    if (sDrive.startsWith(QLatin1Char('/'))) return sDrive;
    if (sDrive.endsWith(QLatin1String(":\\"))) return sDrive;
    if (sDrive.endsWith(QLatin1Char(':'))) return sDrive + QLatin1Char('\\');
    return sDrive + QStringLiteral(":\\");
}

QString cFindFiles::RootRuleL(const QString& sDrive) {
    if (sDrive.startsWith(QLatin1Char('/'))) return sDrive;
    if (sDrive.size() == 1) return sDrive + QStringLiteral(":\\");
    if (sDrive.size() == 2) return sDrive + QLatin1Char('\\');
    return sDrive;
}
