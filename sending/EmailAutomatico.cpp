// The automatic voucher e-mail: the rule a voucher type takes, the voucher's
// files and the send window filled and sent (or shown for confirmation).
#include "EmailAutomatico.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QWebEngineView>

#include "ArchivosEnvio.h"
#include "CompararTextos.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "ImprimirComprobante.h"
#include "LecturaEnlazada.h"
#include "LimiteTecleo.h"
#include "MediosDePago.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ReglasCorreo.h"
#include "Reloj.h"
#include "SeleccionReporte.h"
#include "StagingComprobantes.h"
#include "StagingRecibos.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsReporte.h"
#include "eMailAux.h"

namespace EmailAutomatico {

namespace {

// For the screen the dispatch gets an empty file path, whatever p.archivo holds.
ResultadoImpresion ImprimirConDespacho(const PedidoImpresion& p) {
    return ImprimirDocumentoComprobante(p.TC, p.IdComprobante, p.formulario, p.pantalla ? QString() : p.archivo,
                                        p.formato, p.seleccion, p.formulas, p.archivoReporte);
}

// Holds the printer that GenerarAdjuntos calls for each document; it is the real dispatch until
// EstablecerImpresor swaps it.
Impresor& impresor() {
    static Impresor f = ImprimirConDespacho;
    return f;
}

void avisar(const QString& texto) { Dialogos().MsgBox(texto, vb::vbCritical, QStringLiteral("Aviso al operador")); }

// The withholding certificates of a payment, in the order they are listed.
struct Certificado {
    const char* tipo;
    // Goes into the SQL text as it is, so it must stay a literal column name and never come from
    // input.
    const char* columna;
    const char* reporte;
};
// The order here is the order of the certificates in the mail's attachment list.
constexpr Certificado kCertificados[] = {{"IBR", "LIVA_Ret_IBtos", "RETIBR"},
                                         {"GAN", "LIVA_Ret_Ganancias", "RETIGAN"},
                                         {"IVA", "LIVA_Ret_Perc", "RETIVA"}};

}  // namespace

// An empty function puts the real dispatch back, so there is still something to call.
void EstablecerImpresor(Impresor f) { impresor() = f ? std::move(f) : Impresor(ImprimirConDespacho); }

QString CarpetaEnvio() {
    // The clock is read once, so day and time agree even around midnight. 5 March 2024 at 14:07:09
    // gives "05-03-2024/14.07.09".
    const QDateTime ahora = AhoraLocal();
    const QString carpeta = ArchivosEnvio::GetWindowsTempFolder() + QStringLiteral("E-MAILS/ENVIOS/") +
                            ahora.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('/') +
                            ahora.toString(QStringLiteral("HH.mm.ss"));
    // mkpath also succeeds on a folder that exists, so two sends within one second share it.
    return QDir().mkpath(carpeta) ? carpeta : QString();
}

// Blanks and case do not matter; 0 stands for a name that is not known, and GenerarAdjuntos
// refuses it when writing files.
int NumeroFormato(const QString& nombre) {
    const QString n = nombre.trimmed().toUpper();
    if (n == QLatin1String("HTML") || n == QLatin1String("HTM")) return clsReporte::kFormatoHTML;
    if (n == QLatin1String("RTF")) return clsReporte::kFormatoRTF;
    if (n == QLatin1String("XLS")) return clsReporte::kFormatoXLS;
    if (n == QLatin1String("PDF")) return clsReporte::kFormatoPDF;
    if (n == QLatin1String("RPT")) return clsReporte::kFormatoRPT;
    return 0;
}

// The format's own text becomes the extension, in the case it was written: "C1_FCC" with "PDF"
// gives "C1_FCC1.PDF". XLS is the exception and is named .xlsx.
QString ArchivoAdjunto(const QString& raiz, const QString& formato) {
    if (NumeroFormato(formato) == clsReporte::kFormatoXLS) return raiz + QStringLiteral("1.xlsx");
    return raiz + QStringLiteral("1.") + formato;
}

QString FormatoAdjunto() {
    const QString formato = Cfg(QStringLiteral("eMail_formatoadjunto")).trimmed();
    return formato.isEmpty() ? QStringLiteral("PDF") : formato;
}

// Checks the voucher's parts, fills the auxiliary data its report reads, then prints through
// documento, to files or to the screen. Cuenta and TC are the caller's own variables and may come
// back changed. The result's seguir says whether the mail may go on, and lista holds the
// attachment paths joined by ";".
Adjuntos GenerarAdjuntos(QString& Cuenta, QString& TC, const QString& IdComprobante, bool PorPantalla) {
    Adjuntos r;
    // Tells the reason, marks the result as stopped and returns it with whatever was made so far.
    auto parar = [&](const QString& texto) {
        avisar(texto);
        r.seguir = false;
        return r;
    };
    // A blank account takes the voucher's id, in the caller's variable too, and that id then names
    // the files.
    if (Cuenta.trimmed().isEmpty()) Cuenta = IdComprobante;
    const QString cuenta = Cuenta.trimmed();
    const QString tipo = TC.trimmed();
    // This type goes back with no document made, before the id is checked.
    if (EsTexto(tipo, "@CJA")) return r;
    const QString id = IdComprobante.trimmed();
    // The cuts below rely on exactly 13 characters: "000100001234A" gives "0001", "00001234" and
    // "A".
    if (id.size() != 13)
        return parar(QStringLiteral("El comprobante \"%1\" no es válido: debe tener sucursal (4), número (8) y letra (1).")
                         .arg(id));
    // The account and the type name the files: nothing that could leave the folder.
    static const QRegularExpression nombreSimple(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9 _@-]+")));
    // An empty type is refused as well, since the pattern asks for at least one character.
    if (!nombreSimple.match(cuenta).hasMatch() || !nombreSimple.match(tipo).hasMatch())
        return parar(QStringLiteral("La cuenta \"%1\" o el tipo \"%2\" no pueden dar nombre a un archivo.").arg(cuenta, tipo));
    const QString suc = id.left(4), nro = id.mid(4, 8), letra = id.mid(12, 1);

    QString carpeta;
    // Screen output writes no file, so no folder is made for it.
    if (!PorPantalla) {
        carpeta = CarpetaEnvio();
        if (carpeta.isEmpty())
            return parar(QStringLiteral("No se pudo crear la carpeta de envíos en ") + ArchivosEnvio::GetWindowsTempFolder());
    }
    const QString formato = FormatoAdjunto();
    const int numeroFormato = NumeroFormato(formato);
    // Checked before the first print, so a wrong setting does not leave half the documents made.
    if (!PorPantalla && numeroFormato == 0)
        return parar(QStringLiteral("El formato de adjunto \"%1\" no es válido.").arg(formato));

    QString seleccion;
    // For these types the report is narrowed to the account; for the others the selection stays
    // empty.
    if (EsUnoDe(tipo, {"FCC", "NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"}))
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= '") + QString(cuenta).replace(QLatin1Char('\''), QStringLiteral("''")) +
                    QLatin1Char('\'');

    // One document: its HTML copy, then the attachment in the configured format
    // (the report printer writes it directly); its path, or empty after a failure told.
    auto documento = [&](const QString& tcImpresion, const QString& formulario, const QString& seleccionDoc,
                         const QStringList& formulas, const QString& archivoReporte, const QString& nombre) -> QString {
        PedidoImpresion p;
        // The dispatch names the report after the type: never the padded one.
        p.TC = tcImpresion.trimmed();
        p.IdComprobante = id;
        p.formulario = formulario;
        p.seleccion = seleccionDoc;
        p.formulas = formulas;
        p.archivoReporte = archivoReporte;
        if (PorPantalla) {
            p.pantalla = true;
            // A print that failed has said why: nothing more is shown.
            if (impresor()(p) == ResultadoImpresion::Fallido) r.seguir = false;
            // No path comes back from a screen print, which keeps the attachment list empty.
            return {};
        }
        const QString raiz = carpeta + QLatin1Char('/') + nombre;
        // Every document's HTML copy goes to the one name the e-mail deletes at the end.
        p.archivo = carpeta + QLatin1Char('/') + cuenta + QLatin1Char('_') + tipo + QStringLiteral(".htm");
        p.formato = clsReporte::kFormatoHTML;
        // An old file of the same name goes first, or it could pass for the result of this print.
        QFile::remove(p.archivo);
        const ResultadoImpresion copia = impresor()(p);
        // Recorded even when the print failed, so VerificaeMail can remove what it may have left.
        r.copiaHtml = p.archivo;
        // A print that failed has said why, once: the attachment is not tried.
        if (copia == ResultadoImpresion::Fallido) {
            r.seguir = false;
            return {};
        }
        p.archivo = ArchivoAdjunto(raiz, formato);
        p.formato = numeroFormato;
        // Needed for the size test below: a file left by an earlier send in the same second would
        // look like a fresh one.
        QFile::remove(p.archivo);
        const ResultadoImpresion hecho = impresor()(p);
        // A print that wrote nothing must not be mailed as if it had.
        if (hecho == ResultadoImpresion::Impreso && QFileInfo(p.archivo).size() > 0) return p.archivo;
        // A failed print has already told its reason, so the notice is for a print that ended
        // otherwise without a usable file.
        if (hecho != ResultadoImpresion::Fallido)
            avisar(QStringLiteral("No se pudo generar el archivo del comprobante:\r\n") + p.archivo);
        r.seguir = false;
        return {};
    };
    const QString nombre = cuenta + QLatin1Char('_') + tipo;
    QStringList formulas{QString()};
    QString motivo;

    // Here, as in the branches below, the auxiliary data must be made before documento prints from
    // it; a failure stops with its motivo. This call passes no account, while the payment branch
    // passes one.
    if (EsUnoDe(tipo, {"CB", "CBCT", "CBFP"})) {
        if (!GeneraAuxiliarRecibo_PagoCobranza(tipo, suc, nro, letra, {}, formulas,
                                               clsFunciones::TextoAEntero(Cfg(QStringLiteral("CobranzasCopiasPorPagina"))),
                                               clsFunciones::TextoAEntero(Cfg(QStringLiteral("CobranzasItems"))), &motivo))
            return parar(motivo);
        r.lista = documento(TC, tipo, seleccion, formulas, {}, nombre);
    } else if (EsUnoDe(tipo, {"PG", "PGFP", "OPG", "IBR", "IVA", "GAN"})) {
        if (!GeneraAuxiliarRecibo_PagoCobranza(tipo, suc, nro, letra, cuenta, formulas,
                                               clsFunciones::TextoAEntero(Cfg(QStringLiteral("CobranzasCopiasPorPagina"))),
                                               clsFunciones::TextoAEntero(Cfg(QStringLiteral("CobranzasItems"))), &motivo))
            return parar(motivo);
        // The types of this branch share one form, but the file keeps the voucher's own type in
        // its name.
        r.lista = documento(TC, QStringLiteral("LiqOPG"), seleccion, formulas, {}, nombre);
        // If the payment itself failed, or was shown with an error, no certificate is tried.
        if (!r.seguir) return r;
        // TC is set to the certificate's type inside the loop, so the payment's type is kept here
        // and put back on the ways out after that and before the next round.
        const QString tcPago = TC;
        QStringList certificados;
        clsConexionBD& cn = gConexion();
        for (const Certificado& k : kCertificados) {
            // Branch, number and letter compared column by column: the ledger's indexes serve them.
            const QString sql = QStringLiteral("SELECT 1 FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                                               "AND LETRA = ? AND CUENTA = ? AND ") +
                                QLatin1String(k.columna) + QStringLiteral(" > 0");
            QList<QSqlRecord> filas;
            int respuesta = 0;
            // Repeats the read for as long as the user answers 4. A read that succeeds after such
            // a retry leaves respuesta at 4, which is why the test below lets 4 through along with
            // 0.
            while (!LeerConValores(cn, sql, {tipo, suc, nro, letra, cuenta}, &filas)) {
                respuesta = ManejaError(cn.UltimoError(), -1, QStringLiteral("Aceptar"));
                if (respuesta != 4) break;
            }
            // With this answer just the one certificate is skipped and the loop goes on.
            if (respuesta == 5) continue;
            if (respuesta != 0 && respuesta != 4) {
                r.seguir = false;
                TC = tcPago;
                return r;
            }
            // No ledger line with an amount above zero in that column means there was no such
            // withholding, so there is nothing to print.
            if (filas.isEmpty()) continue;
            TC = QString::fromLatin1(k.tipo);
            // The dispatch's copies take their files from the voucher's family, which names no
            // certificate: the certificate's own report file is printed once.
            QStringList copias;
            const std::optional<QString> reporte = NombreReporte(QString::fromLatin1(k.reporte), {}, copias, id);
            // A read the choice needed failed (said): nothing more is made nor mailed.
            if (!reporte) {
                r.seguir = false;
                TC = tcPago;
                return r;
            }
            // Each certificate is named after its type, beside the payment's file.
            const QString archivo = documento(tcPago, QString::fromLatin1(k.reporte),
                                              k.tipo == QLatin1String("IBR") ? seleccion : QString(), QStringList{QString()},
                                              *reporte, cuenta + QLatin1Char('_') + QLatin1String(k.tipo));
            // Put back before seguir is looked at, so the early return also leaves the caller with
            // the payment's type.
            TC = tcPago;
            if (!r.seguir) return r;
            // On the screen the path is empty and is not added.
            if (!archivo.isEmpty()) certificados.append(archivo);
        }
        // The payment stays first: an OPG of account C1 with two certificates lists C1_OPG1.PDF,
        // C1_IBR1.PDF and C1_GAN1.PDF, each with its folder.
        if (!certificados.isEmpty()) r.lista += QLatin1Char(';') + certificados.join(QLatin1Char(';'));
    } else {
        ParametrosStaging p;
        p.TC = TC;
        p.SucursalDesde = suc;
        p.NumeroDesde = nro;
        p.LetraDesde = letra;
        if (!GeneraAuxiliarComprobantes(p, &motivo)) return parar(motivo);
        // The staging may change the type, and the caller must go on with the changed one. The
        // file names keep the trimmed type taken at the start.
        TC = p.TC;
        r.lista = documento(TC, tipo, seleccion, formulas, QStringLiteral("Todos"), nombre);
    }
    // Screen output ends the e-mail: the documents were only shown.
    if (PorPantalla) r.seguir = false;
    return r;
}

}  // namespace EmailAutomatico

