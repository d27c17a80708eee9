#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// One entry of a remote folder listing.
struct cDirItem {
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    QDateTime CreationTime;
    QDateTime LastAccessTime;
    QDateTime LastWriteTime;
    qint64 FileSize = 0;
    QString Filename;
};

// Attribute bits of a listing entry, as the classic find record carries them.
namespace atributos_ftp {
inline constexpr quint32 kSoloLectura = 0x1, kOculto = 0x2, kSistema = 0x4, kCarpeta = 0x10, kArchivo = 0x20,
                         kNormal = 0x80, kTemporal = 0x100, kComprimido = 0x800, kDesconectado = 0x1000;
}

// The entries of one listing in the order they came, each under its name;
// names are unique without regard to letter case.
class cDirList {
public:
    // False (and nothing added) when an entry of that name, in any letter
    // case, is already there.
    bool Add(quint32 lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
             const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename);
    bool Add(const cDirItem& item);
    void Clear() { items_.clear(); }
    // Position from 1; nullptr when there is none.
    const cDirItem* Item(int index) const;
    // By name, letter case ignored; nullptr when there is none.
    const cDirItem* Item(const QString& nombre) const;
    int Count() const { return static_cast<int>(items_.size()); }

    QList<cDirItem>::const_iterator begin() const { return items_.begin(); }
    QList<cDirItem>::const_iterator end() const { return items_.end(); }

private:
    QList<cDirItem> items_;
};
