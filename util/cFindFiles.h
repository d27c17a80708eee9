#pragma once
#include <QDateTime>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QPainter;

// Searches one folder tree, or every mounted volume, for files by name, by a
// list of extensions, by size, by three date ranges and by attributes, with
// events at the start, at each file recorded and at the end, and a stop. The
// walk offers the first entry of a folder that passes the filters and then
// leaves that folder (its sub-folders are walked only when none passes).
// Beside it: small services on volumes, paths and files.
//
// Volumes are mount points (ColDrives); a null date is "no bound"; attribute
// bits are 16 folder, 32 every file, 1 not writable, 2 hidden (leading ".").
// The walk never enters a folder twice (device and inode), so link loops end,
// and stays on the volume it started on.
class cFindFiles : public QObject {
    Q_OBJECT
public:
    explicit cFindFiles(QObject* parent = nullptr);
    // With the volumes replaced by the given folders (tests).
    explicit cFindFiles(const QStringList& drives, QObject* parent = nullptr);

    // ---- Search ----------------------------------------------------------------

    // Walks sDirPath, or every volume when it is empty. sPattern: one mask
    // ("*.txt", "inf*.pdf") or a ";"-list of extension masks; sFilename: the
    // name without extension to look for (lFindOption 1: contained in the
    // name). Archivo receives the entry offered in sDirPath itself. A Find
    // while another runs on this instance is refused.
    void Find(const QString& sDirPath, const QString& sPattern, const QString& sFilename, int lFindOption,
              QString& Archivo);
    // Lets pending events run, then stops the search at the next folder.
    void StopSearch();

    QStringList ColFiles() const { return files_; }
    QStringList ColDrives() const { return drives_; }
    // The extension list of the last Find; none before the first.
    std::optional<QStringList> ColExtensions() const;
    int FilesCount() const { return filesCount_; }
    int DirCount() const { return dirCount_; }
    double TotalSize() const { return totalSize_; }

    bool SearchSubDirs() const { return searchSubDirs_; }
    void setSearchSubDirs(bool value) { searchSubDirs_ = value; }
    // 0: no bound. A bound that contradicts the other is refused with a
    // message and becomes 0.
    qint64 MaxFileSize() const { return maxFileSize_; }
    void setMaxFileSize(qint64 value);
    qint64 MinFileSize() const { return minFileSize_; }
    void setMinFileSize(qint64 value);
    QDateTime DateCreationFrom, DateCreationTo;
    QDateTime DateLastModifiedFrom, DateLastModifiedTo;
    QDateTime DateLastAccessFrom, DateLastAccessTo;
    // The stored value is the written one plus 32; error 6 past 32 bits.
    int Attributes() const { return attributes_; }
    void setAttributes(int value);

    // ---- Services --------------------------------------------------------------

    // 0-2 the day (creation, last write, last access) at midnight; 3-5 its
    // time of day on 30/12/1899 to the minute; 6-8 the full local time; null
    // when nothing matches (wildcards allowed) or the option is no other.
    QDateTime GetFileDateTime(const QString& sPath, int lOptionDate) const;
    // Always 0; FreeSpace and TotalSpace in bytes, 0 when the volume fails.
    double GetDiskFreeSpace(const QString& sDrive, double& FreeSpace, double& TotalSpace) const;
    // The path with an ellipsis in at most lMaxChar - 1 characters.
    QString CompactPath(const QString& sPath, int lMaxChar = 50) const;
    // Paints the icon of the file's type; false when there is none.
    bool DrawIcon(QString& SpathFile, QPainter* painter, int x = 0, int y = 0, int lWidth = 32,
                  int lHeight = 32) const;
    // Label and file system of the volume and the first 32 bits of its UUID
    // (0 when it has none); both texts 255 NUL characters when it fails.
    void GetDriveInfo(const QString& sDrive, quint32& lSerialNumber, QString& sLabel, QString& sFileSystem) const;
    // The desktop's default program for the file's type (xdg-mime).
    QString GetExecutable(const QString& sPath) const;
    bool DriveIsReady(const QString& sDrive) const;
    // The type's icon, 16 pixels when bit 1 of the size flags is set, else 32.
    QPixmap LoadIcon(int lIconSize, const QString& sFilename) const;
    QString GetDriveType(const QString& sDrive) const;
    bool IsDirectory(const QString& sPath) const;
    bool FileExist(const QString& strFile) const;
    // "1023 bytes", "1,50 KB", "1,00 MB", "1,00 GB" (es_AR).
    QString GetFormatSize(double n_bytes) const;
    QString GetFileType(const QString& sPath) const;
    // Through the prompt interface; empty when cancelled.
    QString BrowseForFolder(const QString& sTitle) const;
    QString GetFileName(const QString& sPath) const;
    QString GetExtension(const QString& sPath) const;
    // The mount point of an absolute path, "C:\" of a drive text, the share
    // of a UNC path; empty otherwise.
    QString GetDriveFromPath(const QString& sPath) const;

    // A drive text completed to a root: rule R ("C" and "C:" give "C:\") and
    // rule L (one character gets ":\", two get "\"). A path beginning with
    // "/" (a mount point here) is taken as it is.
    static QString RootRuleR(const QString& sDrive);
    static QString RootRuleL(const QString& sDrive);

signals:
    void GetFile(const QString& sFilename);
    void InitSearch();
    void EndSearch();

private:
    struct Entry;
    void SearchFolder(QString folder, QString& Archivo, quint64 device);
    bool Passes(const Entry& e) const;
    bool MatchesFileName(const QString& fullPath) const;
    void AddFoundFile(const QString& fullPath, qint64 size);
    void ShowError(int number, const QString& description);
    static QStringList ListDrives();

    QStringList files_;
    QStringList drives_;
    std::optional<QStringList> patterns_;
    int filesCount_ = 0;
    int dirCount_ = 0;
    double totalSize_ = 0;
    bool searchSubDirs_ = true;
    qint64 maxFileSize_ = 0;
    qint64 minFileSize_ = 0;
    int attributes_ = 0;
    bool stopFlag_ = false;
    bool searching_ = false;
    QString nameToFind_;
    int findOption_ = 0;
    QSet<std::pair<quint64, quint64>> visited_;
};
