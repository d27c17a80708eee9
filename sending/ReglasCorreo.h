#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class clsConexionBD;

// The rules of the automatic voucher e-mail (table V_MA_EMAIL): which rule
// a voucher type takes and the texts it gives the send window.

struct ReglaEmail {
    QString codigoactivador;
    std::optional<bool> SinConfirmacion;  // null: the window asks
    QString De, Para, Asunto, mensaje;    // nulls read as empty texts
};

// The voucher types a rule lists: the codes of codigoactivador separated by
// anything but letters, digits and "@", upper-cased.
QStringList CodigosActivadores(const QString& codigoactivador);

// True when the trimmed type is one of the rule's codes ("FC" does not take
// a rule of "FCC").
bool ReglaAplica(const QString& codigoactivador, const QString& TC);

// The first active rule (baja = 0, lowest ID) that applies to the type; none
// for a blank type or when no rule applies. A failed read goes to the
// common error dialog with the routine name "Aceptar" and gives none.
std::optional<ReglaEmail> BuscarReglaEmail(clsConexionBD& cn, const QString& TC);

// The subject of a rule's mail: its Asunto + "(" + type + " " + voucher id +
// ")" + " " + the account's description.
QString AsuntoRegla(const ReglaEmail& regla, const QString& TC, const QString& IdComprobante,
                    const QString& descripcionCuenta);
