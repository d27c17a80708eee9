/*
 * Picks the toolbar's colour theme from a style number kept in an INI file. ResolveToolbarStyle
 * fills in missing user and database names from the command line and the environment,
 * StyleSectionName chooses the section, ReadIniValue fetches the number as text, and LeerEntero16
 * and ThemeFromStyle turn it into a theme. Nothing is remembered here between calls.
 */
#include "ModUtilVurBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArchivoIniSuite.h"
#include "EstiloLiviano.h"
#include "FuncionesVB.h"
#include "LineaComando.h"
#include "Rutas.h"
#include "clsArchivoIni.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace ModUtilVurBar {

namespace {
QString variable(const char* nombre) { return QString::fromLocal8Bit(qgetenv(nombre)).trimmed(); }

const QString kStyles = QStringLiteral("Styles");
}  // namespace

// The range test comes after rounding: 32767.4 becomes 32767 and is valid, 32767.5 becomes 32768
// and is Desborde. On failure *valor stays 0, which ResolveToolbarStyle relies on when it ignores
// the result.
Entero16 LeerEntero16(const QString& texto, int* valor) {
    *valor = 0;
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    if (!ok) return Entero16::NoNumero;
    const double r = vb::RedondearPar(d);
    if (r < -32768.0 || r > 32767.0) return Entero16::Desborde;
    *valor = static_cast<int>(r);
    return Entero16::Valido;
}

int ThemeFromStyle(int estilo) { return TemaBarraSegunEstilo(estilo); }

int NormalizeStyle(int n) { return (n >= 1 && n <= 5) ? n : 2; }

