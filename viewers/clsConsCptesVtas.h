#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "EnlacesInforme.h"
#include "ErrorInfo.h"

class clsConexionBD;

// The filters of the voucher list; an empty text is no filter (blanks are).
// Dates are "dd/mm/yyyy" texts; names and users may carry "*" or "%".
struct FiltrosListado {
    QString Fecha_Desde, Fecha_Hasta;
    QString Cuenta_Desde, Cuenta_Hasta;
    QString NombreLike;
    QString Tc_Origen;  // "CB" also takes CBFP, "CPTES" every type, "OC" the purchase-order form
    QString Suc_Origen, Numero_Origen, Letra_Origen;
    QString Usuario;
};

// The page writer of the voucher detail window: its style sheet, the head of
// its pages and the voucher page. Pages are written through EscritorInforme
// (CR LF lines, plain ASCII) into memory and reach their file whole or not
// at all (EscrituraPagina), every database text escaped, values as the
// closing report writes them. Failures go to the library's error dialog
// with the routine "Generar", once per failure: retry repeats the step, go
// on skips the section, anything else ends the page; the page always gets its
// closing lines.
class clsConsCptesVtas {
public:
    explicit clsConsCptesVtas(clsConexionBD& conexion);
    clsConsCptesVtas();  // on the main connection

    static constexpr const char* kHojaEstilo = "Style.css";

    // Writes Style.css into the folder: 31 lines, CR LF, Windows-1252. An
    // earlier sheet is replaced. False with *error set when it can't be
    // written.
    static bool writeStyleCSS(const QString& carpeta, ErrorInfo* error = nullptr);

    // The page from "<HTML>" to "<BODY>" (to "</HEAD>" with frames); the date
    // is today's unless one is given.
    static QString getCabeceraHTML(const QString& titulo, bool conMarcos, std::optional<QDate> fecha = std::nullopt);

    // The voucher page of a sale (esVenta) or a purchase. False when it
    // could not be written whole (said; no page is left under that name).
    bool GenerarDetalleComprobante(const QString& archivo, const EnlacesInforme::ClaveComprobante& clave,
                                   bool esVenta);

    // The page of a purchase request (SOLICITUDPNL) numbered by the key's
    // branch, number and letter; the type only names the page.
    bool GenerarDetalleSolicitud(const QString& archivo, const EnlacesInforme::ClaveComprobante& clave);

    // The sales side (V_MV_CPTE) or the purchase side (C_MV_CPTE; PG and OPG
    // stay on the sales table) of the voucher list, and of the ranking and
    // cheque pages; the purchase side until the caller says otherwise.
    bool pClientes = false;
    // The voucher list: one row per voucher matching the filters, with two
    // links into it, its items or ledger lines under it when asked, then the
    // total (cancelled vouchers left out), the count and the cancelled count.
    // A fixed number of queries whatever the number of vouchers. False when
    // the page could not be written whole.
    bool writeHTML(const QString& strNombreArchivo, const QString& Titulo, const FiltrosListado& filtros,
                   bool ConDetalleCpte);

    // The chart-of-accounts level of a code, by its length against the
    // level ends (reloaded from the settings on every call): the level's
    // colour and the code lengths of the next and the previous level.
    static QString ObtenerColorNivel(const QString& Cuenta);
    static qint16 ObtenerProximaCuenta(const QString& Cuenta);
    static qint16 ObtenerAnteriorCuenta(const QString& Cuenta);

    // The report pages, written to the caller's file beside Style.css, head
    // titled "C.R.M.". Date bounds go through the connection's date literal
    // (a text that is no date matches nothing), account bounds through
    // FormatoSQL; an empty bound is no bound. Subtitulo is not used. False
    // when the page could not be written whole. A fixed number of queries
    // whatever the number of rows.
    //
    // `Where` of the agenda and the cheque pages is a clause the program
    // builds from its own values (each through FormatoSQL / LiteralFecha),
    // never text a user typed.
    bool writeHTML2(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Where);
    bool writeHTML3(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Where);
    bool writeHTML4(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                    const QString& Cuenta_Hasta);
    // Debit and credit totals of the ledger lines by voucher type.
    bool writeHTML5(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                    const QString& Cuenta_Hasta);
    // The customers' debt: "CCRES" open vouchers, "CCDET" every movement
    // (another Tipo runs no query). Blank account bounds become 112010001
    // and 112019999, and the caller's variables keep them.
    bool writeHTML6(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                    const QString& Fecha_Desde, const QString& Fecha_Hasta, QString& Cuenta_Desde,
                    QString& Cuenta_Hasta, const QString& Tipo);
    // The start page; "PE", "GV" and "GC" show imagenes/crm.jpg of the data
    // folder at the right, any other code imagenes/CTRLVENTAS.jpg centred.
    bool writeHTMLInicio(const QString& strNombreArchivo, const QString& Cual);

    // Queries the last page ran (its size never changes it).
    int Consultas() const { return m_consultas; }
    // Time the last page spent inside its queries.
    qint64 NanosegundosConsultas() const { return m_nanos; }

private:
    clsConexionBD& m_cn;
    int m_consultas = 0;
    qint64 m_nanos = 0;
};
