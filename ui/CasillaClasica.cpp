/*
 * Steps a clicked box between two states, even with tristate on.
 */
#include "CasillaClasica.h"

void CasillaClasica::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
