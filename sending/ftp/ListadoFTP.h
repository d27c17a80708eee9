#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "cDirList.h"

// Lines of a remote folder listing read into entries. MLSD lines carry
// standard facts; LIST lines come in the UNIX "ls -l" form or the Windows
// (IIS) form. Lines that name no entry ("total 12", "." and "..", the folder
// itself) and lines in no known form give nothing.

std::optional<cDirItem> LeerLineaMLSD(const QString& linea);
// `hoy` dates the UNIX lines that carry a time instead of a year: the most
// recent such date not later than tomorrow.
std::optional<cDirItem> LeerLineaLIST(const QString& linea, const QDate& hoy);