// Makes the voucher's files, fills this window and sends it, or shows it for confirmation. A
// forced send needs no rule and respects what the boxes already hold; otherwise the voucher type's
// rule supplies sender, subject and text. The arguments are references, so the caller sees changes
// to the account, the type and the two flags.
void FrmEnviar::VerificaeMail(QString& Cuenta, QString& TC, QString& IdComprobante, bool& PorPantalla, bool& ForzarEnvio,
                              QString& eMailFijo) {
    Controles& c = C();
    // The ticked box has the same effect as the caller's flag, and the caller's variable is
    // changed with it.
    if (c.ChkAutomatico->isChecked()) ForzarEnvio = true;
    auto cerrarVentana = [&] {
        close();
        // close() may have unloaded the window by itself; the flag tells whether that is still to
        // be done.
        if (m_cargada) Form_Unload();
    };
    bool sinConfirmacion = false;
    std::optional<ReglaEmail> regla;
    EmailAutomatico::Adjuntos adjuntos;
    if (ForzarEnvio) {
        // A forced send still waits for the user unless gEnvioAutomatico is 1.
        sinConfirmacion = gEnvioAutomatico == 1;
        PorPantalla = false;
        if (!TC.isEmpty()) adjuntos = EmailAutomatico::GenerarAdjuntos(Cuenta, TC, IdComprobante, false);
    } else {
        regla = BuscarReglaEmail(gConexion(), TC);
        // A type without a rule is not mailed: the window closes before any file is made. Past
        // this point the rule is there in the branch that is not forced, which the uses of regla
        // below rely on.
        if (!regla) {
            cerrarVentana();
            return;
        }
        // A rule that leaves this unset keeps false, so the window is shown.
        if (regla->SinConfirmacion) sinConfirmacion = *regla->SinConfirmacion;
        adjuntos = EmailAutomatico::GenerarAdjuntos(Cuenta, TC, IdComprobante, PorPantalla);
    }
    // Screen output, or a failure already told: nothing is prepared, and
    // what the stopped send had made is not left behind as if to go.
    if (!adjuntos.seguir) {
        // List and copy are split as one text; when either is empty the split gives empty pieces,
        // which are skipped.
        for (const QString& hecho : (adjuntos.lista + QLatin1Char(';') + adjuntos.copiaHtml).split(QLatin1Char(';')))
            if (!hecho.isEmpty()) QFile::remove(hecho);
        return;
    }

    QString pie;
    eMailAux::GeneraArchivoPie(pie);
    // Set before the window is filled; it is changed again further down, once the page and text
    // are loaded.
    MostrarAntes = !sinConfirmacion;
    ArchivoWeb = pie;
    // The parameters hide the members of the same name, hence this->.
    this->TC = TC;
    this->IdComprobante = IdComprobante;
    this->Cuenta = Cuenta;
    c.txtAttach->setText(adjuntos.lista);
    archAdjunto = adjuntos.lista;

    clsConexionBD& cn = gConexion();
    if (!Cuenta.trimmed().isEmpty()) {
        // The number for WhatsApp is read from the customer's "fax" column.
        const QString whatsapp = clsFunciones::NoNulo(
            cn.BuscarCampo(QStringLiteral("vt_clientes"), Cuenta, QStringLiteral("fax"), QStringLiteral("Codigo")));
        PonerTextoEntero(c.txtParaWhatsapp, whatsapp);
        c.LblMailWSapp->setText(whatsapp);
    }
    const QString descripcion = clsFunciones::NoNulo(
        cn.BuscarCampo(QStringLiteral("ma_cuentas"), Cuenta, QStringLiteral("descripcion"), QStringLiteral("codigo")));
    // A fixed address given by the caller wins over the account's own. The lookup runs just when a
    // branch below asks for it.
    auto direcciones = [&] { return !eMailFijo.isEmpty() ? eMailFijo : ObtieneMailsCuenta(TC, Cuenta); };
    QLineEdit* de = c.TxtFields[0];
    QLineEdit* para = c.TxtFields[1];
    QLineEdit* asunto = c.TxtFields[2];
    if (ForzarEnvio) {
        // What is already in the window stays.
        if (de->text().trimmed().isEmpty()) PonerTextoEntero(de, Cfg(QStringLiteral("email_de")).trimmed());
        // The account's addresses are looked up only if the box is blank, so recipients already
        // chosen are not replaced.
        if (!Cuenta.trimmed().isEmpty() && para->text().trimmed().isEmpty()) PonerTextoEntero(para, direcciones());
        if (asunto->text().trimmed().isEmpty())
            PonerTextoEntero(asunto, TC + QLatin1Char(' ') + IdComprobante + QLatin1Char(' ') + descripcion);
    } else {
        // Here the boxes are overwritten, unlike in the forced branch.
        PonerTextoEntero(de, regla->De);
        QString destinatarios = direcciones();
        // The rule's own recipients are used just when neither the caller nor the account gives
        // any.
        if (destinatarios.trimmed().isEmpty()) destinatarios = regla->Para;
        PonerTextoEntero(para, destinatarios);
        PonerTextoEntero(asunto, AsuntoRegla(*regla, TC, IdComprobante, descripcion));
        setTextoMensaje(regla->mensaje);
    }
    // A budget (its type trimmed: the staging pads it) gets the link of its web page.
    if (TC.trimmed().compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0 &&
        LinkPresupuestoActivo.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0) {
        const QString id = IdComprobante.trimmed();
        // The parts and the list are local copies, so changes ObtenerLink makes to them do not
        // reach adjuntos or the caller's id.
        QString suc = id.left(4), nro = id.mid(4, 8), letra = id.mid(12, 1), archivo, lista = adjuntos.lista;
        bool cambiar = true;
        ObtenerLink(suc, nro, letra, cambiar, archivo, lista);
    }
    c.WebBrowser1->hide();
    // Without a footer file no page is asked for.
    if (!pie.isEmpty()) pedirPagina(QUrl::fromLocalFile(pie));
    m_navegadorVisible = false;
    fijarAltoMensaje(5464);
    CargaMensaje();
    MostrarAntes = false;
    if (sinConfirmacion) {
        // Sends without showing the window, then closes it; the files must still exist at this
        // moment.
        cmdSend_Click();
        cerrarVentana();
    } else {
        pSalir = false;
        MostrarAntes = true;
        // Blocks until the user has finished with the window, so the clean-up below cannot run
        // while the mail is still being confirmed.
        exec();
    }
    // The HTML copy is not mailed; it goes when it was written.
    if (!adjuntos.copiaHtml.isEmpty() && QFileInfo::exists(adjuntos.copiaHtml)) QFile::remove(adjuntos.copiaHtml);
    // The silent branch has already closed the window; this is for one that is still loaded after
    // exec().
    if (m_cargada) cerrarVentana();
}
