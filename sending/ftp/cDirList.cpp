#include "cDirList.h"

bool cDirList::Add(quint32 a, const QDateTime& creacion, const QDateTime& acceso, const QDateTime& escritura,
                   qint64 tamano, const QString& nombre) {
    using namespace atributos_ftp;
    cDirItem item;
    item.ReadOnly = a & kSoloLectura;
    item.Hidden = a & kOculto;
    item.System = a & kSistema;
    item.Directory = a & kCarpeta;
    item.Archive = a & kArchivo;
    item.Normal = a & kNormal;
    item.Temporary = a & kTemporal;
    item.Compressed = a & kComprimido;
    item.Offline = a & kDesconectado;
    item.CreationTime = creacion;
    item.LastAccessTime = acceso;
    item.LastWriteTime = escritura;
    item.FileSize = tamano;
    item.Filename = nombre;
    return Add(item);
}

bool cDirList::Add(const cDirItem& item) {
    if (Item(item.Filename)) return false;
    items_.append(item);
    return true;
}

const cDirItem* cDirList::Item(int index) const {
    if (index < 1 || index > items_.size()) return nullptr;
    return &items_[index - 1];
}

const cDirItem* cDirList::Item(const QString& nombre) const {
    for (const cDirItem& i : items_) {
        if (i.Filename.compare(nombre, Qt::CaseInsensitive) == 0) return &i;
    }
    return nullptr;
}
