#pragma once
#include <QString>
#include <optional>

// The parameter string the suite's programs start each other with: pairs
// of a key, "=" and a value ending at the next ";", e.g.
//   "@server=SRV01; @dbname=TIENDA; @usuario=ADMIN; @Password=x; @Caja=2;"
// A key is found at its first occurrence anywhere in the text, without
// regard to case, so "@Usuario" also matches the start of "@UsuarioLogeado"
// when that comes first. A value runs to the next ";" and loses every "="
// and its outer blanks.

struct ParametrosInicio {
    QString parametroAdicional;  // "@ParametroAdicional"
    QString servidor;            // "@Server"
    QString baseDatos;           // "@DbName"
    QString usuario;             // "@Usuario", trimmed
    QString usuarioLogeado;      // gUsuario: "@UsuarioLogeado", else the user
    // gPassword when "@Password" is present: its value, or "* *" (take the
    // stored password) when the value equals the database, ignoring case.
    // Empty optional: gPassword keeps its value.
    std::optional<QString> password;
    QString caja;                // gCaja: "@Caja", "1" when missing
};

// The value of one key, or nothing when the key is missing. A key that no
// ";" follows gives nothing to cut: *cortado is set false (the value is then
// empty), except for "@ParametroAdicional", whose value is then the 19
// characters after the key.
std::optional<QString> ValorParametro(const QString& texto, const QString& clave, bool* cortado = nullptr);

// Reads the whole string. `usuarioAnterior` and `cajaAnterior` (gUsuario and
// gCaja before the call) are kept, without "=" and outer blanks, when their
// key is present but has no ";" after it.
ParametrosInicio AnalizarParametros(const QString& texto, const QString& usuarioAnterior = {},
                                    const QString& cajaAnterior = {});

// The marker that asks the start-up for the user's stored password.
inline const QString kPasswordGuardada = QStringLiteral("* *");
