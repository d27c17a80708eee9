#include "ListadoFTP.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

namespace {

bool esNombreDeEntrada(const QString& nombre) {
    return !nombre.isEmpty() && nombre != QLatin1String(".") && nombre != QLatin1String("..");
}

void marcarNombre(cDirItem& item) {
    item.Hidden = item.Filename.startsWith(QLatin1Char('.'));
    item.Normal = !item.Directory && !item.ReadOnly && !item.Hidden;
}

int mesIngles(const QString& mes) {
    static const QStringList meses = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
    return static_cast<int>(meses.indexOf(mes.toLower())) + 1;
}

}  // namespace

std::optional<cDirItem> LeerLineaMLSD(const QString& linea) {
    QString texto = linea;
    while (texto.endsWith(QLatin1Char('\r')) || texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    const int blanco = static_cast<int>(texto.indexOf(QLatin1Char(' ')));
    if (blanco < 0) return std::nullopt;
    cDirItem item;
    item.Filename = texto.mid(blanco + 1);
    if (!esNombreDeEntrada(item.Filename)) return std::nullopt;

    QString tipo, permisos;
    bool hayPermisos = false;
    for (const QString& hecho : texto.left(blanco).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int igual = static_cast<int>(hecho.indexOf(QLatin1Char('=')));
        if (igual < 0) continue;
        const QString clave = hecho.left(igual).toLower();
        const QString valor = hecho.mid(igual + 1);
        if (clave == QLatin1String("type")) {
            tipo = valor.toLower();
        } else if (clave == QLatin1String("size") || clave == QLatin1String("sizd")) {
            item.FileSize = valor.toLongLong();
        } else if (clave == QLatin1String("modify") || clave == QLatin1String("create")) {
            // Times of the facts are UTC, with optional fractions of a second.
            QDateTime t = QDateTime::fromString(valor.left(14), QStringLiteral("yyyyMMddHHmmss"));
            if (!t.isValid()) continue;
            t.setTimeZone(QTimeZone::utc());
            const QDateTime local = t.toLocalTime();
            if (clave == QLatin1String("modify")) {
                item.LastWriteTime = local;
                item.LastAccessTime = local;
                if (!item.CreationTime.isValid()) item.CreationTime = local;
            } else {
                item.CreationTime = local;
            }
        } else if (clave == QLatin1String("perm")) {
            permisos = valor.toLower();
            hayPermisos = true;
        }
    }
    if (tipo == QLatin1String("cdir") || tipo == QLatin1String("pdir")) return std::nullopt;
    item.Directory = tipo == QLatin1String("dir");
    if (hayPermisos) {
        // Files that cannot be written or appended to, folders where nothing
        // can be created, are read-only.
        item.ReadOnly = item.Directory ? !permisos.contains(QLatin1Char('c')) && !permisos.contains(QLatin1Char('m'))
                                       : !permisos.contains(QLatin1Char('w')) && !permisos.contains(QLatin1Char('a'));
    }
    marcarNombre(item);
    return item;
}

std::optional<cDirItem> LeerLineaLIST(const QString& linea, const QDate& hoy) {
    QString texto = linea;
    while (texto.endsWith(QLatin1Char('\r')) || texto.endsWith(QLatin1Char('\n'))) texto.chop(1);

    // drwxr-xr-x   2 owner group   4096 Mar 10 12:34 name
    static const QRegularExpression unix(QStringLiteral(
        R"(^([-dlbcps])([-rwxsStT]{9})\S*\s+\d+\s+(?:\S+\s+)?\S+\s+(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    // 03-10-24  12:34PM       <DIR>          name
    static const QRegularExpression windows(QStringLiteral(
        R"(^(\d{1,2})-(\d{1,2})-(\d{2}|\d{4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));

    cDirItem item;
    if (const auto m = unix.match(texto); m.hasMatch()) {
        const QChar tipo = m.captured(1).at(0);
        item.Directory = tipo == QLatin1Char('d');
        item.ReadOnly = !item.Directory && m.captured(2).at(1) != QLatin1Char('w');
        item.FileSize = m.captured(3).toLongLong();
        item.Filename = m.captured(7).trimmed();
        if (tipo == QLatin1Char('l')) {
            const int flecha = static_cast<int>(item.Filename.indexOf(QLatin1String(" -> ")));
            if (flecha > 0) item.Filename = item.Filename.left(flecha);
        }
        const int mes = mesIngles(m.captured(4));
        const int dia = m.captured(5).toInt();
        const QString horaOAnio = m.captured(6);
        QDate fecha;
        QTime hora(0, 0);
        if (horaOAnio.contains(QLatin1Char(':'))) {
            hora = QTime::fromString(horaOAnio.rightJustified(5, QLatin1Char('0')), QStringLiteral("HH:mm"));
            fecha = QDate(hoy.year(), mes, dia);
            if (fecha.isValid() && fecha > hoy.addDays(1)) fecha = QDate(hoy.year() - 1, mes, dia);
        } else {
            fecha = QDate(horaOAnio.toInt(), mes, dia);
        }
        item.LastWriteTime = QDateTime(fecha, hora);
    } else if (const auto w = windows.match(texto); w.hasMatch()) {
        int anio = w.captured(3).toInt();
        if (anio < 100) anio += anio < 70 ? 2000 : 1900;
        int hora = w.captured(4).toInt();
        const QString ampm = w.captured(6).toUpper();
        if (ampm == QLatin1String("PM") && hora < 12) hora += 12;
        if (ampm == QLatin1String("AM") && hora == 12) hora = 0;
        item.LastWriteTime = QDateTime(QDate(anio, w.captured(1).toInt(), w.captured(2).toInt()),
                                       QTime(hora, w.captured(5).toInt()));
        item.Directory = w.captured(7) == QLatin1String("<DIR>");
        if (!item.Directory) item.FileSize = w.captured(7).toLongLong();
        item.Filename = w.captured(8).trimmed();
    } else {
        return std::nullopt;
    }
    if (!esNombreDeEntrada(item.Filename)) return std::nullopt;
    item.CreationTime = item.LastWriteTime;
    item.LastAccessTime = item.LastWriteTime;
    marcarNombre(item);
    return item;
}
