#pragma once
#include <QString>
#include <optional>

// Texts of the send window's WhatsApp pane: the message composed from the
// e-mail pane when the pane opens, and the file name read back from the
// last part of a web address.

// The WhatsApp text from the e-mail message, the subject and the links of
// the uploaded attachments (empty when none): the message (none when it is
// the closing report's page) without its anchor marks, the subject, then
// "Link del documento : " and the links; CR LF line ends.
QString ComponerTextoWhatsapp(const QString& mensaje, const QString& asunto, const QString& linkAdjunto);

// Decodes the %XX escapes of a web-address text (each escape one
// Windows-1252 character, "%25" a "%"; with Force "+" is a blank), turns "/"
// into "\" and leaves that text in Value; returns it with blanks as "_".
// An escape without hexadecimal digits leaves Value as it was, sets
// *valido false and returns the empty text.
QString GetStringFile(QString& Value, bool Force, bool* valido = nullptr);

// The file name after the last "/" of an address, decoded with Force;
// nothing when the address holds no "/".
std::optional<QString> GetFileNameFromURL(const QString& URL, bool* valido = nullptr);