QString AddSlash(const QString& carpeta) {
    const QString c = carpeta.trimmed();
    if (c.isEmpty()) return c;
    if (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\'))) return c;
    return c + QLatin1Char('/');
}

bool FolderExists(const QString& carpeta) {
    const QString c = AddSlash(carpeta);
    return !c.isEmpty() && QFileInfo(c).isDir();
}

bool FileExists(const QString& archivo) {
    const QString a = archivo.trimmed();
    return !a.isEmpty() && QFileInfo(a).isFile();
}

QString IniFilePath(const QString& nombre) {
    const QString n = nombre.trimmed();
    if (n.isEmpty()) return {};
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\'))) return n;
    // The suite file is the one the styling pass reads (tests point it elsewhere).
    if (n.compare(kArchivoIni, Qt::CaseInsensitive) == 0) return ArchivoIniSuite();
    return AddSlash(CarpetaDatos()) + n;
}

QString ReadIniValue(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& porDefecto) {
    const QString ruta = IniFilePath(archivo);
    if (ruta.isEmpty()) return porDefecto;
    const QString v = clsArchivoIni::LeerIni(ruta, seccion, clave, QString());
    return v.isEmpty() ? porDefecto : v;
}

// Looks at the first occurrence of the key. With the key "@dbname", the text @dbname = "VENTAS";
// x=1 is cut at the semicolon, trimmed and unquoted to VENTAS. The cut comes before the quotes are
// removed, so a quoted value cannot hold a semicolon.
QString ValorEnLinea(const QString& linea, const QString& clave) {
    const QString texto = linea.trimmed();
    if (texto.isEmpty() || clave.isEmpty()) return {};
    const qsizetype pos = texto.indexOf(clave, 0, Qt::CaseInsensitive);
    if (pos < 0) return {};
    const QString resto = texto.mid(pos + clave.size()).trimmed();
    if (!resto.startsWith(QLatin1Char('='))) return {};
    QString valor = resto.mid(1);
    const qsizetype fin = valor.indexOf(QLatin1Char(';'));
    if (fin >= 0) valor.truncate(fin);
    valor = valor.trimmed();
    // A lone quote character both starts and ends the text; the length test keeps it from being
    // stripped to nothing.
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

QString CommandLineValue(const QString& clave) { return ValorEnLinea(LineaComando(), clave); }

QString EnvironmentUserName() {
    QString u = variable("USERNAME");
    // USERNAME is a Windows variable; here the workstation user stands in.
    if (u.isEmpty()) u = clsEstacion::UsuarioEstacion().trimmed();
    return u.isEmpty() ? QStringLiteral("DEFAULT") : u;
}

QString EnvironmentDbName() {
    QString d = CommandLineValue(QStringLiteral("@dbname"));
    for (const char* nombre : {"ZKR_DBNAME", "GDBNAME", "DBNAME"}) {
        // Tested before the next read, so the command line wins and the first variable with text
        // ends the search.
        if (!d.isEmpty()) break;
        d = variable(nombre);
    }
    return d.isEmpty() ? QStringLiteral("DEFAULT") : d;
}

QString EnvironmentComputerName() {
    QString c = variable("COMPUTERNAME");
    if (c.isEmpty()) c = clsEstacion::NombrePC().trimmed();
    return c.toUpper();
}

int StyleInSection(const QString& archivo, const QString& seccion, bool* desborde) {
    if (desborde) *desborde = false;
    if (seccion.isEmpty()) return -1;
    const QString v = ReadIniValue(archivo, seccion, kStyles, QString()).trimmed();
    if (v.isEmpty()) return -1;
    int n = 0;
    // Overflow is the one result rejected here. Text that is not a number leaves n at 0, so such a
    // section still counts as holding style 0.
    if (LeerEntero16(v, &n) == Entero16::Desborde) {
        if (desborde) *desborde = true;
        return -1;
    }
    return (n < 0 || n >= 100) ? -1 : n;
}

QString FindStylesSection(const QString& archivo) {
    const QString ruta = IniFilePath(archivo);
    if (ruta.isEmpty()) return {};
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lineas = clsFunciones::DesdeWindows1252(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& l : lineas) {
        const QString t = l.trimmed();
        // Trimming has dropped the carriage return of Windows line ends; fewer than three
        // characters leaves no name between the brackets.
        if (t.size() < 3 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) continue;
        const QString nombre = t.mid(1, t.size() - 2);
        if (nombre.right(6).toUpper() == QLatin1String("STYLES")) return nombre;
    }
    return {};
}

QString StyleSectionName(const QString& archivo, const QString& U, const QString& D) {
    const QString C = EnvironmentComputerName();
    // The order is the priority. For user ANA, database VENTAS and computer PC1 it is ANAStyles,
    // PC1|ANAStyles, ANA_VENTASStyles, PC1|ANA_VENTASStyles, VENTAS_VENTASStyles.
    QStringList candidatas;
    if (!U.isEmpty()) {
        candidatas << U + kStyles;
        if (!C.isEmpty()) candidatas << C + QLatin1Char('|') + U + kStyles;
        if (!D.isEmpty()) {
            candidatas << U + QLatin1Char('_') + D + kStyles;
            if (!C.isEmpty()) candidatas << C + QLatin1Char('|') + U + QLatin1Char('_') + D + kStyles;
        }
    }
    if (!D.isEmpty()) candidatas << D + QLatin1Char('_') + D + kStyles;
    for (const QString& s : candidatas) {
        bool desborde = false;
        if (StyleInSection(archivo, s, &desborde) >= 0) return s;
        // This also skips FindStylesSection, so ResolveToolbarStyle goes on to its own fallbacks.
        if (desborde) return {};
    }
    return FindStylesSection(archivo);
}

int ResolveToolbarStyle(const QString& usuario, const QString& base) {
    QString U = usuario.trimmed().toUpper();
    if (U.isEmpty()) U = EnvironmentUserName().toUpper();
    QString D = base.trimmed().toUpper();
    if (D.isEmpty()) D = EnvironmentDbName().toUpper();

    const QString S = StyleSectionName(kArchivoIni, U, D);
    QString V;
    if (!S.isEmpty()) V = ReadIniValue(kArchivoIni, S, kStyles, QString()).trimmed();
    // V can be empty even with a section found: FindStylesSection goes by the name and does not
    // check for a Styles value.
    if (V.isEmpty()) {
        const QString W = clsEstacion::UsuarioEstacion().toUpper();
        V = clsArchivoIni::LeerIni(IniFilePath(kArchivoIni), W + kStyles, kStyles, QStringLiteral("0"));
        if (V.trimmed().isEmpty())
            V = ReadIniValue(kArchivoIni, QStringLiteral("UtilVurBar_") + D, QStringLiteral("Estilo"), QString()).trimmed();
    }
    // This is a style number, not a theme: it still passes through ThemeFromStyle, so 4 ends as
    // theme 5.
    if (V.trimmed().isEmpty()) V = QStringLiteral("4");
    int n = 0;
    LeerEntero16(V, &n);  // not a number or beyond 16 bits: 0
    return ThemeFromStyle(n);
}

}  // namespace ModUtilVurBar
