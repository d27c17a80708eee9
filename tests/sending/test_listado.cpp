/*
 * These tests turn single lines of FTP directory listings into entries and check the list that
 * holds such entries. LIST lines, in Unix and Windows styles, go through a table of cases with a
 * fixed current date, while MLSD lines are checked one by one. Both parsers return an empty
 * optional for a line that is no entry, so the result is tested before its fields are read.
 */
#include <gtest/gtest.h>

#include "ListadoFTP.h"

namespace {
// When `entrada` is false the line must yield nothing and the fields after it are not compared.
struct CasoLinea {
    const char* linea;
    bool entrada;
    const char* nombre;
    bool carpeta;
    qint64 tamano;
    const char* fecha;  // yyyy-MM-dd HH:mm
    bool soloLectura;
};
}  // namespace

TEST(ListadoFTP, LineasLISTUnixYWindows) {
    // Unix lines may leave out the year, so the date is fixed to keep results the same on any day:
    // Mar 14 falls in 2024, but Dec 31 would lie ahead and becomes 2023.
    const QDate hoy(2024, 3, 15);
    const CasoLinea casos[] = {
        {"-rw-r--r--   1 owner group     1572864 Mar 10 12:34 cierre caja.pdf", true, "cierre caja.pdf", false, 1572864,
         "2024-03-10 12:34", false},
        {"drwxr-xr-x   2 owner group        4096 Jan  2  2023 Clientes", true, "Clientes", true, 4096, "2023-01-02 00:00",
         false},
        // A time instead of a year later than tomorrow is last year's.
        {"-r--r--r--   1 1000 1000 12 Dec 31 23:59 viejo.txt", true, "viejo.txt", false, 12, "2023-12-31 23:59", true},
        {"-rw-r--r--   1 ftp 5 Mar 14 09:05 sin-grupo.txt", true, "sin-grupo.txt", false, 5, "2024-03-14 09:05", false},
        {"lrwxrwxrwx   1 root root 7 Mar  1 10:00 enlace -> destino", true, "enlace", false, 7, "2024-03-01 10:00", false},
        {"3999999999 is not a listing", false, "", false, 0, "", false},
        {"03-10-24  12:34PM       <DIR>          Imagenes", true, "Imagenes", true, 0, "2024-03-10 12:34", false},
        {"03-10-24  12:05AM                 4321 foto 1.jpg", true, "foto 1.jpg", false, 4321, "2024-03-10 00:05",
         false},
        {"12-31-1999  11:59PM                 10 y2k.txt\r", true, "y2k.txt", false, 10, "1999-12-31 23:59", false},
        {"total 12", false, "", false, 0, "", false},
        {"drwxr-xr-x   2 owner group 4096 Mar 10 12:34 ..", false, "", false, 0, "", false},
        {"", false, "", false, 0, "", false},
    };
    for (const CasoLinea& c : casos) {
        SCOPED_TRACE(c.linea);
        const auto item = LeerLineaLIST(QString::fromUtf8(c.linea), hoy);
        // ASSERT leaves the whole test at the first mismatch, so the dereferences below never meet
        // an empty optional.
        ASSERT_EQ(item.has_value(), c.entrada);
        if (!item) continue;
        EXPECT_EQ(item->Filename, QString::fromUtf8(c.nombre));
        EXPECT_EQ(item->Directory, c.carpeta);
        EXPECT_EQ(item->FileSize, c.tamano);
        EXPECT_EQ(item->LastWriteTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromUtf8(c.fecha));
        EXPECT_EQ(item->ReadOnly, c.soloLectura);
    }
}

TEST(ListadoFTP, LineasMLSD) {
    // The name starts after the first space and keeps its own spaces; the trailing carriage return
    // is dropped.
    auto a = LeerLineaMLSD(QStringLiteral("modify=20240310123456;perm=adfrw;size=5000000000;type=file;unique=x; a b.txt\r"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Filename, QStringLiteral("a b.txt"));
    EXPECT_EQ(a->FileSize, 5000000000LL);  // beyond 32 bits
    EXPECT_FALSE(a->Directory);
    EXPECT_FALSE(a->ReadOnly);
    // MLSD times are in UTC, so the value is converted back before comparing; otherwise the result
    // would depend on the machine's time zone.
    EXPECT_EQ(a->LastWriteTime.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")), QStringLiteral("20240310123456"));

    // Fact names match in any case, and "el" grants no writing, so the folder counts as read-only.
    auto d = LeerLineaMLSD(QStringLiteral("Type=dir;Modify=20240101000000;Perm=el; Clientes"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Directory);
    EXPECT_TRUE(d->ReadOnly);
    auto r = LeerLineaMLSD(QStringLiteral("type=file;perm=r;size=1; .oculto"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ReadOnly);
    EXPECT_TRUE(r->Hidden);
    // The entries for the listed folder itself and its parent are skipped, as is a line without
    // facts.
    EXPECT_FALSE(LeerLineaMLSD(QStringLiteral("type=cdir;perm=el; /datos")));
    EXPECT_FALSE(LeerLineaMLSD(QStringLiteral("type=pdir;perm=el; ..")));
    EXPECT_FALSE(LeerLineaMLSD(QStringLiteral("sin-hechos")));
}

TEST(ListadoFTP, ListaConClavesUnicasSinImportarMayusculas) {
    cDirList lista;
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(lista.Add(atributos_ftp::kArchivo, {}, {}, {}, i, QStringLiteral("f%1").arg(i)));
    // "F3" collides with "f3": Add refuses it and the first entry stays, so the count remains 5.
    EXPECT_FALSE(lista.Add(atributos_ftp::kCarpeta, {}, {}, {}, 0, QStringLiteral("F3")));
    ASSERT_EQ(lista.Count(), 5);
    // Positions start at 1, so 2 is "f2" and 6 is one past the end.
    EXPECT_EQ(lista.Item(2)->Filename, QStringLiteral("f2"));
    EXPECT_TRUE(lista.Item(2)->Archive);
    EXPECT_FALSE(lista.Item(2)->Directory);
    EXPECT_EQ(lista.Item(6), nullptr);
    EXPECT_EQ(lista.Item(QStringLiteral("F4"))->FileSize, 4);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}
