// The budget link of the send window's message and the budget's publication.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWebEngineView>

#include "ArchivosEnvio.h"
#include "Dialogos.h"
#include "EmailAutomatico.h"
#include "EnlacePresupuesto.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "FuncionesVB.h"
#include "ImprimirComprobante.h"
#include "ModConfiguracion.h"
#include "Reloj.h"
#include "StagingComprobantes.h"
#include "clsConexionBD.h"

namespace {

// The voucher print into a file in the asked format, one copy, whatever
// the type's default destination says.
ResultadoImpresion ImprimirArchivoComprobante(const FrmEnviar::PedidoArchivoComprobante& p) {
    return ImprimirDocumentoComprobante(p.TC, p.IdComprobante, p.TC.trimmed(), p.archivo, p.formato);
}

FrmEnviar::ImpresorComprobante& impresor() {
    static FrmEnviar::ImpresorComprobante f = ImprimirArchivoComprobante;
    return f;
}

bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

void avisar(const QString& texto) { Dialogos().MsgBox(texto, vb::vbCritical, QStringLiteral("Aviso al operador")); }

}  // namespace

// An empty impresor puts the voucher print back.
void FrmEnviar::EstablecerImpresorComprobante(ImpresorComprobante f) {
    impresor() = f ? std::move(f) : ImpresorComprobante(ImprimirArchivoComprobante);
}

void FrmEnviar::ObtenerLink(QString& Suc, QString& Nro, QString& Letra, bool& CambiarLink, QString& Archivo,
                            QString& ArchivoAdjunto) {
    Controles& c = C();
    // A type padded with blanks is still a budget.
    const bool presupuesto = igual(TC, QStringLiteral("PR")) && igual(LinkPresupuestoActivo, QStringLiteral("SI"));
    // Outside a budget the refresh leaves the message as it is: no look-up needed.
    if (CambiarLink && !presupuesto) return;
    const QString idContacto = QString::number(ObtenerIdContacto(c.TxtFields[1]->text()));
    const QString leyenda = presupuesto ? kLeyendaPresupuesto : QString();
    const QString link = LinkPresupuesto(Cuenta, idContacto);

    if (CambiarLink) {
        // Without the site's host there is no budget link to renew.
        if (!presupuesto || link.isEmpty()) return;
        setTextoMensaje(QuitarBloqueLink(TextoMensaje()) + QStringLiteral("\r\n") + BloqueLinkPresupuesto(link, leyenda));
        return;
    }

    const QString cuenta = Cuenta.trimmed();
    const QString idComprobante = IdComprobante.trimmed();
    // The account code names the files and the voucher id the published one.
    static const QRegularExpression nombreSimple(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9 _-]+")));
    if (!nombreSimple.match(cuenta).hasMatch() || !nombreSimple.match(idComprobante).hasMatch()) {
        avisar(QStringLiteral("La cuenta y el comprobante deben estar informados para publicar el presupuesto."));
        return;
    }
    if (Archivo.isEmpty()) {
        const QDateTime ahora = AhoraLocal();
        const QString carpeta = ArchivosEnvio::GetWindowsTempFolder() + QStringLiteral("E-MAILS/ENVIOS/") +
                                ahora.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('/') +
                                ahora.toString(QStringLiteral("HH.mm.ss"));
        if (!QDir().mkpath(carpeta)) {
            avisar(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
            return;
        }
        ParametrosStaging p;
        p.TC = TC;
        p.SucursalDesde = Suc;
        p.NumeroDesde = Nro;
        p.LetraDesde = Letra;
        QString motivo;
        if (!GeneraAuxiliarComprobantes(p, &motivo)) {
            avisar(motivo);
            return;
        }
        auto imprimir = [&](const QString& archivo, int formato) {
            QFile::remove(archivo);
            const ResultadoImpresion hecho =
                impresor() ? impresor()({TC, IdComprobante, archivo, formato}) : ResultadoImpresion::NadaImpreso;
            // A print that wrote nothing must not go on as if it had; one that
            // failed has said why, once.
            if (hecho == ResultadoImpresion::Impreso && QFileInfo(archivo).size() > 0) return true;
            if (hecho != ResultadoImpresion::Fallido)
                avisar(QStringLiteral("No se pudo generar el archivo del comprobante:\r\n") + archivo);
            return false;
        };
        Archivo = carpeta + QLatin1Char('/') + cuenta + QStringLiteral(".htm");
        if (!imprimir(Archivo, 22)) return;
        const QString formato = EmailAutomatico::FormatoAdjunto().toUpper();
        const int numero = EmailAutomatico::NumeroFormato(formato);
        if (numero == 0) {
            avisar(QStringLiteral("El formato de adjunto \"%1\" no es válido.").arg(formato));
            return;
        }
        // The report printer writes a PDF itself: no report-engine file to convert.
        ArchivoAdjunto = EmailAutomatico::ArchivoAdjunto(carpeta + QLatin1Char('/') + cuenta, formato);
        if (!imprimir(ArchivoAdjunto, numero)) return;
    }

    QString adjunto = ArchivoAdjunto, nombre = idComprobante, ext = QStringLiteral("PDF");
    bool mantener = true, contrato = false, esPresupuesto = true;
    uploadAdjuntoWeb(adjunto, nombre, ext, mantener, contrato, esPresupuesto);

    clsConexionBD& cn = gConexion();
    const QString archivoPublicado = cn.FormatoSQL(idComprobante + QStringLiteral(".PDF"));
    const QString condicion = QStringLiteral("CUENTA = ") + cn.FormatoSQL(cuenta) + QStringLiteral(" AND NroPresupuesto = ") +
                              cn.FormatoSQL(idComprobante);
    // One statement: a second run, or two at once, finds the row and adds none.
    if (!cn.EjecutarSQL(QStringLiteral("INSERT INTO MA_CUENTAS_ARCHIVOS_RELACIONADOS (CUENTA, RUTA_ARCHIVO, OBSERVACIONES, "
                                       "EsPresupuesto, NroPresupuesto) SELECT ") +
                        cn.FormatoSQL(cuenta) + QLatin1Char(',') + archivoPublicado + QLatin1Char(',') + archivoPublicado +
                        QStringLiteral(",'") + (presupuesto ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral("',") +
                        cn.FormatoSQL(idComprobante) +
                        QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS WHERE ") +
                        condicion + QLatin1Char(')'))) {
        avisar(QStringLiteral("No se pudo registrar el presupuesto de la cuenta: ") + cn.UltimoError().descripcion);
        return;
    }
    c.WebBrowser1->hide();
    if (!link.isEmpty()) setTextoMensaje(BloqueLinkPresupuesto(link, leyenda));
    c.txtAttach->setText(ArchivoAdjunto);
    MostrarAntes = true;
    QFile::remove(Archivo);
}
