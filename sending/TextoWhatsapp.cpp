/*
 * Composes the WhatsApp text from the parts of an e-mail, and separately recovers a file name from
 * a web address. ComponerTextoWhatsapp cleans the message before adding the subject and links, so
 * its removals never touch those two. GetFileNameFromURL cuts the address at its last slash and
 * leaves the decoding to GetStringFile.
 */
#include "TextoWhatsapp.h"

#include "clsFunciones.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kLinkPresupuesto = QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");
}  // namespace

QString ComponerTextoWhatsapp(const QString& mensaje, const QString& asunto, const QString& linkAdjunto) {
    QString t = mensaje.trimmed().isEmpty() ? QString() : mensaje + kCrLf;
    // The closing report's page is no message for a phone.
    if (t.contains(QStringLiteral("SALDO CONSOLIDADO DE CAJA "), Qt::CaseInsensitive)) t.clear();
    // Order matters: the longer marks go before the shorter ones they contain, or stray quotes
    // would remain in the text.
    for (const char* marca : {"<a href='", "'> '", "'>", "' </a>.", "' </a>.", "</a>."})
        t.remove(QString::fromLatin1(marca), Qt::CaseInsensitive);
    t.replace(kLinkPresupuesto, kCrLf + kLinkPresupuesto, Qt::CaseInsensitive);
    if (!t.trimmed().isEmpty()) t += QLatin1Char(' ') + kCrLf;
    t += kCrLf + asunto.trimmed();
    if (!linkAdjunto.isEmpty()) t += kCrLf + kCrLf + QStringLiteral("Link del documento : ") + linkAdjunto.trimmed();
    return t + kCrLf;
}

QString GetStringFile(QString& Value, bool Force, bool* valido) {
    if (valido) *valido = true;
    QString v = Value;
    if (Force) v.replace(QLatin1Char('+'), QLatin1Char(' '));
    const QChar marca(u'\0');
    // Escaped percent signs are set aside as a null character so that they cannot start a new
    // escape: "%2541" ends as "%41", not "A".
    v.replace(QStringLiteral("%25"), QString(marca));
    for (qsizetype i = v.indexOf(QLatin1Char('%')); i >= 0; i = v.indexOf(QLatin1Char('%'))) {
        const QString digitos = v.mid(i + 1, 2);
        bool ok = !digitos.isEmpty();
        for (const QChar c : digitos) ok = ok && ((c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f'));
        const int codigo = ok ? digitos.toInt(&ok, 16) : 0;
        if (!ok) {
            if (valido) *valido = false;
            return {};
        }
        const QString caracter = codigo == 0 ? QString(marca)
                                             : clsFunciones::DesdeWindows1252(QByteArray(1, static_cast<char>(codigo)));
        // Replaces every occurrence of this escape in either letter case, so each turn leaves
        // fewer percent signs and the loop ends.
        v.replace(QLatin1Char('%') + digitos, caracter, Qt::CaseInsensitive);
    }
    v.replace(marca, QLatin1Char('%'));
    v.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Value is stored before the blanks change: "a%20b" leaves "a b" there and returns "a_b".
    Value = v;
    return v.replace(QLatin1Char(' '), QLatin1Char('_'));
}

std::optional<QString> GetFileNameFromURL(const QString& URL, bool* valido) {
    if (valido) *valido = true;
    const qsizetype barra = URL.lastIndexOf(QLatin1Char('/'));
    if (barra < 0) return std::nullopt;
    QString resto = URL.mid(barra + 1);
    // An address ending in "/" gives an empty name, and so does a bad escape; only valido tells
    // them apart.
    return GetStringFile(resto, true, valido);
}
