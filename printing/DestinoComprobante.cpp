/*
 * Settles where a voucher is printed: a default destination word becomes the report's own code for
 * it, and the configured printer is looked up, with the operator deciding when it is not found.
 * The printer check changes the report it is given, so it has to run before the print it is meant
 * for.
 */
#include "DestinoComprobante.h"

#include "Dialogos.h"
#include "ImpresoraComprobante.h"
#include "clsReporte.h"

qint16 CodigoDestinoDefault(const clsReporte& reporte, const QString& destinoDefault) {
    const auto es = [&](const char* palabra) {
        return destinoDefault.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
    };
    if (es("Pantalla") || es("Ninguno")) return reporte.DestinoPantalla();
    if (es("Impresora")) return reporte.DestinoImpresora();
    if (es("E-M@ail")) return reporte.DestinoMail();
    return 0;
}

ImpresoraElegida VerificaImpresoraComprobante(clsReporte& reporte, const QString& textoImpresora) {
    QString nombre, puerto;
    if (!textoImpresora.trimmed().isEmpty()) SeparaImpresora(textoImpresora, nombre, puerto);
    // Only "Si" goes round again, with the same name and port; every other way out returns.
    for (;;) {
        QString hallada;
        if (BuscaImpresora(nombre, hallada, puerto)) {
            reporte.setImpresoraReporte(hallada, hallada, puerto);
            return ImpresoraElegida::Impresora;
        }
        const QString texto =
            QStringList{QStringLiteral("La impresora configurada para este comprobante no esta disponible:"), nombre, QString(),
                        QStringLiteral("Debe reconfigurarse desde Utilidades > Configuracion de impresion de comprobantes "
                                       "(lo debe hacer un administrador)."),
                        QString(), QStringLiteral("Si = Reintentar"), QStringLiteral("No = Ver el comprobante en pantalla"),
                        QStringLiteral("Cancelar = No imprimir")}
                .join(QStringLiteral("\r\n"));
        const int r = Dialogos().MsgBox(texto, vb::vbYesNoCancel | vb::vbExclamation,
                                        QStringLiteral("No se pudo imprimir el comprobante"));
        if (r == vb::vbYes) continue;
        if (r == vb::vbNo) {
            // The destination changes on this path alone; a printer that is found leaves it as the
            // caller set it.
            reporte.setDestinoReporte(reporte.DestinoPantalla());
            reporte.setImpresoraReporte(nombre, nombre, puerto);
            return ImpresoraElegida::Pantalla;
        }
        // Any answer but "Si" or "No" ends here, with the report untouched.
        return ImpresoraElegida::Cancelado;
    }
}

QString EtiquetaCopia(int copia) {
    // Zero and negative numbers count as the original.
    if (copia <= 1) return QStringLiteral("ORIGINAL");
    if (copia == 2) return QStringLiteral("DUPLICADO");
    return QStringLiteral("TRIPLICADO");
}
